#include "libraryui/SelectMusicUIManager.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/World.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "library/Blackboard.h"
#include "library/SceneManager.h"
#include "library/SongBests.h"
#include "libraryui/LoadingPanelUI.h"
#include "libraryui/SongListLayout.h"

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
    if (_viewDirty) ApplyView();
    SwitchEntries(kTogglesPerFrame);
    // The highlighted entry's title, when too long for its line, moves along it.
    if (SongUI* selected = SongUI::_clickSongUI.get(); selected && selected->listed)
        selected->TickTitle(engine::Time::unscaledDeltaTime());
}

void SelectMusicUIManager::LateUpdate() { UpdateCovers(); }

void SelectMusicUIManager::UpdateCovers() {
    auto* content = _listPanel ? _listPanel->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    auto* view = _listPanel && _listPanel->parent()
                     ? _listPanel->parent()->gameObject()->GetComponent<engine::RectTransform>()
                     : nullptr;
    if (!content || !view) return;
    // Entries added or moved this frame are placed first.
    if (auto* layout = _listPanel->gameObject()->GetComponent<SongListLayout>()) layout->Apply();
    // The part of the list the view shows, in the list's own units (its top is 0, down is
    // negative), widened by screens above and below.
    const float offset = content->anchoredPosition().y;
    const float height = std::max(view->rect().size.y, 1.0f);
    const float showTop = -offset + CoverLoadScreens * height;
    const float showBottom = -offset - height - CoverLoadScreens * height;
    const float keepTop = -offset + CoverKeepScreens * height;
    const float keepBottom = -offset - height - CoverKeepScreens * height;
    auto span = [](const SongUI* song) {
        auto* rt = song->GetComponent<engine::RectTransform>();
        float top = rt->anchoredPosition().y + (1.0f - rt->pivot().y) * rt->rect().size.y;
        return std::pair<float, float>(top, top - rt->rect().size.y);
    };
    // Covers held that went far from the view, or that the search hides, go.
    std::erase_if(_coversHeld, [&](const engine::Handle<SongUI>& handle) {
        SongUI* song = handle.get();
        if (!song || !song->coverHeld()) return true;
        auto [top, bottom] = span(song);
        if (song->listed && bottom < keepTop && top > keepBottom) return false;
        song->ReleaseCover();
        return true;
    });
    // The entries shown run down the list: the near ones are found by halving.
    const std::vector<size_t>& visible = _view.Visible();
    auto entry = [&](size_t k) { return _songs[visible[k]].get(); };
    size_t lo = 0, hi = visible.size();
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        SongUI* song = entry(mid);
        if (song && span(song).second >= showTop) lo = mid + 1;
        else hi = mid;
    }
    for (size_t k = lo; k < visible.size(); ++k) {
        SongUI* song = entry(k);
        if (!song) continue;
        if (span(song).first <= showBottom) break;
        if (!song->coverHeld() && !song->coverFile().empty() && song->listed) {
            song->RequestCover();
            _coversHeld.emplace_back(song);
        }
    }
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
    ApplyView();
    // Each search shows its best matches from the top.
    if (engine::ScrollRect* scroll = ListScroll(); scroll && scroll->content) {
        glm::vec2 at = scroll->content->anchoredPosition();
        scroll->content->SetAnchoredPosition({at.x, 0.0f});
    }
    engine::Trace::Record("library", "search",
                          nlohmann::json::array({query, static_cast<int>(_view.Visible().size())}));
}

void SelectMusicUIManager::ApplyView() {
    _viewDirty = false;
    if (!_listPanel) return;
    const std::vector<size_t>& visible = _view.Visible();
    std::vector<char> show(_songs.size(), 0);
    for (size_t i : visible) show[i] = 1;
    // The shown entries first, in the view's order; the list's other children keep their
    // order after them.
    const auto& children = _listPanel->children();
    std::vector<engine::Transform*> order;
    order.reserve(children.size());
    auto inList = [this](const SongUI* song) { return song && song->transform()->parent() == _listPanel; };
    for (size_t i : visible)
        if (SongUI* song = _songs[i].get(); inList(song)) order.push_back(song->transform());
    for (size_t i = 0; i < _songs.size(); ++i)
        if (SongUI* song = _songs[i].get(); !show[i] && inList(song)) order.push_back(song->transform());
    // Anything else under the list (none, unless someone put it there) keeps its order after.
    if (order.size() != children.size()) {
        std::unordered_set<const engine::Transform*> placed(order.begin(), order.end());
        for (engine::Transform* child : children)
            if (!placed.count(child)) order.push_back(child);
    }
    _listPanel->SetChildOrder(order);
    for (size_t i = 0; i < _songs.size(); ++i) {
        SongUI* song = _songs[i].get();
        if (!song || song->listed == (show[i] != 0)) continue;
        song->listed = show[i] != 0;
        // Out of the way until its object is switched off.
        if (!song->listed)
            if (auto* rt = song->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition({-kParked, 0.0f});
        _togglesPending = true;
    }
    _toggleCursor = 0;
    if (auto* layout = _listPanel->gameObject()->GetComponent<SongListLayout>())
        layout->SetRows(std::vector<engine::Transform*>(
            order.begin(), order.begin() + static_cast<std::ptrdiff_t>(std::min(order.size(), visible.size()))));
    // The first rows match at once; the rest follow over the next frames.
    const size_t first = std::min(visible.size(), kTogglesAtOnce);
    for (size_t k = 0; k < first; ++k)
        if (SongUI* song = _songs[visible[k]].get(); song && !song->gameObject()->activeSelf())
            song->gameObject()->SetActive(true);
    SwitchEntries(kTogglesAtOnce);
}

void SelectMusicUIManager::SwitchEntries(size_t budget) {
    if (!_togglesPending) return;
    size_t done = 0;
    while (_toggleCursor < _songs.size() && done < budget) {
        SongUI* song = _songs[_toggleCursor++].get();
        if (!song || song->gameObject()->activeSelf() == song->listed) continue;
        song->gameObject()->SetActive(song->listed);
        ++done;
    }
    if (_toggleCursor >= _songs.size()) _togglesPending = false;
}

void SelectMusicUIManager::OnSongUIClicked(SongUI* songUI) {
    if (songUI && _blackBoard) _blackBoard->SelectSong(songUI->Path());
}

bool SelectMusicUIManager::Contains(const std::string& songPath) const {
    auto [from, to] = _pathIndex.equal_range(std::hash<std::string>{}(songPath));
    for (auto it = from; it != to; ++it)
        if (const SongUI* song = _songs[it->second].get(); song && song->Path() == songPath) return true;
    return false;
}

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
    for (const auto& song : _songs) {
        if (!song || song->Path() != path) continue;
        song->Click();
        if (engine::ScrollRect* scroll = ListScroll())
            scroll->Reveal(song->gameObject()->GetComponent<engine::RectTransform>());
        return;
    }
}
