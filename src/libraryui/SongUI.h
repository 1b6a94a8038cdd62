#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/PointerHandler.h"
#include "library/Metadata.h"

namespace engine {
class Image;
class Text;
class Texture;
}  // namespace engine

namespace libraryui {

/// One entry of the song list: its cover, its title (the title tag, else the file name without
/// its extension), the artist and album below it where known, the song's best score at the
/// right, and the highlight of the selected song.
///
/// A tap is reported to the list through the callback the list gave the entry (the list then
/// selects the song); the highlight comes back through the library's selection notification,
/// never from the tap itself.
class SongUI : public engine::Component, public engine::PointerHandler {
public:
    /// The entry's own background image (found on the entry when it wakes).
    engine::Image* _image = nullptr;
    /// Background colour of the entry when it woke.
    glm::vec4 _defaultColor{1.0f};
    /// Background colour of the highlighted entry (set up with the template).
    glm::vec4 _selectedColor{1.0f};
    /// Shows the cover texture (set up with the template, which gives its placeholder).
    engine::Image* _coverImg = nullptr;
    /// The song's title and the line below it: the artist and the album (set up with the
    /// template).
    engine::Text* _nameText = nullptr;
    engine::Text* _albumText = nullptr;
    /// The song's best score ("" while it has none); optional.
    engine::Text* _bestText = nullptr;
    /// Called with this entry on a tap: set by the list that shows the entry.
    std::function<void(SongUI*)> _onClicked;
    /// The entry highlighted now, if it still exists.
    static engine::Handle<SongUI> _clickSongUI;

    /// The song path the entry stands for (set by Setup only).
    const std::string& Path() const { return _path; }
    /// What the name and album texts show now.
    std::string Name() const;
    std::string Album() const;

    /// Fills the entry. A missing path or name is logged as an error and the entry is still
    /// filled; an absent album shows an empty line; without a cover the template's image stays.
    void Setup(const std::optional<std::string>& path, const std::optional<std::string>& songName,
               const std::optional<std::string>& album, std::shared_ptr<engine::Texture> cover);
    /// Fills the entry from a record: Setup with the song's title and the line of its artist and
    /// album, then places the title on the middle line when that line is empty.
    void ShowSong(const library::Metadata& song);
    /// Shows the song's best score (0: none).
    void ShowBest(int best);
    /// The line under the title: "Artist · Album", either alone, or "".
    static std::string DetailLine(const library::Metadata& song);
    /// The cover file the entry shows while it is near the screen ("" for none); the template's
    /// picture shows meanwhile.
    void SetCoverFile(std::string path);
    const std::string& coverFile() const { return _coverFile; }
    /// Whether the cover is loaded or loading.
    bool coverHeld() const { return _coverHeld; }
    /// Starts loading the cover file unless it is held already (or there is none). A file that
    /// is missing or no image shows a blank 64 × 64 picture.
    void RequestCover();
    /// Shows the template's picture again and lets the cover's pixels go (a load under way is
    /// dropped when it lands).
    void ReleaseCover();

    /// Moves a title too long for its line along it while the entry is highlighted: it rests
    /// TickerPause seconds, then drops a character from its start every TickerStep seconds until
    /// its end shows, rests again and starts over. The layout trace keeps naming the entry by its
    /// whole title meanwhile.
    void TickTitle(float seconds);
    static constexpr float TickerStep = 0.18f;
    static constexpr float TickerPause = 1.5f;
    /// The whole title, whatever part of it the line shows now.
    const std::string& title() const { return _fullTitle; }

    /// Highlights this entry, releasing the one highlighted before (this one included).
    void Click();
    /// Takes the highlight off this entry.
    void Release();

    void Awake() override;
    void OnPointerClick() override;

private:
    // Puts the title above the detail line, or on the middle line when that is empty.
    void PlaceLines();
    // Shows the whole title again.
    void StopTicker();

    std::string _path;
    std::string _coverFile;
    std::string _fullTitle;
    size_t _tickerOffset = 0;
    float _tickerClock = 0.0f;
    // The title's placement above the detail line (as the template gives it), and whether it is
    // on the middle line now.
    bool _linesKnown = false;
    bool _titleCentred = false;
    glm::vec2 _titlePivot{0.0f};
    glm::vec2 _titlePosition{0.0f};
    int _titleAlignment = 0;
    bool _coverHeld = false;
    // Tells a landing load whether it is still wanted.
    std::uint32_t _coverToken = 0;
    // What the cover image showed before any cover: the template's picture.
    std::shared_ptr<engine::Texture> _placeholder;
};

}  // namespace libraryui
