#include "libraryui/SelectMusicUIManager.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "library/Blackboard.h"
#include "library/SceneManager.h"
#include "libraryui/CoverLoader.h"
#include "libraryui/LoadingPanelUI.h"

namespace {
bool Missing(const std::optional<std::string>& text) {
    return !text || text->empty();
}
}  // namespace

void SelectMusicUIManager::Awake() {
    GenericPool<SongUI>::Awake();
    _songs.clear();
    _blackBoard = Blackboard::GetInstance();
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
}

void SelectMusicUIManager::OnDestroy() {
    if (_blackBoard) {
        _blackBoard->SelectedNewSong.Remove(_selectedId);
        _blackBoard->Loaded.Remove(_loadedId);
    }
    if (SceneManager* scenes = SceneManager::Instance()) scenes->LoadingScene.Remove(_sceneId);
}

void SelectMusicUIManager::Add(const std::vector<Metadata>& metadatas) {
    for (const Metadata& metadata : metadatas) Add(metadata);
}

void SelectMusicUIManager::Add(const Metadata& metadata) {
    const std::string path = metadata.SongPath.value_or(std::string());
    if (Contains(path)) return;
    SongUI* entry = Get();
    entry->transform()->SetParent(_listPanel, true);
    entry->gameObject()->SetActive(true);
    entry->transform()->SetLocalScale(glm::vec3(1.0f));
    std::shared_ptr<engine::Texture> texture;
    if (!Missing(metadata.CoverPath)) {
        texture = std::make_shared<engine::Texture>(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 0),
                                                    "Cover " + *metadata.CoverPath);
        // Read and decoded on a worker; the texture takes the picture's pixels a frame or two
        // later and stays as made when the file is missing or no image.
        CoverLoader::LoadInto(texture, *metadata.CoverPath);
    }
    entry->Setup(metadata.SongPath, metadata.SongName, metadata.Album, std::move(texture));
    _songs.emplace_back(entry);
    _shownPaths.insert(path);
}

void SelectMusicUIManager::OnSongUIClicked(SongUI* songUI) {
    if (songUI && _blackBoard) _blackBoard->SelectSong(songUI->Path());
}

bool SelectMusicUIManager::Contains(const std::string& songPath) const {
    return _shownPaths.count(songPath) > 0;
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

void SelectMusicUIManager::AddLibrary() {
    if (!_blackBoard->Metadatas) return;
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
        for (engine::Transform* t = _listPanel; t; t = t->parent())
            if (auto* scroll = t->gameObject()->GetComponent<engine::ScrollRect>()) {
                scroll->Reveal(song->gameObject()->GetComponent<engine::RectTransform>());
                break;
            }
        return;
    }
}
