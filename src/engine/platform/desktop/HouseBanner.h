#pragma once
#include <string>

#include "engine/AdsSdk.h"

namespace engine {
class GameObject;
}

namespace engine::desktop {

/// The game's own banner, shown where no ads network is reachable.
namespace HouseBanner {
/// The line the banner shows.
inline constexpr const char* kMessage = "Kestrune \xE2\x80\x94 run to your own music";
/// Width of the banner canvas's reference in units: the banner's units are density-independent
/// pixels of a phone 320 units wide, scaled like the game's UI (its 1080 × 1920 reference
/// fitted into the window whatever its shape), so it keeps its size beside the game's screens:
/// as wide as their reference column, at the bottom centre.
inline constexpr float kReferenceWidth = 320.0f;
/// Sorting order of the banner's canvas: above every canvas of the game.
inline constexpr int kSortingOrder = 30000;

/// Builds the banner of one view, inactive and surviving scene loads (the view is the SDK's, not
/// the scene's): a canvas of its own with a rectangle of the given size anchored at the
/// position, a dark panel with an accent line and the message.
GameObject* Build(int viewId, AdSize size, AdPosition position);
}  // namespace HouseBanner

}  // namespace engine::desktop
