#include "library/Blackboard.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "library/Factory.h"
#include "library/MetadataDAL.h"
#include "library/SongsScanner.h"

namespace library {

namespace {
// Rethrows because an exception_ptr cannot be inspected directly; the pointer must not be null, so
// call this with the current exception inside a catch block.
std::string Message(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// An absent path counts as missing, and the error_code overload turns a failed lookup into false
// instead of an exception.
bool FileExists(const std::optional<std::string>& path) {
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

// Clears the refresh flag, and notes that a refresh ended, however the routine ends (finished,
// failed or stopped).
struct RefreshFlag {
    bool& flag;
    bool& ended;
    ~RefreshFlag() {
        flag = false;
        ended = true;
    }
};
}  // namespace

Blackboard::Blackboard() : engine::Object(ResourceName) {}

Blackboard::~Blackboard() {
    Clear();
}

std::shared_ptr<Blackboard> Blackboard::GetInstance() {
    return engine::Resources::LoadObject<Blackboard>(ResourceName);
}

Metadata Blackboard::SelectedSongMeta() const {
    return _selectedSongMeta.value_or(Metadata{});
}

bool Blackboard::IsMusicSelected() const {
    return _selectedSongMeta.has_value();
}

bool Blackboard::SelectSong(const std::string& songPath) {
    if (Metadatas) {
        for (const Metadata& m : *Metadatas) {
            if (m.SongPath && *m.SongPath == songPath) {
                _selectedSongMeta = m;
                if (engine::Prefs::GetString(SelectedSongKey) != songPath) {
                    engine::Prefs::SetString(SelectedSongKey, songPath);
                    engine::Prefs::Save();
                }
                SelectedNewSong.Raise(SelectedSongMeta());
                return true;
            }
        }
    }
    engine::Log::Error("SelectSong: no song of the library has the path '" + songPath + "'");
    return false;
}

std::optional<std::string> Blackboard::RememberedSongPath() {
    std::string path = engine::Prefs::GetString(SelectedSongKey);
    if (path.empty() || !FileExists(path)) return std::nullopt;
    return path;
}

void Blackboard::RestoreSelection() {
    if (_selectedSongMeta || !Metadatas) return;
    std::optional<std::string> remembered = RememberedSongPath();
    if (!remembered) return;
    for (const Metadata& m : *Metadatas)
        if (m.SongPath == remembered) {
            SelectSong(*remembered);
            return;
        }
}

void Blackboard::Clear() {
    _selectedSongMeta.reset();
    Metadatas.reset();
    _refreshed = false;
}

void Blackboard::NoteLibraryFolder(bool permissionGranted) {
    engine::Prefs::SetString(LibraryFolderKey, SongsScanner::ScanRoot(permissionGranted));
    engine::Prefs::Save();
}

void Blackboard::OnStart(engine::Component& owner) {
    _owner = engine::Handle<engine::Component>(&owner);
    // Set before the start, because the routine may finish without waiting once and clear the
    // flag; set afterwards, it would stay true.
    _refreshing = true;
    owner.StartCoroutine(Refresh(shared_from_this()));
}

engine::Routine Blackboard::Refresh(std::shared_ptr<Blackboard> self) {
    RefreshFlag flag{self->_refreshing, self->_refreshed};
    self->_permissionManager =
        engine::Handle<PermissionManager>(engine::World::Get().FindObjectOfType<PermissionManager>());
    if (self->LoadSavedMetadatas()) {
        // The saved library is shown; titles it was saved without are read behind it.
        self->FillMissingTitles();
        co_return;
    }
    co_await self->CreateMetadatas();
}

engine::Task<void> Blackboard::FillMissingTitles() {
    auto done = std::make_shared<engine::TaskCompletion<void>>();
    if (engine::Component* owner = _owner.get()) {
        owner->StartCoroutine(FillMissingTitlesRoutine(shared_from_this(), done));
    } else {
        done->SetResult();
    }
    return done->task();
}

engine::Routine Blackboard::FillMissingTitlesRoutine(std::shared_ptr<Blackboard> self,
                                                     std::shared_ptr<engine::TaskCompletion<void>> done) {
    // Files are read in batches on a worker: one wait per song would take a frame each.
    constexpr size_t kBatch = 256;
    std::vector<std::string> missing;
    if (self->Metadatas)
        for (const Metadata& m : *self->Metadatas)
            if (!m.TagsRead() && m.SongPath) missing.push_back(*m.SongPath);
    size_t filled = 0;
    for (size_t from = 0; from < missing.size(); from += kBatch) {
        std::vector<std::string> batch(
            missing.begin() + static_cast<std::ptrdiff_t>(from),
            missing.begin() + static_cast<std::ptrdiff_t>(std::min(missing.size(), from + kBatch)));
        std::vector<std::optional<Factory::SongTags>> tags;
        try {
            engine::Task<std::vector<std::optional<Factory::SongTags>>> read = Factory::ReadTitles(batch);
            tags = co_await read;
        } catch (...) {
            engine::Log::Error("Reading titles failed: " + Message(std::current_exception()));
            break;
        }
        if (!self->Metadatas) break;
        // By path: a rescan may have changed the library meanwhile.
        std::unordered_map<std::string, size_t> at;
        for (size_t i = 0; i < batch.size(); ++i)
            if (tags[i]) at.emplace(batch[i], i);
        for (Metadata& m : *self->Metadatas) {
            if (m.TagsRead() || !m.SongPath) continue;
            auto it = at.find(*m.SongPath);
            if (it == at.end()) continue;
            m.Title = tags[it->second]->title;
            m.Artist = tags[it->second]->artist;
            if (self->_selectedSongMeta && self->_selectedSongMeta->SongPath == m.SongPath) self->_selectedSongMeta = m;
            ++filled;
        }
    }
    if (filled > 0 && self->Metadatas) {
        engine::Log::Info("Read the titles of " + std::to_string(filled) + " songs of the saved library");
        MetadataDAL::SaveMetadatas(*self->Metadatas);
        self->Updated.Raise();
    }
    done->SetResult();
}

void Blackboard::RemoveCorrupted() {
    if (!Metadatas || Metadatas->empty()) return;
    // In place: a library of many songs with long paths is not copied to filter it.
    std::erase_if(*Metadatas, [](const Metadata& m) { return m.Corrupted() || !FileExists(m.SongPath); });
}

bool Blackboard::LoadSavedMetadatas() {
    // A library file that cannot be read counts as missing: the scan builds a new one.
    try {
        Metadatas = MetadataDAL::LoadMetadatas();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The saved library could not be read: ") + e.what());
        Metadatas.reset();
    }
    RemoveCorrupted();
    // The built-in song's copy is always there: a library left with nothing else (its songs
    // gone, or a music folder that was empty) is built again by a scan.
    const std::string builtIn = SongsScanner::DefaultSongPath();
    if (!Metadatas ||
        std::all_of(Metadatas->begin(), Metadatas->end(), [&](const Metadata& m) { return m.SongPath == builtIn; })) {
        Metadatas.reset();
        return false;
    }
    // A library saved for another music folder (or before reading it was allowed or refused)
    // is not this folder's: its strangers go and the folder is read again.
    bool granted = _permissionManager.get() && _permissionManager->StorageReadPermissionGranted();
    std::string root = SongsScanner::ScanRoot(granted);
    size_t before = Metadatas->size();
    std::erase_if(*Metadatas, [granted](const Metadata& m) { return !SongsScanner::Belongs(*m.SongPath, granted); });
    if (Metadatas->size() != before) {
        engine::Log::Info("The saved library holds " + std::to_string(before - Metadatas->size()) + " songs outside '" +
                          root + "': reading the folder again");
        return false;
    }
    // Built from another folder (the data folder, before reading the music was allowed).
    std::string builtFrom = engine::Prefs::GetString(LibraryFolderKey);
    if (!builtFrom.empty() && !SongsScanner::SameFolder(builtFrom, root)) {
        engine::Log::Info("The saved library was read from '" + builtFrom + "': reading '" + root + "'");
        return false;
    }
    RestoreSelection();
    Loaded.Raise();
    return true;
}

engine::Task<bool> Blackboard::CreateMetadatas() {
    auto done = std::make_shared<engine::TaskCompletion<bool>>();
    if (engine::Component* owner = _owner.get()) {
        owner->StartCoroutine(CreateMetadatasRoutine(shared_from_this(), done));
    } else {
        // Without an owner no routine can run; completing the task here keeps the awaiting Refresh
        // from hanging.
        done->SetResult(false);
    }
    return done->task();
}

engine::Routine Blackboard::CreateMetadatasRoutine(std::shared_ptr<Blackboard> self,
                                                   std::shared_ptr<engine::TaskCompletion<bool>> done) {
    bool permissionGranted = false;
    if (PermissionManager* permissions = self->_permissionManager.get()) {
        permissionGranted = permissions->StorageReadPermissionGranted();
    } else {
        engine::Log::Warning("No PermissionManager is loaded: the library scans the data folder only");
    }
    std::vector<std::string> paths;
    // A scan that fails as a whole leaves the library as it was; the start-up goes on.
    try {
        paths = co_await SongsScanner::ScanForAudioFilesAsync(permissionGranted);
    } catch (...) {
        engine::Log::Error("The scan for audio files failed: " + Message(std::current_exception()));
    }

    if (!paths.empty()) {
        const size_t count = paths.size();
        self->Metadatas = std::vector<Metadata>(count);
        // Several songs at once, each record into its own slot: the library keeps the scan's
        // order. Awaited as a named task: no temporaries live across the suspension.
        engine::Task<void> records =
            Factory::CreateMetadatas(std::move(paths), [self, count](size_t i, Metadata&& record) {
                // Someone cleared the library meanwhile: its slots are gone.
                if (!self->Metadatas || self->Metadatas->size() != count) return false;
                (*self->Metadatas)[i] = std::move(record);
                return true;
            });
        co_await records;
    }
    self->RemoveCorrupted();
    bool created = self->Metadatas && !self->Metadatas->empty();
    if (created) {
        MetadataDAL::SaveMetadatas(*self->Metadatas);
        NoteLibraryFolder(permissionGranted);
        self->RestoreSelection();
        self->Loaded.Raise();
    }
    done->SetResult(created);
}

}  // namespace library
