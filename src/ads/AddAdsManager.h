#pragma once

namespace engine {
class GameObject;
}

namespace ads {

/// Adds an object carrying an AdsManager to the scene being built: one call per scene that
/// shows the bottom banner.
engine::GameObject* AddAdsManager();

}  // namespace ads
