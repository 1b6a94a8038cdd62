/*
 * Keeps a panel's texts and cover in step with the song selected on the shared blackboard. Awake
 * subscribes to its selection and update events, Start shows what is selected by then, and
 * OnDestroy unsubscribes with the ids Awake kept. Show writes the texts at once, while a cover
 * arrives later through the loader's callback; LateUpdate only sizes it.
 */
#include "libraryui/SongDetailPanel.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "library/Blackboard.h"
#include "library/SongBests.h"
#include "libraryui/CoverLoader.h"

using namespace library;

namespace libraryui {

namespace {
bool Blank(const std::optional<std::string>& text) {
    return !text || text->empty();
}
void Write(engine::Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}
}  // namespace

void SongDetailPanel::Awake() {
    _board = Blackboard::GetInstance();
    if (cover) _placeholder = cover->texture;
    _selectedId = _board->SelectedNewSong.Add([this](const Metadata& m) { Show(m); });
    _updatedId = _board->Updated.Add([this] {
        if (_board->IsMusicSelected()) Show(_board->SelectedSongMeta());
    });
}

void SongDetailPanel::Start() {
    Show(_board->SelectedSongMeta());
}

void SongDetailPanel::OnDestroy() {
    if (!_board) return;
    _board->SelectedNewSong.Remove(_selectedId);
    _board->Updated.Remove(_updatedId);
}

void SongDetailPanel::Show(const Metadata& song) {
    _path = song.SongPath.value_or(std::string());
    if (_path.empty()) {
        Write(title, NoSelection);
        Write(artist, "");
        Write(album, "");
        Write(best, "");
    } else {
        Write(title, ShownTitle(song));
        Write(artist, song.Artist.value_or(std::string()));
        Write(album, song.Album.value_or(std::string()));
        const int score = SongBests::Best(_path);
        Write(best, score > 0 ? "Best " + std::to_string(score) : "No best yet");
    }
    const std::string file = Blank(song.CoverPath) ? std::string() : *song.CoverPath;
    // An update can show the same song again: an unchanged path keeps the cover and a load already
    // under way.
    if (file == _coverFile) return;
    _coverFile = file;
    // A change of cover takes a new number, even a change to none. Going from cover A (1) to cover
    // B (2), A's late texture still carries 1 and is dropped.
    const std::uint32_t token = ++_coverToken;
    if (cover) cover->texture = _placeholder;
    if (file.empty()) return;
    // The load may outlast the panel, so the callback holds a handle and checks it instead of
    // using this.
    engine::Handle<SongDetailPanel> self(this);
    CoverLoader::Load(file, CoverLoader::LargeSide, [self, token](std::shared_ptr<engine::Texture> texture) {
        SongDetailPanel* panel = self.get();
        if (!panel || panel->_coverToken != token || !panel->cover || !texture) return;
        panel->cover->texture = std::move(texture);
    });
}

void SongDetailPanel::LateUpdate() {
    // The cover is square, as large as the panel's width and the room above the texts allow.
    auto* rt = GetComponent<engine::RectTransform>();
    auto* coverRect = cover ? cover->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt || !coverRect) return;
    const glm::vec2 size = rt->rect().size;
    if (size == _placedFor) return;
    _placedFor = size;
    // With padding 48 and belowCover 520, a panel of 600 by 1000 gives min(504, 432) = 432. A
    // panel too small for a cover gives 0, not a negative side.
    const float side = std::max(0.0f, std::min(size.x - 2.0f * padding, size.y - belowCover - padding));
    coverRect->SetSizeDelta({side, side});
}

}  // namespace libraryui
