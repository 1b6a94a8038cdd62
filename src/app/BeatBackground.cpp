#include "app/BeatBackground.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace app {
namespace {
using namespace engine;

// The glows' colour; each image's alpha is what the pulses animate.
constexpr glm::vec3 kGlow{1.0f, 0.6f, 0.36f};
// Far down the tube but short of the fog's end, which hides whatever lies behind the plane.
constexpr float kPlaneDistance = 90.0f;
constexpr int kTexels = 128;

// A white texture whose alpha is shape(x, y), x and y from -1 to 1 across it.
std::shared_ptr<Texture> GlowTexture(const std::string& name, const std::function<float(float, float)>& shape) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kTexels * kTexels * 4), 255);
    for (int y = 0; y < kTexels; ++y)
        for (int x = 0; x < kTexels; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / kTexels * 2.0f - 1.0f;
            float v = (static_cast<float>(y) + 0.5f) / kTexels * 2.0f - 1.0f;
            float a = std::clamp(shape(u, v), 0.0f, 1.0f);
            px[static_cast<std::size_t>((y * kTexels + x) * 4 + 3)] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    auto texture = std::make_shared<Texture>(kTexels, kTexels, std::move(px), name);
    texture->wrapMode = TextureWrapMode::Clamp;
    return texture;
}

float Smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Light along the edges, fading out over the outer quarter.
float Frame(float u, float v) {
    float edge = 1.0f - std::max(std::abs(u), std::abs(v));
    return 0.8f * std::pow(1.0f - Smooth(0.0f, 0.45f, edge), 2.0f);
}

// A soft ring at three quarters of the radius.
float Ring(float u, float v) {
    float r = std::sqrt(u * u + v * v);
    float d = (r - 0.72f) / 0.16f;
    return 0.7f * std::exp(-d * d) * (1.0f - Smooth(0.92f, 1.0f, r));
}

// A disc brightest in the middle, gone at the edge.
float Disc(float u, float v) {
    float r = std::sqrt(u * u + v * v);
    return 0.75f * std::exp(-3.0f * r * r) * (1.0f - Smooth(0.7f, 1.0f, r));
}

Image* GlowImage(GameObject* root, const char* name, std::shared_ptr<Texture> texture, bool fullScreen, float width) {
    auto* go = GameObject::Create(name, root->transform());
    auto* rect = go->AddComponent<RectTransform>();
    if (fullScreen) {
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
    } else {
        rect->SetSizeDelta({width, width});
    }
    auto* image = go->AddComponent<Image>();
    image->texture = std::move(texture);
    image->color = glm::vec4(kGlow, 0.0f);
    // Light, not a surface: touches go through to the game.
    image->raycastTarget = false;
    return image;
}
}  // namespace

BeatImages BuildBeatBackground(GameObject* root) {
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    canvas->planeDistance = kPlaneDistance;
    const float width = canvas->referenceResolution.x;
    BeatImages images;
    images.border = GlowImage(root, "ImageBorder", GlowTexture("Beat frame", Frame), true, width);
    images.mid = GlowImage(root, "ImageMid", GlowTexture("Beat ring", Ring), false, 1.15f * width);
    images.center = GlowImage(root, "ImageCenter", GlowTexture("Beat disc", Disc), false, 0.8f * width);
    return images;
}

}  // namespace app
