#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "libraryui/GenericPool.h"
#include "libraryui/SongListView.h"
#include "libraryui/SongUI.h"
#include "library/Metadata.h"

namespace engine {
class ScrollRect;
class Transform;
}
class Blackboard;
class LoadingPanelUI;
enum class SceneType;

/// The song selection screen: one entry per song record of the library, each path shown once,
/// by its title, listed by title, artist or album (the order kept in the preferences) and narrowed by a search;
/// tapping an entry selects its song, and the selection highlights it. Order and search are the
/// screen's own: the library's records and their file keep their order. When the list is shown
/// with a song already selected (back from a run), that entry is highlighted and scrolled into
/// view.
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

    /// The entries made, one per path, in the order added (shown or hidden by the search).
    const std::vector<engine::Handle<SongUI>>& songs() const { return _songs; }
    /// The entries the list shows now, in the order shown.
    std::vector<SongUI*> visibleSongs() const;
    /// How many entries the list shows now.
    size_t shownCount() const { return _view.Visible().size(); }

    /// Lists by title, artist or album, and keeps the choice in the preferences.
    void SetSort(SongSort sort);
    SongSort sort() const { return _view.sort(); }
    /// Shows only the songs whose title, artist, album or file name hold every word of the
    /// query ("" shows all), from the top of the list.
    void SetQuery(const std::string& query);
    const std::string& query() const { return _view.query(); }
    /// Puts the entries in the view's order and shows only its songs (done by Update too).
    void ApplyView();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    /// Covers load for entries within this many view heights above or below the view, and are
    /// let go beyond CoverKeepScreens.
    static constexpr float CoverLoadScreens = 1.0f;
    static constexpr float CoverKeepScreens = 3.0f;
    /// The entries whose covers are loaded or loading now.
    size_t coversHeld() const { return _coversHeld.size(); }

private:
    using GenericPool<SongUI>::Add;
    bool Contains(const std::string& songPath) const;
    void OnNewSongSelected(const Metadata& songMeta);
    void OnSongsLoaded();
    // The library's records got more of their tags: the entries show them.
    void OnSongsUpdated();
    void OnSceneLoading(SceneType sceneType);
    // Shows the library's records; an error of the pool is logged and ends the showing.
    void AddLibrary();
    // Removes the entries whose songs the library no longer holds.
    void DropGone();
    // Loads the covers of the entries near the view and lets those far from it go.
    void UpdateCovers();
    // The scrolling view the list lies in.
    engine::ScrollRect* ListScroll() const;
    // Highlights the entry of the path and scrolls the list to it.
    void ShowSelected(const std::string& path);

    std::vector<engine::Handle<SongUI>> _songs;
    std::shared_ptr<Blackboard> _blackBoard;
    // What this screen added to the shared lists, to take it off again when destroyed.
    std::uint64_t _selectedId = 0;
    std::uint64_t _loadedId = 0;
    std::uint64_t _updatedId = 0;
    std::uint64_t _sceneId = 0;
    // The indices in _songs by the hash of their paths, for Contains on long lists (the paths
    // themselves are the entries').
    std::unordered_multimap<std::size_t, size_t> _pathIndex;
    // Order and search over _songs (same indices); the view's last state applied to the entries.
    SongListView _view;
    // Entries whose objects are still to be switched to match `listed`, looked for from the
    // cursor on.
    bool _togglesPending = false;
    size_t _toggleCursor = 0;
    void SwitchEntries(size_t budget);
    static constexpr size_t kTogglesAtOnce = 300;
    static constexpr size_t kTogglesPerFrame = 1500;
    static constexpr float kParked = 1.0e6f;
    std::vector<engine::Handle<SongUI>> _coversHeld;
    bool _viewDirty = false;
};
