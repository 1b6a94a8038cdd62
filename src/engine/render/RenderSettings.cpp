/*
 * Holds the lighting and fog values in one static object that the getters and setters reach
 * through S(). The first access also hooks Reset to the clearing of the world, so no set-up call
 * is needed.
 */
#include "engine/render/RenderSettings.h"

#include "engine/World.h"

namespace engine {
namespace {
struct Settings {
    glm::vec3 ambient{0.45f};
    bool fog = false;
    glm::vec3 fogColor{1.0f};
    float fogStart = 0.0f;
    float fogEnd = 300.0f;
};
Settings& S() {
    static Settings settings;
    static bool hooked = [] {
        World::Get().AddClearHook([] { RenderSettings::Reset(); });
        return true;
    }();
    (void)hooked;
    return settings;
}
}  // namespace

glm::vec3 RenderSettings::ambientLight() {
    return S().ambient;
}
void RenderSettings::SetAmbientLight(const glm::vec3& color) {
    S().ambient = color;
}
bool RenderSettings::fog() {
    // Enabled fog still reads as off while its range is empty, for example start 300 with the
    // default end of 300. The stored flag is untouched, so widening the range brings the fog back.
    return S().fog && S().fogEnd > S().fogStart;
}
void RenderSettings::SetFog(bool enabled) {
    S().fog = enabled;
}
glm::vec3 RenderSettings::fogColor() {
    return S().fogColor;
}
void RenderSettings::SetFogColor(const glm::vec3& color) {
    S().fogColor = color;
}
float RenderSettings::fogStartDistance() {
    return S().fogStart;
}
float RenderSettings::fogEndDistance() {
    return S().fogEnd;
}

void RenderSettings::SetFogDistances(float start, float end) {
    S().fogStart = start;
    S().fogEnd = end;
}

void RenderSettings::Reset() {
    S() = Settings{};
}

}  // namespace engine
