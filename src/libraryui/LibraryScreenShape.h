#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine
namespace libraryui {

class SongListLayout;

/// How the song list uses a window of a given shape. A portrait or squarish window fits the
/// 1080 × 1920 reference (the screen is a column over the ground colour, with the Play bar at
/// its foot). A wide window (at least WideAspect times as wide as high) shows the list beside a
/// panel for the selected song, with its own scale: text grows with the window's height, never
/// below ReadableScale (pixels per canvas unit: an entry's title is 44 units) and never above
/// LargestScale, and a window 1080 pixels high shows at least ten rows.
struct ScreenShape {
    static constexpr float WideAspect = 1.25f;
    /// Canvas units a wide window's height spans at the most (2400: ten rows and more at 1080).
    static constexpr float WideUnitsHigh = 2400.0f;
    static constexpr float ReadableScale = 0.42f;
    static constexpr float LargestScale = 1.2f;

    bool wide = false;
    /// Pixels per canvas unit.
    float scale = 1.0f;
    /// The canvas's reference size that gives that scale.
    glm::vec2 reference{1080.0f, 1920.0f};
    /// Height of the strip kept free at the bottom for the banner, in canvas units (the banner is
    /// 50 units of a 320-wide phone screen fitted into the window).
    float bannerUnits = 0.0f;

    static ScreenShape For(int width, int height);
};

/// Lays the song list out for the window's shape whenever the shape changes (see ScreenShape):
/// the canvas's scale, the column's width, the list's room, the Play bar or the panel of the
/// selected song, and where the Play button sits.
class LibraryScreenShape : public engine::Component {
public:
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* column = nullptr;
    engine::RectTransform* header = nullptr;
    engine::RectTransform* listView = nullptr;
    engine::RectTransform* playBar = nullptr;
    engine::RectTransform* playButton = nullptr;
    /// The panel of the selected song (wide windows only).
    engine::RectTransform* detail = nullptr;
    engine::RectTransform* detailPlaySlot = nullptr;
    /// The list's layout and scrolling, whose rows are shorter in a wide window (its lines keep
    /// their size: more rows fit).
    SongListLayout* listLayout = nullptr;
    engine::ScrollRect* scroll = nullptr;
    float rowHeight = 168.0f;
    float wideRowHeight = 150.0f;
    float rowSpacing = 12.0f;
    float headerHeight = 240.0f;
    float playBarHeight = 230.0f;
    /// The widest the column grows: in a portrait fit and in a wide window.
    float columnWidth = 1620.0f;
    float wideColumnWidth = 3800.0f;
    /// The panel's share of a wide column, within its bounds in canvas units.
    float detailShare = 0.36f;
    float detailMin = 760.0f;
    float detailMax = 1300.0f;

    /// The shape laid out now.
    const ScreenShape& shape() const { return _shape; }
    /// Lays out for the window now (also when the shape has not changed: `force`).
    void Apply(bool force = false);
    void Update() override { Apply(); }

private:
    ScreenShape _shape;
    bool _applied = false;
    glm::ivec2 _screen{0, 0};
    float _headerApplied = -1.0f;
};

}  // namespace libraryui
