#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "library/Metadata.h"
#include "libraryui/GenericPool.h"
#include "libraryui/SongListView.h"
#include "libraryui/SongUI.h"

namespace engine {
class ScrollRect;
class Transform;
}  // namespace engine
namespace library {
class Blackboard;
enum class SceneType;
}  // namespace library

namespace libraryui {

class LoadingPanelUI;
class SongListLayout;

/// The song selection screen: one entry per song record of the library, each path shown once,
/// by its title, listed by title, artist or album (the order kept in the preferences) and narrowed by a search;
/// tapping an entry selects its song, and the selection highlights it. Order and search are the
/// screen's own: the library's records and their file keep their order. When the list is shown
/// with a song already selected (back from a run), that entry is highlighted and scrolled into
/// view.
///
/// However long the list, only the entries of the rows on and near the screen are switched on
/// and placed (the others wait switched off), and a long list searches and sorts on a worker
/// (SongListView): a keystroke costs the same at fifty songs and at fifty thousand.
class SelectMusicUIManager : public GenericPool<SongUI> {
public:
    /// The container that holds the entries (its layout arranges them).
    engine::Transform* _listPanel = nullptr;
    /// The panel shown while the library loads and while the run scene loads.
    LoadingPanelUI* _loadingPanel = nullptr;

    /// Shows each record, in order (see Add(metadata)). An error from the pool ends the call.
    void Add(const std::vector<library::Metadata>& metadatas);
    /// Shows one record unless its path is shown already: an entry from the pool under the list,
    /// with its cover loaded from the record's cover file when it has one.
    void Add(const library::Metadata& metadata);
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
    /// Sizes the list for the view's songs and shows the rows near the screen (done by Update
    /// too, and when a worker's search lands).
    void ApplyView();
    /// Whether a search or order is still being worked out on a worker.
    bool searching() const { return _view.pending(); }
    /// The entries switched on now: the rows on and near the screen, top to bottom.
    std::vector<SongUI*> onScreenSongs() const;
    /// Whether the search shows the entry's song now.
    bool IsShown(const SongUI* song) const;
    /// Switches the entry's row on in its place and scrolls the list just far enough to show
    /// it (nothing when the search hides it).
    void BringIntoView(SongUI* song);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    /// The rows within this many view heights above or below the view are switched on, and
    /// load their covers; rows further away are switched off and let theirs go. Each row that
    /// comes on lays out its texts, so a search that changes every row pays for these rows only.
    static constexpr float WindowMarginScreens = 0.25f;
    /// The entries whose covers are loaded or loading now.
    size_t coversHeld() const { return _coversHeld.size(); }

private:
    using GenericPool<SongUI>::Add;
    bool Contains(const std::string& songPath) const;
    // The entry's index in _songs; _songs.size() when it is none of them.
    size_t IndexOf(const SongUI* song) const;
    void OnNewSongSelected(const library::Metadata& songMeta);
    void OnSongsLoaded();
    // The library's records got more of their tags: the entries show them.
    void OnSongsUpdated();
    void OnSceneLoading(library::SceneType sceneType);
    // Shows the library's records; an error of the pool is logged and ends the showing.
    void AddLibrary();
    // Removes the entries whose songs the library no longer holds.
    void DropGone();
    // Switches on and places the rows near the view, and switches off those that left it.
    void PlaceWindow();
    // Takes entry i out of the list, switched off; puts it in the list at row k, switched on.
    void Park(size_t i);
    void ShowRow(size_t i, size_t k, SongListLayout& layout);
    // The switched-off object that keeps entry i while it is out of the list. Entries wait in
    // many small holders, so that taking one out costs little.
    engine::Transform* ParkingFor(size_t i);
    std::vector<engine::Handle<engine::Transform>> _parking;
    static constexpr size_t kParkedPerHolder = 256;
    // Loads the covers of the entries switched on.
    void UpdateCovers();
    // The scrolling view the list lies in.
    engine::ScrollRect* ListScroll() const;
    // Highlights the entry of the path and scrolls the list to it.
    void ShowSelected(const std::string& path);

    std::vector<engine::Handle<SongUI>> _songs;
    std::shared_ptr<library::Blackboard> _blackBoard;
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
    // The rows switched on: their indices in _songs, and which part of the view they show, for
    // which state of it.
    std::vector<size_t> _window;
    size_t _windowFrom = 0;
    size_t _windowTo = 0;
    float _windowWidth = -1.0f;
    float _windowPitch = -1.0f;
    std::uint64_t _viewVersion = 0;
    std::uint64_t _windowVersion = static_cast<std::uint64_t>(-1);
    std::vector<engine::Handle<SongUI>> _coversHeld;
    // A search whose result is still to be traced (when it lands).
    bool _searchToTrace = false;
    void TraceSearch();
    bool _viewDirty = false;
};

}  // namespace libraryui
