#pragma once

namespace engine {
class GameObject;
}

/// Adds an object carrying an AdsManager to the scene being built: one call per scene that
/// shows the bottom banner.
engine::GameObject* AddAdsManager();
