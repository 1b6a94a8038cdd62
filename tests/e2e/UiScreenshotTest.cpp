#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "E2E.h"
#include "TempDir.h"
#include "TestWorld.h"
#include "Windowed.h"
#include "engine/GameObject.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

// The canvas drawn by the real GL backend: the test runs itself again on a virtual X server
// with Mesa's software GL, where it opens a window, draws a small UI scene and checks the
// screenshot for its colours.
namespace {
constexpr const char* kInsideVariable = "KESTRUNE_UI_SHOT_INSIDE";

struct UiShot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Pixel at fractions of the width and height from the top-left.
    glm::ivec3 At(float fx, float fy) const {
        int x = std::clamp(static_cast<int>(fx * static_cast<float>(width)), 0, width - 1);
        int y = std::clamp(static_cast<int>(fy * static_cast<float>(height)), 0, height - 1);
        const std::uint8_t* p =
            &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
};

void ExpectNear(glm::ivec3 got, glm::ivec3 want, const char* what) {
    EXPECT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 24)
        << what << ": got " << got.r << "," << got.g << "," << got.b;
}

RectTransform* Box(Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax) {
    auto* rt = GameObject::Create("box", parent)->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetSizeDelta(glm::vec2(0.0f));
    return rt;
}

Image* Fill(RectTransform* rt, glm::vec4 color) {
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
}

// Runs one test of this program again on a virtual X server, where kInsideVariable is set.
void RunInsideXvfb(const std::string& test) {
    RunTestInsideXvfb(test, kInsideVariable, "1280x720x24", 500);
}

// A window of 320 × 480 without vsync or pacing, taking one screenshot at the first frame.
std::unique_ptr<sdl::SdlPlatform> SmallWindow(const std::string& screenshot) {
    std::string error;
    const sdl::SdlPlatform::Config config = UnpacedWindow(320, 480);
    auto platform = sdl::SdlPlatform::Create(config, error);
    EXPECT_NE(platform, nullptr) << error;
    if (platform) platform->AddScreenshot(0.0, screenshot);
    return platform;
}

UiShot Read(const std::string& path) {
    std::string why;
    auto image = DecodeImage(ReadText(path), why);
    EXPECT_TRUE(image) << why;
    if (!image) return {};
    return UiShot{image->width, image->height, std::move(image->rgba)};
}

class UiScreenshot : public TestWorld {
protected:
    // Runs a frame, shows it, and reads back the screenshot it took.
    UiShot DrawFrame(sdl::SdlPlatform& platform, const std::string& path) {
        Step();
        platform.Present();
        return Read(path);
    }
};
}  // namespace

TEST_F(UiScreenshot, CanvasImagesFillsGroupsAndTextAppear) {
    if (!std::getenv(kInsideVariable)) return RunInsideXvfb("UiScreenshot.CanvasImagesFillsGroupsAndTextAppear");

    TempDir dir;
    std::string path = dir / "ui.png";
    auto platform = SmallWindow(path);
    ASSERT_NE(platform, nullptr);

    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>()->referenceResolution = {320.0f, 480.0f};
    Transform* root = canvasObject->transform();
    // Top half: green left, a half-transparent white group over black on the right.
    Fill(Box(root, {0.0f, 0.5f}, {0.5f, 1.0f}), {0.0f, 1.0f, 0.0f, 1.0f});
    auto* faded = Box(root, {0.5f, 0.5f}, {1.0f, 1.0f});
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Fill(Box(faded->transform(), {0, 0}, {1, 1}), {1.0f, 1.0f, 1.0f, 1.0f});
    // Lower left quarter: a blue radial fill of one half, so only its right side shows.
    auto* radial = Fill(Box(root, {0.0f, 0.0f}, {0.5f, 0.5f}), {0.0f, 0.0f, 1.0f, 1.0f});
    radial->type = ImageType::Filled;
    radial->fillMethod = FillMethod::Radial360;
    radial->SetFillAmount(0.5f);
    // Lower right quarter: white text on red.
    auto* label = Box(root, {0.5f, 0.0f}, {1.0f, 0.5f});
    Fill(label, {1.0f, 0.0f, 0.0f, 1.0f});
    auto* text = Box(label->transform(), {0, 0}, {1, 1})->gameObject()->AddComponent<Text>();
    text->text = "HH";
    text->fontSize = 120;
    text->alignment = TextAnchor::MiddleCenter;

    UiShot shot = DrawFrame(*platform, path);
    ASSERT_GT(shot.width, 0);
    ExpectNear(shot.At(0.25f, 0.25f), {0, 255, 0}, "green image");
    ExpectNear(shot.At(0.75f, 0.25f), {128, 128, 128}, "white at half alpha");
    ExpectNear(shot.At(0.40f, 0.75f), {0, 0, 255}, "filled half of the radial image");
    ExpectNear(shot.At(0.10f, 0.75f), {0, 0, 0}, "empty half of the radial image");
    ExpectNear(shot.At(0.97f, 0.97f), {255, 0, 0}, "red behind the text");
    // The text: white strokes over the red in the middle of its quarter, none near its corners.
    int white = 0;
    for (float fx = 0.55f; fx < 0.95f; fx += 0.01f)
        for (float fy = 0.6f; fy < 0.9f; fy += 0.01f)
            if (glm::ivec3 p = shot.At(fx, fy); p.g > 200 && p.b > 200) ++white;
    EXPECT_GT(white, 40);
    EXPECT_LT(white, 1000);
}

// A camera canvas lies on its plane among the scene: a box nearer than the plane covers it, it
// covers a wall farther away, and an overlay canvas goes over everything.
TEST_F(UiScreenshot, CameraCanvasLiesBehindNearerObjectsAndOverFartherOnes) {
    if (!std::getenv(kInsideVariable))
        return RunInsideXvfb("UiScreenshot.CameraCanvasLiesBehindNearerObjectsAndOverFartherOnes");

    TempDir dir;
    std::string path = dir / "plane.png";
    auto platform = SmallWindow(path);
    ASSERT_NE(platform, nullptr);
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>()->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    // A red box filling the left part of the view 10 units ahead, a blue wall 300 units ahead.
    auto solid = [](const char* name, glm::vec3 position, glm::vec3 scale, glm::vec4 color) {
        auto* go = GameObject::Create(name);
        go->transform()->SetLocalPosition(position);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<MeshFilter>()->mesh = Meshes::Box();
        Material* m = Materials::Get(std::string("PlaneCheck/") + name, "Unlit");
        m->SetColor(color);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    };
    solid("near", {-4.0f, 0.0f, 10.0f}, {6.0f, 30.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
    solid("far", {0.0f, 0.0f, 300.0f}, {2000.0f, 2000.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f});

    auto* behindObject = GameObject::Create("Behind");
    auto* behind = behindObject->AddComponent<Canvas>();
    behind->referenceResolution = {320.0f, 480.0f};
    behind->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    behind->planeDistance = 100.0f;
    Fill(Box(behindObject->transform(), {0, 0}, {1, 1}), {0.0f, 1.0f, 0.0f, 1.0f});
    auto* overObject = GameObject::Create("Over");
    overObject->AddComponent<Canvas>()->referenceResolution = {320.0f, 480.0f};
    Fill(Box(overObject->transform(), {0.0f, 0.0f}, {0.2f, 0.1f}), {1.0f, 1.0f, 1.0f, 1.0f});

    UiShot shot = DrawFrame(*platform, path);
    ASSERT_GT(shot.width, 0);
    ExpectNear(shot.At(0.15f, 0.5f), {255, 0, 0}, "the near box in front of the plane");
    ExpectNear(shot.At(0.8f, 0.5f), {0, 255, 0}, "the plane in front of the far wall");
    ExpectNear(shot.At(0.05f, 0.97f), {255, 255, 255}, "the overlay over the near box");
}
