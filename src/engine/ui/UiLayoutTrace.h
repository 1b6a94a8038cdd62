#pragma once
#include <array>
#include <string>
#include <vector>

namespace engine {

/// The layout as a player can tap it, for the trace and for tests: the screen's size and every
/// visible element that can be tapped, with its rectangle.
///
/// An element is a button (the object a tap on its graphic reaches: see UiTargets) that is
/// interactable under canvas groups that block raycasts and are not fully transparent, or an
/// element named by a LayoutName (the banner). It is listed when a tap at the centre of its
/// visible part reaches it, looking through named elements that are not buttons (so a button
/// under the banner is still listed, and tests can see the overlap, while one under a panel's
/// cover is not). Its name is its LayoutName, else the first non-empty text inside it, else
/// its object's name.
namespace UiLayoutTrace {
struct Element {
    std::string name;
    /// X, Y, width, height in drawable pixels, origin top-left, clipped to the part that can be
    /// tapped (inside its masks and the screen).
    std::array<int, 4> rect{};
    bool operator==(const Element&) const = default;
};
struct Layout {
    int width = 0;
    int height = 0;
    /// In drawing order, bottom-most first.
    std::vector<Element> elements;
    bool operator==(const Layout&) const = default;
};

/// The layout of this frame.
Layout Current();
/// Writes a `ui` `layout` trace record when the layout differs from the last one written, and
/// a `ui` `focus` record (the focused control's name, as the layout names it; "" for none)
/// when the focus is shown and differs from the last one written (run at the end of every
/// frame while the trace is on).
void RecordIfChanged();
}  // namespace UiLayoutTrace

}  // namespace engine
