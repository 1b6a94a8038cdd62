#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ContrastProbe.h"
#include "E2E.h"
#include "TempDir.h"
#include "TestWorld.h"
#include "Windowed.h"
#include "base/Utils.h"
#include "engine/GameObject.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/ImageCodec.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "world/TUNNELColor.h"
#include "world/UtilsColor.h"

using namespace engine;

// The run's texts drawn by the real GL backend over the tube's extreme colours, measured in the
// screenshot: the test runs itself again on a virtual X server with Mesa's software GL.
namespace {
constexpr const char* kInsideVariable = "KESTRUNE_READABLE_SHOT_INSIDE";
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The darkest and the lightest colours the colour scheme can draw (saturation 0.4, lightness
// 0.45 at a blue hue, 0.6 at a yellow one), and the darkest as the tube's shaded sides show it.
glm::vec4 Tube(float h, float l, float shade = 1.0f) {
    glm::vec4 c = world::Utils::ToColor(world::TUNNELColor(h, 0.4f, l, 1.0f));
    return {c.r * shade, c.g * shade, c.b * shade, 1.0f};
}

// The run's inks (as the HUD draws them) and the measuring tool's spelling of them.
constexpr glm::vec4 kInk{0.25f, 0.15f, 0.24f, 1.0f};
constexpr glm::vec4 kPopupInk{0.55f, 0.16f, 0.34f, 1.0f};
ContrastProbe::Rgb Bytes(glm::vec4 c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

void RunInsideXvfb(const std::string& test) {
    RunTestInsideXvfb(test, kInsideVariable, "1280x1024x24", 100);
}

class ReadableTextShot : public TestWorld {
protected:
    std::unique_ptr<sdl::SdlPlatform> platform;
    Transform* root = nullptr;

    void Open(const std::string& screenshot) {
        std::string error;
        const sdl::SdlPlatform::Config config = UnpacedWindow(kWidth, kHeight);
        platform = sdl::SdlPlatform::Create(config, error);
        ASSERT_NE(platform, nullptr) << error;
        platform->AddScreenshot(0.0, screenshot);
        auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        // The run's canvas: 320 units across the window.
        canvas->referenceResolution = {320.0f, 568.0f};
        root = canvas->transform();
    }
    RectTransform* Box(glm::vec2 lo, glm::vec2 hi, Transform* parent = nullptr) {
        auto* rt = GameObject::Create("box", parent ? parent : root)->AddComponent<RectTransform>();
        rt->SetAnchorMin(lo);
        rt->SetAnchorMax(hi);
        rt->SetSizeDelta(glm::vec2(0.0f));
        return rt;
    }
    Text* Label(RectTransform* where, const std::string& s, int size, glm::vec4 ink, float halo) {
        auto* text = where->gameObject()->AddComponent<Text>();
        text->text = s;
        text->fontSize = size;
        text->color = ink;
        text->alignment = TextAnchor::MiddleCenter;
        text->outlineColor = {1, 1, 1, 1};
        text->outlineWidth = halo;
        return text;
    }
    Shot Draw(const std::string& path) {
        Step();
        platform->Present();
        std::string why;
        Shot shot = Load(path, why);
        EXPECT_FALSE(shot.rgba.empty()) << why;
        return shot;
    }
    // Contrast figures of a text of colour `ink`, haloed in white, in a box of fractions of the shot.
    static ContrastProbe::Figures Measure(const Shot& s, glm::vec4 lo, glm::vec4 ink) {
        const ContrastProbe::Rgb halo{255, 255, 255};
        ContrastProbe::Box box{static_cast<int>(lo.x * s.width), static_cast<int>(lo.y * s.height),
                               static_cast<int>((lo.z - lo.x) * s.width), static_cast<int>((lo.w - lo.y) * s.height)};
        return ContrastProbe::Measure(s.rgba, s.width, s.height, box, Bytes(ink), &halo);
    }
};
}  // namespace

// Over the darkest tube colour (lit and shaded) and the lightest, the run's haloed texts keep a
// contrast of at least 4.5 : 1 with the pixels right round their glyphs, at the HUD's sizes
// (the speed caption's 10 units up to the score's 46, each with a halo 2 units wide); the same text without its halo
// does not over the dark tube, which shows the measure tells them apart.
TEST_F(ReadableTextShot, HaloedTextsKeepTheirContrastOverTheDarkestAndLightestTubes) {
    if (!std::getenv(kInsideVariable))
        return RunInsideXvfb("ReadableTextShot.HaloedTextsKeepTheirContrastOverTheDarkestAndLightestTubes");
    TempDir dir;
    const std::string path = dir / "texts.png";
    Open(path);
    // Four bands of background, top to bottom: dark, dark in shade, light, and dark again for
    // the text without a halo.
    const glm::vec4 backs[] = {Tube(0.6667f, 0.45f), Tube(0.6667f, 0.45f, 0.55f), Tube(0.1667f, 0.6f),
                               Tube(0.6667f, 0.45f)};
    for (int band = 0; band < 4; ++band) {
        const float top = 1.0f - 0.25f * static_cast<float>(band);
        auto* back = Box({0.0f, top - 0.25f}, {1.0f, top});
        back->gameObject()->AddComponent<Image>()->color = backs[band];
        const bool plain = band == 3;
        Label(Box({0.0f, 0.5f}, {0.5f, 1.0f}, back->transform()), "128", 46, kInk, plain ? 0.0f : 2.0f);
        Label(Box({0.5f, 0.5f}, {1.0f, 1.0f}, back->transform()), "-2.6", 16, kPopupInk, plain ? 0.0f : 2.0f);
        Label(Box({0.0f, 0.0f}, {0.5f, 0.5f}, back->transform()), "SPEED", 10, kInk, plain ? 0.0f : 2.0f);
        Label(Box({0.5f, 0.0f}, {1.0f, 0.5f}, back->transform()), "Best: 12", 18, kInk, plain ? 0.0f : 2.0f);
    }
    Shot shot = Draw(path);
    ASSERT_EQ(shot.width, kWidth);
    struct Part {
        const char* name;
        glm::vec4 box;  // x0, y0, x1, y1 within a band (fractions)
        glm::vec4 ink;
    } parts[] = {{"score", {0.0f, 0.0f, 0.5f, 0.5f}, kInk},
                 {"speed change", {0.5f, 0.0f, 1.0f, 0.5f}, kPopupInk},
                 {"speed caption", {0.0f, 0.5f, 0.5f, 1.0f}, kInk},
                 {"best", {0.5f, 0.5f, 1.0f, 1.0f}, kInk}};
    for (int band = 0; band < 4; ++band) {
        for (const Part& p : parts) {
            SCOPED_TRACE(testing::Message() << "band " << band << ", " << p.name);
            const float y0 = 0.25f * static_cast<float>(band);
            ContrastProbe::Figures f =
                Measure(shot, {p.box.x, y0 + 0.25f * p.box.y, p.box.z, y0 + 0.25f * p.box.w}, p.ink);
            ASSERT_GT(f.inkPixels, 0);
            ASSERT_GT(f.bandPixels, 0);
            if (band < 3) {
                EXPECT_GE(f.fifth, 4.5);
            } else if (p.ink == kInk && std::string(p.name) == "score") {
                EXPECT_LT(f.fifth, 4.5) << "without a halo the dark ink sinks into the dark tube";
            }
        }
    }
}

// A text that an animation scales up five times is rendered at the size it is shown: its
// pixels match those of the same text set five times larger, stroke edges and all, instead of
// a small rendering stretched into a blur.
TEST_F(ReadableTextShot, ScaledUpTextIsAsCrispAsTextSetAtThatSize) {
    if (!std::getenv(kInsideVariable))
        return RunInsideXvfb("ReadableTextShot.ScaledUpTextIsAsCrispAsTextSetAtThatSize");
    TempDir dir;
    const std::string path = dir / "scaled.png";
    Open(path);
    Box({0, 0}, {1, 1})->gameObject()->AddComponent<Image>()->color = {1, 1, 1, 1};
    auto* small = Box({0.5f, 0.75f}, {0.5f, 0.75f});
    small->SetSizeDelta({60.0f, 24.0f});
    Label(small, "-1.0", 16, kInk, 0.0f);
    small->transform()->SetLocalScale({5.0f, 5.0f, 1.0f});
    auto* large = Box({0.5f, 0.25f}, {0.5f, 0.25f});
    large->SetSizeDelta({300.0f, 120.0f});
    Label(large, "-1.0", 80, kInk, 0.0f);
    Shot shot = Draw(path);
    ASSERT_EQ(shot.width, kWidth);
    // Pixels of the two halves compared where either is darker than mid grey; soft edge pixels
    // (neither dark nor white) would be many more with a stretched rendering.
    auto lum = [&](int x, int y) {
        const std::uint8_t* p = &shot.rgba[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
        return (p[0] + p[1] + p[2]) / 3;
    };
    int inked = 0, differ = 0, softTop = 0, softBottom = 0;
    for (int y = 0; y < kHeight / 2; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int top = lum(x, y), bottom = lum(x, y + kHeight / 2);
            if (top < 128 || bottom < 128) {
                ++inked;
                if (std::abs(top - bottom) > 96) ++differ;
            }
            softTop += top > 90 && top < 200 ? 1 : 0;
            softBottom += bottom > 90 && bottom < 200 ? 1 : 0;
        }
    ASSERT_GT(inked, 2000) << "both texts are drawn large";
    EXPECT_LT(differ, inked / 10) << "the scaled text matches the one set at its size";
    // (A rendering stretched five times would have edges five times as wide.)
    EXPECT_LT(softTop, softBottom * 2) << "the scaled text's edges are as sharp";
}
