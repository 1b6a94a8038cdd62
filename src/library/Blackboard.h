#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/TaskCompletion.h"
#include "engine/Tasks.h"
#include "library/CallbackList.h"
#include "library/Metadata.h"
#include "library/PermissionManager.h"

namespace library {

/// The music library of the whole application run: the song records, the selected song and two
/// notifications. One shared object, the resource "Blackboard": every holder sees the same
/// state. Main thread only.
class Blackboard : public engine::Object, public std::enable_shared_from_this<Blackboard> {
public:
    /// The name of the resource.
    static constexpr const char* ResourceName = "Blackboard";

    Blackboard();
    /// Clears the library and the selection.
    ~Blackboard() override;

    /// The shared Blackboard, loaded from the resources by the name "Blackboard": the same live
    /// object for as long as anyone holds it.
    static std::shared_ptr<Blackboard> GetInstance();

    /// The selected record, or the empty record when nothing is selected.
    Metadata SelectedSongMeta() const;
    /// Whether a song is selected.
    bool IsMusicSelected() const;

    /// Starts the start-up refresh as a routine of `owner` (the persistent manager) and returns
    /// at its first wait: the saved library is used when it holds a valid record, else the
    /// device is scanned and one record is built per audio file. Completion is signalled only
    /// by `Loaded`, raised when records exist.
    void OnStart(engine::Component& owner);
    /// True from OnStart until that refresh has ended (with or without records).
    bool refreshing() const { return _refreshing; }
    /// True once a start-up refresh has ended (with or without records).
    bool refreshed() const { return _refreshed; }

    /// Selects the first record whose SongPath is exactly songPath and raises SelectedNewSong
    /// with it; true then. A path that no record has is an error: logged, the selection stays,
    /// nothing is raised, false.
    bool SelectSong(const std::string& songPath);

    /// The preference that keeps the selected song's path from one launch to the next.
    static constexpr const char* SelectedSongKey = "SELECTED_SONG";
    /// The song selected at the last launch, when its file is still there.
    static std::optional<std::string> RememberedSongPath();

    /// Forgets the selection and the records (Metadatas absent), and that a refresh ended.
    void Clear();

    /// The preference that names the folder the saved library was last read from: a saved
    /// library read from another folder than the one a scan would read now is read again.
    static constexpr const char* LibraryFolderKey = "LIBRARY_FOLDER";
    /// Notes that the saved library now holds what a scan with or without the permission found.
    static void NoteLibraryFolder(bool permissionGranted);

    /// The library in scan order; absent or empty until a refresh has produced records.
    std::optional<std::vector<Metadata>> Metadatas;
    /// Raised after each selection, with the selected record.
    CallbackList<const Metadata&> SelectedNewSong{"SelectedNewSong"};
    /// Raised when the library's records are available.
    CallbackList<> Loaded{"Loaded"};
    /// Raised when records changed in place (the same songs, in the same order, with more of
    /// their tags): a saved library from before titles were kept gets them after it is shown.
    CallbackList<> Updated{"Updated"};

    /// Reads the title and artist tags of the records that lack them (a library saved before
    /// they were kept), on a worker in batches, then saves the library and raises Updated.
    /// Started by the refresh after a saved library is shown; done when the task completes.
    engine::Task<void> FillMissingTitles();

private:
    engine::Routine Refresh(std::shared_ptr<Blackboard> self);
    /// Loads the saved library and keeps its valid records; true (and Loaded raised) when any
    /// besides the built-in song's copy, which is always there.
    bool LoadSavedMetadatas();
    /// Scans, builds one record per file (several files at once, Factory::CreateMetadatas),
    /// keeps the valid ones, saves them and raises Loaded; the task's result tells whether
    /// records exist.
    engine::Task<bool> CreateMetadatas();
    engine::Routine CreateMetadatasRoutine(std::shared_ptr<Blackboard> self,
                                           std::shared_ptr<engine::TaskCompletion<bool>> done);
    engine::Routine FillMissingTitlesRoutine(std::shared_ptr<Blackboard> self,
                                             std::shared_ptr<engine::TaskCompletion<void>> done);
    /// Selects the song remembered from the last launch when nothing is selected and the library
    /// holds it (before Loaded is raised, so the list shows it highlighted).
    void RestoreSelection();
    /// Drops corrupted records, then records whose file is gone; order kept.
    void RemoveCorrupted();

    engine::Handle<PermissionManager> _permissionManager;
    std::optional<Metadata> _selectedSongMeta;
    engine::Handle<engine::Component> _owner;
    bool _refreshing = false;
    bool _refreshed = false;
};

}  // namespace library
