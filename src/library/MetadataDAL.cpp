#include "library/MetadataDAL.h"

#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The record's four members in the file's order.
constexpr const char* kKeys[] = {"SongName", "SongPath", "Album", "CoverPath"};

std::optional<std::string> Metadata::*FieldOf(int i) {
    static constexpr std::optional<std::string> Metadata::*fields[] = {
        &Metadata::SongName, &Metadata::SongPath, &Metadata::Album, &Metadata::CoverPath};
    return fields[i];
}

// True when the record's texts can be written as JSON (which holds UTF-8 only).
bool Writable(const Json& song) {
    try {
        (void)song.dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}
}  // namespace

std::string MetadataDAL::FullPath() {
    return (fs::path(engine::Application::persistentDataPath()) / _fileName).string();
}

bool MetadataDAL::SaveExists() {
    std::error_code ec;
    return fs::exists(FullPath(), ec);
}

std::string MetadataDAL::ToJson(const std::vector<Metadata>& metadatas) {
    MetadataCollection collection{metadatas};
    Json songs = Json::array();
    for (const Metadata& m : collection.Collection) {
        Json song = Json::object();
        for (int i = 0; i < 4; ++i) song[kKeys[i]] = (m.*FieldOf(i)).value_or("");
        if (!Writable(song)) {
            // A JSON text is UTF-8: a name in another encoding cannot be stored faithfully.
            engine::Log::Warning("MetadataDAL: leaving out of the library file a song whose texts are not UTF-8: " +
                                 Json(m.SongPath.value_or("")).dump(-1, ' ', true, Json::error_handler_t::replace));
            continue;
        }
        songs.push_back(std::move(song));
    }
    Json root = Json::object();
    root["Collection"] = std::move(songs);
    return root.dump();
}

std::vector<Metadata> MetadataDAL::FromJson(const std::string& text) {
    Json root = Json::parse(text);  // throws on malformed text
    if (!root.is_object()) throw std::runtime_error("the top level is not an object");
    MetadataCollection collection;
    auto it = root.find("Collection");
    if (it == root.end() || it->is_null()) return collection.Collection;
    if (!it->is_array()) throw std::runtime_error("\"Collection\" is not an array");
    for (const Json& song : *it) {
        if (!song.is_object()) throw std::runtime_error("a song entry is not an object");
        Metadata m;
        for (int i = 0; i < 4; ++i) {
            auto field = song.find(kKeys[i]);
            if (field == song.end() || field->is_null()) continue;
            if (!field->is_string()) throw std::runtime_error(std::string("\"") + kKeys[i] + "\" is not a text");
            m.*FieldOf(i) = field->get<std::string>();
        }
        collection.Collection.push_back(std::move(m));
    }
    return collection.Collection;
}

std::optional<std::vector<Metadata>> MetadataDAL::LoadMetadatas() {
    if (!SaveExists()) return std::nullopt;
    const std::string path = FullPath();
    std::string text;
    if (!engine::ReadFile(path, text)) {
        engine::Log::Warning("MetadataDAL: cannot read the library file '" + path + "'; treating it as missing");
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
    // The text is made here, so later changes to the caller's array do not reach the file.
    std::string text = ToJson(metadatas);
    std::string path = FullPath();
    auto task = engine::RunTask([path, text = std::move(text)] {
        std::string why;
        if (!engine::WriteFileAtomically(path, text, &why)) throw std::runtime_error(why);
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
