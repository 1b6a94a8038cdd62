#include "library/Factory.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "engine/Log.h"
#include "engine/TaskCompletion.h"
#include "library/AudioTagFile.h"
#include "library/ThumbnailsDAL.h"

namespace library {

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

namespace {
// The songs of one CreateMetadatas call: up to `width` in hand, a new one started as each lands.
struct Batch : std::enable_shared_from_this<Batch> {
    std::vector<std::string> paths;
    std::function<bool(size_t, Metadata&&)> landed;
    size_t width = 1;
    size_t next = 0;
    size_t inHand = 0;
    bool stopped = false;
    // Failures wait here until every song before them has landed, so they log in order.
    std::vector<std::optional<std::string>> failures;
    std::vector<char> done;
    size_t logged = 0;
    engine::TaskCompletion<void> finished;

    void StartMore() {
        while (!stopped && inHand < width && next < paths.size()) {
            size_t i = next++;
            ++inHand;
            Factory::CreateMetadata(paths[i]).Then(
                [self = shared_from_this(), i](const engine::Task<Metadata>& made) { self->Land(i, made); });
        }
        if (inHand == 0) finished.SetResult();
    }

    void Land(size_t i, const engine::Task<Metadata>& made) {
        --inHand;
        try {
            Metadata record = made.Result();
            if (!stopped && !landed(i, std::move(record))) stopped = true;
        } catch (const std::exception& e) {
            failures[i] = e.what();
        } catch (...) {
            failures[i] = "unknown error";
        }
        done[i] = 1;
        // The record holds the path now: a long list of long paths is not kept twice.
        std::string().swap(paths[i]);
        for (; logged < next && done[logged]; ++logged)
            if (failures[logged]) {
                engine::Log::Error("Exception: " + *failures[logged]);
                failures[logged].reset();
            }
        StartMore();
    }
};
}  // namespace

size_t Factory::SongsAtOnce() {
    // Without workers (the pool running its jobs within the frames) one song at a time: a
    // width of none would start no song at all.
    return std::max<size_t>(1, 2 * static_cast<size_t>(engine::TaskPool::workerCount()));
}

engine::Task<void> Factory::CreateMetadatas(std::vector<std::string> paths,
                                            std::function<bool(size_t, Metadata&&)> landed) {
    auto batch = std::make_shared<Batch>();
    batch->failures.resize(paths.size());
    batch->done.assign(paths.size(), 0);
    batch->paths = std::move(paths);
    batch->landed = std::move(landed);
    batch->width = SongsAtOnce();
    engine::Task<void> task = batch->finished.task();
    batch->StartMore();
    return task;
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

}  // namespace library
