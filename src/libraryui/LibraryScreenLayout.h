#pragma once
#include <memory>
#include <string>

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
class Texture;
class Transform;
}  // namespace engine
namespace libraryui {

class LibraryScreenShape;
class LoadingPanelUI;
class PlayBtnUI;
class SelectMusicUIManager;
class SongSearchField;

/// The song selection screen as the "MusicLibrary" scene shows it: in a portrait or squarish
/// window a column at least 1080 units across (the canvas fits a 1080 × 1920 reference into the
/// window, and the column grows up to MaxColumnWidth, centred); in a wide window the list beside
/// a panel of the selected song, at a scale of its own (LibraryScreenShape). A header with the title,
/// the library's status, the Settings and Rescan controls, the search field and the order
/// control, the
/// scrolling song list, the Play bar, a free strip at the bottom for a 320 × 50 banner (scaled
/// like a 320-wide screen), and the loading panel over everything.
struct LibraryScreen {
    engine::GameObject* canvas = nullptr;
    SelectMusicUIManager* screen = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::Transform* list = nullptr;
    PlayBtnUI* play = nullptr;
    LoadingPanelUI* loadingPanel = nullptr;
    engine::Text* loadingText = nullptr;
    engine::Text* status = nullptr;
    engine::GameObject* rescan = nullptr;
    engine::GameObject* settings = nullptr;
    SongSearchField* search = nullptr;
    engine::GameObject* sort = nullptr;
    engine::GameObject* entryTemplate = nullptr;
    /// The header panel (title, status and its row of controls at the right).
    engine::Transform* header = nullptr;
    /// The scrolling list's viewport, whose top follows the header's height.
    engine::RectTransform* listView = nullptr;
    /// Where the next header control goes: its right edge, in units from the header's right edge.
    float nextHeaderControl = 0.0f;
    /// The Play bar (portrait), the selected song's panel and its Play slot (wide windows), and
    /// the layout by the window's shape.
    engine::RectTransform* playBar = nullptr;
    engine::RectTransform* detail = nullptr;
    engine::RectTransform* detailPlaySlot = nullptr;
    LibraryScreenShape* shape = nullptr;
};

namespace LibraryScreenLayout {
/// Canvas units across the reference screen (the canvas fits 1080 × 1920 into any window).
constexpr float Width = 1080.0f;
/// Widest the screen's column grows in a wide window.
constexpr float MaxColumnWidth = 1.5f * Width;
/// Height of the strip kept free for the banner: 50 of 320 units across.
constexpr float BannerHeight = 50.0f * Width / 320.0f;
/// Height of one entry and the space between entries.
constexpr float EntryHeight = 168.0f;
constexpr float EntrySpacing = 12.0f;

/// Builds the screen in the current scene.
LibraryScreen Build();
/// Adds a button to the header's row of controls, left of the ones already there (Rescan, then
/// Settings), vertically centred in the header's top row; returns its object (its Button's
/// onClick is the caller's to bind).
engine::GameObject* AddHeaderButton(LibraryScreen& screen, const std::string& name, const std::string& caption,
                                    float width = 250.0f);
/// Gives the header another height (room for a second row of controls, say); the list's top
/// follows it. The title row keeps its place at the header's top.
void SetHeaderHeight(LibraryScreen& screen, float height);
/// The inactive entry template the list copies: background, cover (with the placeholder),
/// name and album.
engine::GameObject* BuildEntryTemplate();
/// The picture an entry shows for a song without a cover: a stylised record.
std::shared_ptr<engine::Texture> PlaceholderCover();
}  // namespace LibraryScreenLayout

}  // namespace libraryui
