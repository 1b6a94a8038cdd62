#include "library/Factory.h"

#include <exception>
#include <filesystem>
#include <memory>

#include "engine/Log.h"
#include "engine/TaskCompletion.h"
#include "library/AudioTagFile.h"
#include "library/ThumbnailsDAL.h"

namespace {
// What the opening step hands to the main thread.
struct Opened {
    std::shared_ptr<AudioTagFile> file;
    std::string name;
};

// The record being made: it completes once both worker steps have come back, so that no step of
// one song is still running when the next song starts.
struct Pending {
    engine::TaskCompletion<Metadata> done;
    Metadata record;
    std::exception_ptr openError;
    int remaining = 2;

    // Called on the main thread after each step; the reader's error comes first.
    void StepDone() {
        if (--remaining > 0) return;
        if (openError) {
            done.SetError(openError);
        } else {
            done.SetResult(std::move(record));
        }
    }
};
}  // namespace

engine::Task<Metadata> Factory::CreateMetadata(const std::string& songPath) {
    auto pending = std::make_shared<Pending>();
    // Opening the file and taking its name are one worker step, and the thumbnail (which hashes
    // the whole file) runs beside it: each wait costs a frame, and the two overlap.
    auto open = engine::RunTask([songPath] {
        return Opened{std::shared_ptr<AudioTagFile>(AudioTagFile::Open(songPath)),
                      std::filesystem::path(songPath).filename().string()};
    });
    auto cover = ThumbnailsDAL::GetThumbnailPath(songPath);
    open.Then([songPath, pending](const engine::Task<Opened>& opened) {
        try {
            const Opened& o = opened.Result();
            pending->record.SongName = o.name;
            pending->record.SongPath = songPath;
            // The tag was parsed on the worker; the album is read from it here.
            pending->record.Album = o.file->Album();
            pending->record.Title = o.file->Title().value_or(std::string());
            pending->record.Artist = o.file->Artist();
        } catch (...) {
            pending->openError = std::current_exception();
        }
        pending->StepDone();
    });
    cover.Then([songPath, pending](const engine::Task<std::optional<std::string>>& thumbnail) {
        // A cover that cannot be made (a read-only or full disk) costs the song its cover only.
        try {
            pending->record.CoverPath = thumbnail.Result();
        } catch (const std::exception& e) {
            engine::Log::Warning("Listing '" + songPath + "' without a cover: " + e.what());
        } catch (...) {
            engine::Log::Warning("Listing '" + songPath + "' without a cover");
        }
        pending->StepDone();
    });
    return pending->done.task();
}

engine::Task<std::vector<std::optional<Factory::SongTags>>> Factory::ReadTitles(std::vector<std::string> songPaths) {
    return engine::RunTask([songPaths = std::move(songPaths)] {
        std::vector<std::optional<SongTags>> out;
        out.reserve(songPaths.size());
        for (const std::string& path : songPaths) {
            try {
                std::unique_ptr<AudioTagFile> file = AudioTagFile::Open(path);
                out.push_back(SongTags{file->Title().value_or(std::string()), file->Artist()});
            } catch (const std::exception&) {
                out.emplace_back();
            }
        }
        return out;
    });
}
