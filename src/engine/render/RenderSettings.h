#pragma once
#include <glm/glm.hpp>

namespace engine {

/// Scene-wide lighting and fog settings read by the renderer every frame.
///
/// Fog blends lit surfaces linearly towards the fog colour between the start and end distances
/// from the camera; unlit shaders ignore it. Clearing the world restores the defaults.
class RenderSettings {
public:
    /// Light added to every lit surface regardless of its direction.
    static glm::vec3 ambientLight();
    static void SetAmbientLight(const glm::vec3& color);

    static bool fog();
    static void SetFog(bool enabled);
    static glm::vec3 fogColor();
    static void SetFogColor(const glm::vec3& color);
    static float fogStartDistance();
    static float fogEndDistance();
    /// Sets the fog distances; an end at or before the start switches the fog off.
    static void SetFogDistances(float start, float end);

    /// Back to the defaults: ambient 0.45 grey, no fog.
    static void Reset();
};

}  // namespace engine
