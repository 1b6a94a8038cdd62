/*
 * Turns the window's pixel size into a canvas scale and one of two arrangements, then moves the
 * screen's rectangles to match. The per-frame update calls Apply, which returns early until the
 * window size or header height changes; otherwise it gets a new shape from For and places
 * everything in that shape's canvas units. Rectangles left null are skipped.
 */
#include "libraryui/LibraryScreenShape.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "libraryui/SongListLayout.h"

namespace libraryui {

ScreenShape ScreenShape::For(int width, int height) {
    ScreenShape out;
    // A zero or negative size counts as one pixel, so the divisions below never meet zero.
    const float w = static_cast<float>(std::max(width, 1));
    const float h = static_cast<float>(std::max(height, 1));
    // The banner fits a 320 × 568.9 phone screen into the window, as the banner's canvas does.
    const float bannerPixels = 50.0f * std::min(w / 320.0f, h * 1080.0f / (320.0f * 1920.0f));
    out.wide = w >= WideAspect * h;
    if (out.wide) {
        // At 1920 × 1080, 1080 / 2400 gives 0.45, within the bounds, and a reference of about 4267
        // × 2400, which keeps the window's proportions.
        out.scale = std::clamp(h / WideUnitsHigh, ReadableScale, LargestScale);
        out.reference = glm::vec2(w, h) / out.scale;
    } else {
        out.scale = std::min(w / 1080.0f, h / 1920.0f);
        out.reference = {1080.0f, 1920.0f};
    }
    out.bannerUnits = bannerPixels / out.scale;
    return out;
}

namespace {
void Place(engine::RectTransform* rt, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 size,
           glm::vec2 position) {
    if (!rt) return;
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
}
}  // namespace

void LibraryScreenShape::Apply(bool force) {
    const glm::ivec2 screen{engine::Screen::width(), engine::Screen::height()};
    // Only the window size and header height are compared: a change to another setting, such as a
    // row height, needs `force`.
    if (!force && _applied && screen == _screen && _headerApplied == headerHeight) return;
    _applied = true;
    _screen = screen;
    _headerApplied = headerHeight;
    _shape = ScreenShape::For(screen.x, screen.y);
    if (canvas) canvas->referenceResolution = _shape.reference;
    const float banner = _shape.bannerUnits;
    const float row = _shape.wide ? wideRowHeight : rowHeight;
    if (listLayout) listLayout->SetRowHeight(row);
    if (scroll) {
        scroll->scrollSensitivity = row;
        scroll->keyStep = row + rowSpacing;
    }
    if (column) column->SetMaxSize({_shape.wide ? wideColumnWidth : columnWidth, 0.0f});
    if (header) header->SetSizeDelta({0.0f, headerHeight});
    if (!_shape.wide) {
        // The list between the header and the Play bar, the bar above the banner's strip.
        const float bottom = banner + playBarHeight;
        // With anchors stretched, a negative size is an inset. For a banner of 168.75, bottom is
        // 398.75: the list is 638.75 shorter than its parent and its centre rises 79.375, leaving
        // 240 above and 398.75 below.
        Place(listView, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -(headerHeight + bottom)},
              {0, (bottom - headerHeight) * 0.5f});
        if (playBar) {
            playBar->gameObject()->SetActive(true);
            Place(playBar, {0, 0}, {1, 0}, {0.5f, 0}, {0, playBarHeight}, {0, banner});
        }
        if (detail) detail->gameObject()->SetActive(false);
        // Placed only when its parent changes, so a button already under the bar keeps its
        // rectangle, even with `force`.
        if (playButton && playBar && playButton->transform()->parent() != playBar->transform()) {
            playButton->transform()->SetParent(playBar->transform(), false);
            Place(playButton, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {620, 140}, {0, 0});
        }
        return;
    }
    // A wide window: the list at the left, the selected song's panel at the right, both between
    // the header and the banner's strip.
    const float columnUnits = std::min(_shape.reference.x, wideColumnWidth);
    // A 3800-unit column asks for 1368 units, which the default upper bound cuts to 1300.
    const float panel = std::clamp(columnUnits * detailShare, detailMin, detailMax);
    // The left pivot holds the list's left edge while its right edge stops `panel` units short.
    Place(listView, {0, 0}, {1, 1}, {0, 0.5f}, {-panel, -(headerHeight + banner)}, {0, (banner - headerHeight) * 0.5f});
    if (playBar) playBar->gameObject()->SetActive(false);
    if (detail) {
        detail->gameObject()->SetActive(true);
        Place(detail, {1, 0}, {1, 1}, {1, 0.5f}, {panel, -(headerHeight + banner)},
              {0, (banner - headerHeight) * 0.5f});
    }
    if (playButton && detailPlaySlot && playButton->transform()->parent() != detailPlaySlot->transform()) {
        playButton->transform()->SetParent(detailPlaySlot->transform(), false);
        Place(playButton, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    }
}

}  // namespace libraryui
