#include "library/MetadataDAL.h"

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace library {

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The record's members in the file's order: the four every song has, then the title and artist
// of a song whose tags were read (after the four, so a reader of the four alone still reads the
// file).
constexpr const char* kKeys[] = {"SongName", "SongPath", "Album", "CoverPath", "Title", "Artist"};
constexpr int kRecordKeys = 4;
constexpr int kAllKeys = 6;

std::optional<std::string> Metadata::*FieldOf(int i) {
    static constexpr std::optional<std::string> Metadata::*fields[] = {&Metadata::SongName, &Metadata::SongPath,
                                                                       &Metadata::Album,    &Metadata::CoverPath,
                                                                       &Metadata::Title,    &Metadata::Artist};
    return fields[i];
}

// Reads the library file's text straight into records, without building a document first: the
// saved library is read on the main thread at start-up. Keys other than the record's are skipped
// whatever their values; a record's texts may be strings or null (absent), nothing else.
class LibraryReader {
public:
    explicit LibraryReader(std::vector<Metadata>& out) : _out(out) {}
    std::string error;

    bool null() { return Scalar(true); }
    bool boolean(bool) { return Scalar(false); }
    bool number_integer(Json::number_integer_t) { return Scalar(false); }
    bool number_unsigned(Json::number_unsigned_t) { return Scalar(false); }
    bool number_float(Json::number_float_t, const std::string&) { return Scalar(false); }
    bool binary(Json::binary_t&) { return Scalar(false); }
    bool string(std::string& value) {
        if (!_stack.empty() && _stack.back() == Frame::Record && _field >= 0) {
            // A copy, not a move: the parser keeps its buffer (and its capacity) for the next text.
            _out.back().*FieldOf(_field) = value;
            return true;
        }
        return Scalar(false);
    }
    bool start_object(std::size_t) { return Open(true); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& name) {
        if (_stack.back() == Frame::Top) {
            _collectionKey = name == "Collection";
        } else if (_stack.back() == Frame::Record) {
            _field = -1;
            for (int i = 0; i < kAllKeys; ++i)
                if (name == kKeys[i]) _field = i;
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) { return Fail(e.what()); }

private:
    enum class Frame { Top, Collection, Record, Skipped };

    bool Fail(const std::string& why) {
        error = why;
        return false;
    }
    // A value that is not an object or array, in the place where it stands.
    bool Scalar(bool isNull) {
        if (_stack.empty()) return Fail("the top level is not an object");
        switch (_stack.back()) {
            case Frame::Top:
                if (!_collectionKey) return true;
                if (!isNull) return Fail("\"Collection\" is not an array");
                _out.clear();
                return true;
            case Frame::Collection:
                return Fail("a song entry is not an object");
            case Frame::Record:
                if (_field >= 0 && !isNull) return Fail(std::string("\"") + kKeys[_field] + "\" is not a text");
                return true;
            case Frame::Skipped:
                return true;
        }
        return true;
    }
    bool Open(bool object) {
        if (_stack.empty()) {
            if (!object) return Fail("the top level is not an object");
            _stack.push_back(Frame::Top);
            return true;
        }
        Frame next = Frame::Skipped;
        switch (_stack.back()) {
            case Frame::Top:
                if (_collectionKey) {
                    if (object) return Fail("\"Collection\" is not an array");
                    _out.clear();
                    next = Frame::Collection;
                }
                break;
            case Frame::Collection:
                if (!object) return Fail("a song entry is not an object");
                _out.emplace_back();
                _field = -1;
                next = Frame::Record;
                break;
            case Frame::Record:
                if (_field >= 0) return Fail(std::string("\"") + kKeys[_field] + "\" is not a text");
                break;
            case Frame::Skipped:
                break;
        }
        _stack.push_back(next);
        return true;
    }
    bool Close() {
        _stack.pop_back();
        return true;
    }

    std::vector<Metadata>& _out;
    std::vector<Frame> _stack;
    bool _collectionKey = false;
    int _field = -1;
};

// The text of {"Collection": [...]} given song by song to `piece` (which returns false to stop):
// a library of 50,000 songs with long paths is not copied whole, nor held as a document or as
// one text beside its records.
template <class Piece>
void WriteLibraryText(const std::vector<Metadata>& metadatas, Piece&& piece) {
    if (!piece("{\"Collection\":[")) return;
    bool first = true;
    for (const Metadata& m : metadatas) {
        Json song = Json::object();
        for (int i = 0; i < (m.TagsRead() ? kAllKeys : kRecordKeys); ++i) song[kKeys[i]] = (m.*FieldOf(i)).value_or("");
        std::string one;
        try {
            one = song.dump();
        } catch (const Json::type_error&) {
            // A JSON text is UTF-8: a name in another encoding cannot be stored faithfully.
            engine::Log::Warning("MetadataDAL: leaving out of the library file a song whose texts are not UTF-8: " +
                                 Json(m.SongPath.value_or("")).dump(-1, ' ', true, Json::error_handler_t::replace));
            continue;
        }
        if (!first) one.insert(one.begin(), ',');
        if (!piece(std::string_view(one))) return;
        first = false;
    }
    piece("]}");
}
}  // namespace

std::string MetadataDAL::FullPath() {
    return (fs::path(engine::Application::persistentDataPath()) / _fileName).string();
}

bool MetadataDAL::SaveExists() {
    // With an error code the check does not throw; a path that cannot be examined counts as not
    // existing.
    std::error_code ec;
    return fs::exists(FullPath(), ec);
}

std::string MetadataDAL::ToJson(const std::vector<Metadata>& metadatas) {
    std::string text;
    WriteLibraryText(metadatas, [&text](std::string_view piece) {
        text += piece;
        return true;
    });
    return text;
}

std::vector<Metadata> MetadataDAL::FromJson(const std::string& text) {
    MetadataCollection collection;
    LibraryReader reader(collection.Collection);
    if (!Json::sax_parse(text, &reader)) throw std::runtime_error(reader.error);
    return std::move(collection.Collection);
}

std::optional<std::vector<Metadata>> MetadataDAL::LoadMetadatas() {
    const std::string path = FullPath();
    std::string text;
    engine::ReadResult read = engine::ReadRegularFile(path, FileLimit, text);
    // No file is an ordinary case and gets no warning, unlike a file that exists but cannot be
    // read.
    if (read.status == engine::ReadStatus::Missing) return std::nullopt;
    if (!read.ok()) {
        engine::Log::Warning("MetadataDAL: cannot read the library file '" + path + "' (" + read.reason +
                             "); treating it as missing");
        return std::nullopt;
    }
    try {
        return FromJson(text);
    } catch (const std::exception& e) {
        engine::Log::Warning("MetadataDAL: the library file '" + path + "' cannot be parsed (" + e.what() +
                             "); treating it as missing");
        return std::nullopt;
    }
}

engine::Task<void> MetadataDAL::SaveMetadatas(const std::vector<Metadata>& metadatas) {
    engine::Log::Info("MetadataDAK: Saving metadata");
    // The text is made and written to the temporary file here, so later changes to the caller's
    // array do not reach the file; only the flush to disk and the rename wait on the worker.
    std::string path = FullPath();
    auto writer = std::make_shared<engine::AtomicFileWriter>(path);
    WriteLibraryText(metadatas, [&writer](std::string_view piece) { return writer->Write(piece); });
    auto task = engine::RunTask([writer] {
        std::string why;
        if (!writer->Commit(&why)) throw std::runtime_error(why);
    });
    task.Then([path](const engine::Task<void>& done) {
        try {
            done.Result();
        } catch (const std::exception& e) {
            engine::Log::Error("MetadataDAL: cannot write the library file '" + path + "': " + e.what());
        }
    });
    return task;
}

}  // namespace library
