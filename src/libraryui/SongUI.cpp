/*
 * Fills and drives one entry of the song list. ShowSong writes the texts, rewinds the moving title
 * and places the lines. The cover takes a path of its own: SetCoverFile only records the file,
 * while RequestCover and ReleaseCover swap between the loaded picture and the one shown before.
 * Loads end in a callback, so each request takes a new token and a load that lands with an
 * outdated one is dropped. The highlight is one static handle shared by the entries, which Click
 * and Release keep in step with the background colours.
 */
#include "libraryui/SongUI.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutName.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "libraryui/CoverLoader.h"

using namespace library;

namespace libraryui {

engine::Handle<SongUI> SongUI::_clickSongUI;

namespace {
bool Missing(const std::optional<std::string>& text) {
    return !text || text->empty();
}

// What an entry shows for a cover file that cannot be shown: one blank picture for them all.
std::shared_ptr<engine::Texture> BlankCover() {
    static std::shared_ptr<engine::Texture> blank =
        std::make_shared<engine::Texture>(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 0), "BlankCover");
    return blank;
}
}  // namespace

void SongUI::SetCoverFile(std::string path) {
    // Must come first: it outdates a load still under way for the old file and clears the held
    // flag, without which the next RequestCover would return early and never load the new file.
    ReleaseCover();
    _coverFile = std::move(path);
}

void SongUI::RequestCover() {
    // A failed load leaves the entry held too, so a missing file is not tried again until the
    // cover is released.
    if (_coverHeld || _coverFile.empty() || !_coverImg) return;
    _coverHeld = true;
    // Kept from the first request on, before a loaded cover can replace it, so that ReleaseCover
    // has a picture to go back to.
    if (!_placeholder) _placeholder = _coverImg->texture;
    // The entry may be destroyed while the load runs, so the callback holds a handle and looks the
    // entry up again instead of keeping a bare pointer.
    engine::Handle<SongUI> self(this);
    std::uint32_t token = ++_coverToken;
    CoverLoader::Load(_coverFile, [self, token](std::shared_ptr<engine::Texture> texture) {
        SongUI* song = self.get();
        if (!song || song->_coverToken != token || !song->_coverImg) return;
        song->_coverImg->texture = texture ? std::move(texture) : BlankCover();
    });
}

void SongUI::ReleaseCover() {
    if (!_coverHeld) return;
    _coverHeld = false;
    // Outdates the token a running load carries, so its picture cannot land over the restored one.
    ++_coverToken;
    if (_coverImg && _placeholder) _coverImg->texture = _placeholder;
}

std::string SongUI::Name() const {
    return _nameText ? _nameText->text : std::string();
}

std::string SongUI::Album() const {
    return _albumText ? _albumText->text : std::string();
}

void SongUI::Awake() {
    _image = GetComponent<engine::Image>();
    if (_image) _defaultColor = _image->color;
}

void SongUI::Setup(const std::optional<std::string>& path, const std::optional<std::string>& songName,
                   const std::optional<std::string>& album, std::shared_ptr<engine::Texture> cover) {
    if (Missing(path)) engine::Log::Error("Missing argument (path): Path of the song cannot be null or empty.");
    if (Missing(songName)) engine::Log::Error("Missing argument (songName): Name of the song cannot be null or empty.");
    _path = path.value_or(std::string());
    if (_nameText) _nameText->text = songName.value_or(std::string());
    if (_albumText) _albumText->text = album.value_or(std::string());
    if (cover && _coverImg) _coverImg->texture = std::move(cover);
}

std::string SongUI::DetailLine(const Metadata& song) {
    const bool artist = !Missing(song.Artist);
    const bool album = !Missing(song.Album);
    if (artist && album) return *song.Artist + " · " + *song.Album;
    if (artist) return *song.Artist;
    if (album) return *song.Album;
    return {};
}

void SongUI::ShowSong(const Metadata& song) {
    std::optional<std::string> title;
    if (!Missing(song.SongName)) title = ShownTitle(song);
    // Setup writes the detail line that PlaceLines then tests for emptiness, so it has to run
    // before it. A record without a title passes none on, which Setup logs as an error.
    Setup(song.SongPath, title, DetailLine(song), nullptr);
    _fullTitle = title.value_or(std::string());
    _tickerOffset = 0;
    _tickerClock = 0.0f;
    PlaceLines();
}

void SongUI::TickTitle(float seconds) {
    if (!_nameText || _fullTitle.empty()) return;
    auto* rt = _nameText->GetComponent<engine::RectTransform>();
    const float width = rt ? rt->rect().size.x : 0.0f;
    const float size = static_cast<float>(std::max(_nameText->fontSize, 0));
    const engine::FontMetrics& font = engine::Fonts::metrics();
    // A title that fits, or a line without a width yet, never moves, and its clock does not run.
    if (width <= 0.0f || font.Measure(_fullTitle, size).x <= width) return;
    if (!GetComponent<engine::LayoutName>()) gameObject()->AddComponent<engine::LayoutName>()->name = _fullTitle;
    _tickerClock += seconds;
    const bool endShown = font.Measure(std::string_view(_fullTitle).substr(_tickerOffset), size).x <= width;
    // With offsets 0, 1, 2 and the end showing at 2, a plain-letter title waits TickerPause at 0,
    // TickerStep at 1 and TickerPause at 2, then returns to 0.
    if (_tickerOffset == 0 || endShown) {
        // Resting at either end.
        if (_tickerClock < TickerPause) return;
        _tickerClock = 0.0f;
        if (endShown)
            _tickerOffset = 0;
        else
            engine::utf8::Next(_fullTitle, _tickerOffset);
    } else if (_tickerClock >= TickerStep) {
        _tickerClock = 0.0f;
        // Steps by a whole UTF-8 character, because the offset counts bytes and substr could
        // otherwise cut a letter in half.
        engine::utf8::Next(_fullTitle, _tickerOffset);
    }
    _nameText->text = _fullTitle.substr(_tickerOffset);
}

void SongUI::StopTicker() {
    _tickerOffset = 0;
    _tickerClock = 0.0f;
    if (_nameText && !_fullTitle.empty() && _nameText->text != _fullTitle) _nameText->text = _fullTitle;
}

void SongUI::ShowBest(int best) {
    if (!_bestText) return;
    std::string text = best > 0 ? "Best " + std::to_string(best) : std::string();
    if (_bestText->text != text) _bestText->text = std::move(text);
}

void SongUI::PlaceLines() {
    auto* rt = _nameText ? _nameText->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt || !_albumText) return;
    // The template's placement is read once, before the first change, since later calls may find
    // the title already centred.
    if (!_linesKnown) {
        _linesKnown = true;
        _titlePivot = rt->pivot();
        _titlePosition = rt->anchoredPosition();
        _titleAlignment = static_cast<int>(_nameText->alignment);
    }
    const bool centre = _albumText->text.empty();
    if (centre == _titleCentred) return;
    _titleCentred = centre;
    if (centre) {
        rt->SetPivot({_titlePivot.x, 0.5f});
        rt->SetAnchoredPosition({_titlePosition.x, 0.0f});
        _nameText->alignment = engine::TextAnchor::MiddleLeft;
    } else {
        rt->SetPivot(_titlePivot);
        rt->SetAnchoredPosition(_titlePosition);
        _nameText->alignment = static_cast<engine::TextAnchor>(_titleAlignment);
    }
}

void SongUI::Click() {
    // Releasing comes before colouring: when this entry already holds the highlight, the other
    // order would leave it in its default colour with the handle empty.
    if (SongUI* current = _clickSongUI.get()) current->Release();
    if (_image) _image->color = _selectedColor;
    _clickSongUI = this;
}

void SongUI::Release() {
    StopTicker();
    if (_image) _image->color = _defaultColor;
    // Only the holder clears the handle, so releasing some other entry does not lose track of the
    // highlighted one.
    if (_clickSongUI.get() == this) _clickSongUI.reset();
}

void SongUI::OnPointerClick() {
    if (_onClicked) _onClicked(this);
}

}  // namespace libraryui
