#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "libraryui/GenericPool.h"
#include "libraryui/SongUI.h"
#include "library/Metadata.h"

namespace engine {
class Transform;
}
class Blackboard;
class LoadingPanelUI;
enum class SceneType;

/// The song selection screen: one entry per song record of the library, in library order, each
/// path shown once; tapping an entry selects its song, and the selection highlights it. When
/// the list is shown with a song already selected (back from a run), that entry is highlighted
/// and scrolled into view.
class SelectMusicUIManager : public GenericPool<SongUI> {
public:
    /// The container that holds the entries (its layout arranges them).
    engine::Transform* _listPanel = nullptr;
    /// The panel shown while the library loads and while the run scene loads.
    LoadingPanelUI* _loadingPanel = nullptr;

    /// Shows each record, in order (see Add(metadata)). An error from the pool ends the call.
    void Add(const std::vector<Metadata>& metadatas);
    /// Shows one record unless its path is shown already: an entry from the pool under the list,
    /// with its cover loaded from the record's cover file when it has one.
    void Add(const Metadata& metadata);
    /// Selects the entry's song in the library.
    void OnSongUIClicked(SongUI* songUI);

    /// The entries shown, in the order added.
    const std::vector<engine::Handle<SongUI>>& songs() const { return _songs; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    using GenericPool<SongUI>::Add;
    bool Contains(const std::string& songPath) const;
    void OnNewSongSelected(const Metadata& songMeta);
    void OnSongsLoaded();
    void OnSceneLoading(SceneType sceneType);
    // Shows the library's records; an error of the pool is logged and ends the showing.
    void AddLibrary();
    // Highlights the entry of the path and scrolls the list to it.
    void ShowSelected(const std::string& path);

    std::vector<engine::Handle<SongUI>> _songs;
    std::shared_ptr<Blackboard> _blackBoard;
    // What this screen added to the shared lists, to take it off again when destroyed.
    std::uint64_t _selectedId = 0;
    std::uint64_t _loadedId = 0;
    std::uint64_t _sceneId = 0;
    // The paths of _songs, for Contains on long lists.
    std::unordered_set<std::string> _shownPaths;
};
