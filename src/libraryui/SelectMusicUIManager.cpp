#include "libraryui/SelectMusicUIManager.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <unordered_set>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "library/Blackboard.h"
#include "library/SceneManager.h"
#include "library/SongBests.h"
#include "libraryui/LoadingPanelUI.h"
#include "libraryui/SongListLayout.h"

using namespace library;

namespace libraryui {

namespace {
bool Missing(const std::optional<std::string>& text) {
    return !text || text->empty();
}

SongFields FieldsOf(const Metadata& m) {
    return SongFields{ShownTitle(m), m.Artist, m.Album, m.SongName.value_or(std::string())};
}
}  // namespace

void SelectMusicUIManager::Awake() {
    GenericPool<SongUI>::Awake();
    _songs.clear();
    _blackBoard = Blackboard::GetInstance();
    _view = SongListView();
    // The stored sort is set before any song is added, so the list first appears in that order.
    _view.SetSort(SongListView::FromPrefText(engine::Prefs::GetString(SongListView::PrefKey)));
    _selectedId = _blackBoard->SelectedNewSong.Add([this](const Metadata& m) { OnNewSongSelected(m); });
    if (SceneManager* scenes = SceneManager::Instance())
        _sceneId = scenes->LoadingScene.Add([this](SceneType type) { OnSceneLoading(type); });
}

void SelectMusicUIManager::Start() {
    if (_blackBoard->Metadatas && !_blackBoard->Metadatas->empty()) {
        AddLibrary();
    } else if (_loadingPanel) {
        _loadingPanel->Open();
    }
    _loadedId = _blackBoard->Loaded.Add([this] { OnSongsLoaded(); });
    _updatedId = _blackBoard->Updated.Add([this] { OnSongsUpdated(); });
}

void SelectMusicUIManager::Update() {
    // A worker's search or order that landed, or songs added: shown now.
    if (_view.Poll() || _viewDirty) ApplyView();
    // The highlighted entry's title, when too long for its line, moves along it (while its row
    // is switched on).
    if (SongUI* selected = SongUI::_clickSongUI.get(); selected && selected->gameObject()->activeInHierarchy())
        selected->TickTitle(engine::Time::unscaledDeltaTime());
}

void SelectMusicUIManager::LateUpdate() {
    PlaceWindow();
    UpdateCovers();
}

void SelectMusicUIManager::PlaceWindow() {
    auto* content = _listPanel ? _listPanel->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    auto* view = _listPanel && _listPanel->parent()
                     ? _listPanel->parent()->gameObject()->GetComponent<engine::RectTransform>()
                     : nullptr;
    auto* layout = _listPanel ? _listPanel->gameObject()->GetComponent<SongListLayout>() : nullptr;
    if (!content || !view || !layout) return;
    layout->Apply();
    const std::vector<size_t>& visible = _view.Visible();
    // The part of the list the view shows, in rows from the list's top (its anchored y grows as
    // it scrolls down), widened by screens above and below.
    const float offset = content->anchoredPosition().y;
    const float height = std::max(view->rect().size.y, 1.0f);
    const float margin = WindowMarginScreens * height;
    const float pitch = std::max(layout->pitch(), 1.0f);
    const float top = offset - margin - layout->RowTop(0);
    const float bottom = offset + height + margin - layout->RowTop(0);
    const size_t from = std::min(visible.size(), top <= 0.0f ? size_t{0} : static_cast<size_t>(top / pitch));
    const size_t to = std::min(visible.size(), bottom <= 0.0f ? size_t{0} : static_cast<size_t>(bottom / pitch) + 1);
    const float width = content->rect().size.x;
    if (from == _windowFrom && to == _windowTo && width == _windowWidth && pitch == _windowPitch &&
        _viewVersion == _windowVersion)
        return;
    std::vector<size_t> now;
    now.reserve(to - from);
    for (size_t k = from; k < to; ++k) now.push_back(visible[k]);
    // Rows that left the view go dark, out of the list, and let their covers go.
    for (size_t i : _window)
        if (std::find(now.begin(), now.end(), i) == now.end()) Park(i);
    for (size_t k = from; k < to; ++k) ShowRow(visible[k], k, *layout);
    _window = std::move(now);
    _windowFrom = from;
    _windowTo = to;
    _windowWidth = width;
    _windowPitch = pitch;
    _windowVersion = _viewVersion;
}

engine::Transform* SelectMusicUIManager::ParkingFor(size_t i) {
    const size_t lot = i / kParkedPerHolder;
    while (_parking.size() <= lot) {
        // Switched off, so nothing below is drawn, laid out or updated.
        engine::GameObject* holder = engine::GameObject::Create("ParkedSongs", transform(), false);
        _parking.emplace_back(holder->transform());
    }
    return _parking[lot].get();
}

void SelectMusicUIManager::Park(size_t i) {
    SongUI* song = i < _songs.size() ? _songs[i].get() : nullptr;
    if (!song) return;
    song->ReleaseCover();
    song->gameObject()->SetActive(false);
    if (engine::Transform* holder = ParkingFor(i); holder && song->transform()->parent() != holder)
        song->transform()->SetParent(holder, false);
}

void SelectMusicUIManager::ShowRow(size_t i, size_t k, SongListLayout& layout) {
    SongUI* song = i < _songs.size() ? _songs[i].get() : nullptr;
    if (!song) return;
    if (song->transform()->parent() != _listPanel) {
        song->transform()->SetParent(_listPanel, false);
        song->transform()->SetLocalScale(glm::vec3(1.0f));
    }
    if (!song->gameObject()->activeSelf()) song->gameObject()->SetActive(true);
    layout.PlaceRow(song->transform(), k);
}

void SelectMusicUIManager::UpdateCovers() {
    // Covers held by rows that left the view went with them.
    std::erase_if(_coversHeld, [](const engine::Handle<SongUI>& handle) {
        SongUI* song = handle.get();
        return !song || !song->coverHeld();
    });
    for (size_t i : _window) {
        SongUI* song = i < _songs.size() ? _songs[i].get() : nullptr;
        if (song && !song->coverHeld() && !song->coverFile().empty()) {
            song->RequestCover();
            _coversHeld.emplace_back(song);
        }
    }
}

std::vector<SongUI*> SelectMusicUIManager::onScreenSongs() const {
    std::vector<SongUI*> out;
    for (size_t i : _window)
        if (SongUI* song = i < _songs.size() ? _songs[i].get() : nullptr) out.push_back(song);
    return out;
}

void SelectMusicUIManager::OnDestroy() {
    if (_blackBoard) {
        _blackBoard->SelectedNewSong.Remove(_selectedId);
        _blackBoard->Loaded.Remove(_loadedId);
        _blackBoard->Updated.Remove(_updatedId);
    }
    if (SceneManager* scenes = SceneManager::Instance()) scenes->LoadingScene.Remove(_sceneId);
}

void SelectMusicUIManager::Add(const std::vector<Metadata>& metadatas) {
    try {
        for (const Metadata& metadata : metadatas) Add(metadata);
    } catch (...) {
        // The entries made before the failure are still ordered and shown before the exception
        // goes on to the caller.
        ApplyView();
        throw;
    }
    ApplyView();
}

void SelectMusicUIManager::Add(const Metadata& metadata) {
    const std::string path = metadata.SongPath.value_or(std::string());
    if (Contains(path)) return;
    SongUI* entry = Get();
    // The entry reports its taps here for as long as this screen exists.
    entry->_onClicked = [screen = engine::Handle<SelectMusicUIManager>(this)](SongUI* song) {
        if (SelectMusicUIManager* s = screen.get()) s->OnSongUIClicked(song);
    };
    entry->transform()->SetParent(_listPanel, true);
    entry->gameObject()->SetActive(true);
    entry->transform()->SetLocalScale(glm::vec3(1.0f));
    entry->ShowSong(metadata);
    entry->ShowBest(SongBests::Best(path));
    // The cover is read (on a worker) once the entry comes near the screen, and let go when it
    // is far from it again: a long list holds the pixels of a few screens' covers only.
    entry->SetCoverFile(Missing(metadata.CoverPath) ? std::string() : *metadata.CoverPath);
    _pathIndex.emplace(std::hash<std::string>{}(path), _songs.size());
    _songs.emplace_back(entry);
    // Woken and filled, it waits switched off and out of the list until its row comes near the
    // view: the list itself holds only the rows near the view.
    Park(_songs.size() - 1);
    _view.Add(FieldsOf(metadata));
    _viewDirty = true;
}

std::vector<SongUI*> SelectMusicUIManager::visibleSongs() const {
    std::vector<SongUI*> out;
    for (size_t i : _view.Visible())
        if (SongUI* song = _songs[i].get()) out.push_back(song);
    return out;
}

void SelectMusicUIManager::SetSort(SongSort sort) {
    engine::Prefs::SetString(SongListView::PrefKey, SongListView::PrefText(sort));
    engine::Prefs::Save();
    // The preference is saved before this check; only a real change of order rebuilds the list.
    if (sort == _view.sort()) return;
    _view.SetSort(sort);
    engine::Trace::Record("library", "sort", nlohmann::json::array({SongListView::PrefText(sort)}));
    ApplyView();
}

engine::ScrollRect* SelectMusicUIManager::ListScroll() const {
    for (engine::Transform* t = _listPanel; t; t = t->parent())
        if (auto* scroll = t->gameObject()->GetComponent<engine::ScrollRect>()) return scroll;
    return nullptr;
}

void SelectMusicUIManager::SetQuery(const std::string& query) {
    if (query == _view.query()) return;
    _view.SetQuery(query);
    // A long list's search lands in a later frame (Update), and is traced then.
    _searchToTrace = true;
    if (!_view.pending()) ApplyView();
}

void SelectMusicUIManager::TraceSearch() {
    if (!_searchToTrace || _view.pending()) return;
    _searchToTrace = false;
    // Each search shows its best matches from the top.
    if (engine::ScrollRect* scroll = ListScroll(); scroll && scroll->content) {
        glm::vec2 at = scroll->content->anchoredPosition();
        scroll->content->SetAnchoredPosition({at.x, 0.0f});
    }
    engine::Trace::Record("library", "search",
                          nlohmann::json::array({_view.query(), static_cast<int>(_view.Visible().size())}));
}

void SelectMusicUIManager::ApplyView() {
    _viewDirty = false;
    TraceSearch();
    if (!_listPanel) return;
    const std::vector<size_t>& visible = _view.Visible();
    if (auto* layout = _listPanel->gameObject()->GetComponent<SongListLayout>()) layout->SetRowCount(visible.size());
    ++_viewVersion;
    PlaceWindow();
}

// Only passes the path on; the entry is marked in OnNewSongSelected, so a selection made elsewhere
// takes the same way.
void SelectMusicUIManager::OnSongUIClicked(SongUI* songUI) {
    if (songUI && _blackBoard) _blackBoard->SelectSong(songUI->Path());
}

// Different paths can share a hash, so each candidate is confirmed against its entry's own path.
bool SelectMusicUIManager::Contains(const std::string& songPath) const {
    auto [from, to] = _pathIndex.equal_range(std::hash<std::string>{}(songPath));
    for (auto it = from; it != to; ++it)
        if (const SongUI* song = _songs[it->second].get(); song && song->Path() == songPath) return true;
    return false;
}

// Looks through entries the search hides as well; a path that is not listed changes nothing.
void SelectMusicUIManager::OnNewSongSelected(const Metadata& songMeta) {
    const std::string path = songMeta.SongPath.value_or(std::string());
    engine::Trace::Record("library", "selected", nlohmann::json::array({path}));
    for (const auto& song : _songs) {
        if (song && song->Path() == path) {
            song->Click();
            return;
        }
    }
}

void SelectMusicUIManager::OnSongsLoaded() {
    engine::Trace::Record("library", "loaded",
                          nlohmann::json::array({_blackBoard->Metadatas ? _blackBoard->Metadatas->size() : 0}));
    // The list is filled before the panel over it closes.
    AddLibrary();
    if (_loadingPanel) _loadingPanel->Close();
}

void SelectMusicUIManager::OnSceneLoading(SceneType sceneType) {
    engine::Trace::Record("library", "switching", nlohmann::json::array({static_cast<int>(sceneType)}));
    if (_loadingPanel) _loadingPanel->Open();
}

void SelectMusicUIManager::OnSongsUpdated() {
    if (!_blackBoard->Metadatas) return;
    std::unordered_map<std::string, const Metadata*> records;
    for (const Metadata& m : *_blackBoard->Metadatas) records.emplace(m.SongPath.value_or(std::string()), &m);
    for (size_t i = 0; i < _songs.size(); ++i) {
        SongUI* song = _songs[i].get();
        if (!song) continue;
        auto it = records.find(song->Path());
        if (it == records.end()) continue;
        song->ShowSong(*it->second);
        _view.Set(i, FieldsOf(*it->second));
    }
    engine::Trace::Record("library", "updated", nlohmann::json::array({static_cast<int>(_songs.size())}));
    _viewDirty = true;
}

void SelectMusicUIManager::DropGone() {
    std::unordered_map<std::string, const Metadata*> library;
    if (_blackBoard->Metadatas)
        for (const Metadata& m : *_blackBoard->Metadatas) library.emplace(m.SongPath.value_or(std::string()), &m);
    bool any = false;
    for (const auto& song : _songs)
        if (!song || !library.count(song->Path())) any = true;
    if (!any) return;
    // The order and search start again over the entries that stay.
    // The rows switched on are counted by their old places: they go dark, and the view's rows
    // come on again at the next placing.
    for (size_t i : _window) Park(i);
    _window.clear();
    std::vector<engine::Handle<SongUI>> kept;
    SongListView view;
    view.SetSort(_view.sort());
    view.SetQuery(_view.query());
    _pathIndex.clear();
    for (size_t i = 0; i < _songs.size(); ++i) {
        SongUI* song = _songs[i].get();
        if (song && library.count(song->Path())) {
            view.Add(FieldsOf(*library.at(song->Path())));
            _pathIndex.emplace(std::hash<std::string>{}(song->Path()), kept.size());
            kept.push_back(_songs[i]);
        } else if (song) {
            song->transform()->SetParent(nullptr, false);
            engine::Destroy(song->gameObject());
        }
    }
    engine::Trace::Record("library", "dropped", nlohmann::json::array({static_cast<int>(_songs.size() - kept.size())}));
    _songs = std::move(kept);
    _view = std::move(view);
    _viewDirty = true;
}

// Safe to repeat for each Loaded event, in this order: gone entries leave first, so the indexes
// are settled before new ones are appended, and songs already shown are skipped by Add. Add also
// applies the view, so the rows are ordered before ShowSelected scrolls to one.
void SelectMusicUIManager::AddLibrary() {
    if (!_blackBoard->Metadatas) return;
    DropGone();
    try {
        Add(*_blackBoard->Metadatas);
    } catch (const std::exception& e) {
        // The pool cannot make entries: the records from this one on stay unshown.
        engine::Log::Error(std::string("Song list: ") + e.what());
    }
    std::string selected = _blackBoard->IsMusicSelected() ? _blackBoard->SelectedSongMeta().SongPath.value_or("") : "";
    engine::Trace::Record("library", "shown", nlohmann::json::array({static_cast<int>(_songs.size()), selected}));
    // Back on the list with a song picked (after a run, say): its entry is highlighted and
    // scrolled into view, so the player sees what Play will play.
    if (!selected.empty()) ShowSelected(selected);
}

void SelectMusicUIManager::ShowSelected(const std::string& path) {
    for (const auto& handle : _songs) {
        SongUI* song = handle.get();
        if (!song || song->Path() != path) continue;
        song->Click();
        BringIntoView(song);
        return;
    }
}

size_t SelectMusicUIManager::IndexOf(const SongUI* song) const {
    if (!song) return _songs.size();
    auto [from, to] = _pathIndex.equal_range(std::hash<std::string>{}(song->Path()));
    for (auto it = from; it != to; ++it)
        if (_songs[it->second].get() == song) return it->second;
    return _songs.size();
}

bool SelectMusicUIManager::IsShown(const SongUI* song) const {
    const size_t i = IndexOf(song);
    if (i >= _songs.size()) return false;
    const std::vector<size_t>& visible = _view.Visible();
    return std::find(visible.begin(), visible.end(), i) != visible.end();
}

void SelectMusicUIManager::BringIntoView(SongUI* song) {
    const size_t i = IndexOf(song);
    if (i >= _songs.size()) return;
    // Its row is placed and switched on now, so that the scroll view (and the focus) can reach it.
    const std::vector<size_t>& visible = _view.Visible();
    auto at = std::find(visible.begin(), visible.end(), i);
    auto* layout = _listPanel ? _listPanel->gameObject()->GetComponent<SongListLayout>() : nullptr;
    if (at == visible.end() || !layout) return;
    layout->Apply();
    ShowRow(i, static_cast<size_t>(at - visible.begin()), *layout);
    if (std::find(_window.begin(), _window.end(), i) == _window.end()) _window.push_back(i);
    if (engine::ScrollRect* scroll = ListScroll())
        scroll->Reveal(song->gameObject()->GetComponent<engine::RectTransform>());
}

}  // namespace libraryui
