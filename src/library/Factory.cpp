#include "library/Factory.h"

#include <filesystem>
#include <memory>

#include "engine/TaskCompletion.h"
#include "library/AudioTagFile.h"
#include "library/ThumbnailsDAL.h"

namespace {
// What the worker step hands to the main thread.
struct Opened {
    std::shared_ptr<AudioTagFile> file;
    std::string name;
};
}  // namespace

engine::Task<Metadata> Factory::CreateMetadata(const std::string& songPath) {
    auto done = std::make_shared<engine::TaskCompletion<Metadata>>();
    // Opening the file and taking its name are one worker step: each wait costs a frame.
    auto open = engine::RunTask([songPath] {
        return Opened{std::shared_ptr<AudioTagFile>(AudioTagFile::Open(songPath)),
                      std::filesystem::path(songPath).filename().string()};
    });
    open.Then([songPath, done](const engine::Task<Opened>& opened) {
        Metadata record;
        try {
            const Opened& o = opened.Result();
            record.SongName = o.name;
            record.SongPath = songPath;
            record.Album = o.file->Album();
        } catch (...) {
            done->SetError(std::current_exception());
            return;
        }
        ThumbnailsDAL::GetThumbnailPath(songPath).Then(
            [record, done](const engine::Task<std::optional<std::string>>& cover) mutable {
                try {
                    record.CoverPath = cover.Result();
                } catch (...) {
                    done->SetError(std::current_exception());
                    return;
                }
                done->SetResult(std::move(record));
            });
    });
    return done->task();
}
