#include "TestWorld.h"
#include "base/Utils.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/RendererExtensions.h"
#include "ui/SceneHelpers.h"
#include "ui/SetUIElementPosition.h"

using namespace ui;
using namespace engine;

namespace {
class SceneHelpersTest : public TestWorld {
protected:
    // An orthographic camera at (1, 2, -10) looking along +z, 10 high: on the 540 × 960 screen
    // it sees x in 1 ± 2.8125 and y in 2 ± 5.
    Camera* Ortho() {
        auto* go = Create("Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({1.0f, 2.0f, -10.0f});
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5.0f;
        return cam;
    }
};

// The view rectangle is open: points on its edges are outside, points just inside are in.
TEST_F(SceneHelpersTest, VisibilityEdgesAreStrict) {
    Camera* cam = Ortho();
    EXPECT_FLOAT_EQ(base::Utils::GetHeight(cam), 10.0f);
    EXPECT_FLOAT_EQ(base::Utils::GetWidth(cam), 10.0f * 540.0f / 960.0f);
    const float hw = 2.8125f;
    struct Case {
        glm::vec3 p;
        bool visible;
    };
    for (const Case& c :
         {Case{{1.0f, 2.0f, 50.0f}, true}, Case{{1.0f + hw, 2.0f, 0.0f}, false}, Case{{1.0f - hw, 2.0f, 0.0f}, false},
          Case{{1.0f, 7.0f, 0.0f}, false}, Case{{1.0f, -3.0f, 0.0f}, false},
          Case{{1.0f + hw - 0.01f, 6.99f, 0.0f}, true}, Case{{1.0f - hw + 0.01f, -2.99f, -80.0f}, true}}) {
        EXPECT_EQ(base::Utils::IsVisibleFrom(c.p, cam), c.visible) << c.p.x << ", " << c.p.y;
    }
    // Without a camera nothing has a size and nothing is visible.
    EXPECT_EQ(base::Utils::GetWidth(nullptr), 0.0f);
    EXPECT_EQ(base::Utils::GetHeight(nullptr), 0.0f);
    EXPECT_FALSE(base::Utils::IsVisibleFrom(glm::vec3(0.0f), nullptr));
    // An inactive object is never visible, wherever it is.
    auto* thing = Create("Thing");
    thing->transform()->SetPosition({1.0f, 2.0f, 0.0f});
    EXPECT_TRUE(base::Utils::IsVisibleFrom(thing->transform(), cam));
    thing->SetActive(false);
    EXPECT_FALSE(base::Utils::IsVisibleFrom(thing->transform(), cam));
}

// A renderer is visible while its box meets the frustum, even when its centre is outside.
TEST_F(SceneHelpersTest, RendererVisibleWhileItsBoxMeetsTheFrustum) {
    auto* camGo = Create("Perspective");
    camGo->transform()->SetPosition({0.0f, 0.0f, 0.0f});
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 60.0f;
    auto* box = Create("Box");
    box->AddComponent<MeshFilter>()->mesh = Meshes::Box();
    auto* renderer = box->AddComponent<MeshRenderer>();
    // The half-height of the view is depth · tan 30°: 6.06 at the far face (10.5) of a unit box at 10.
    struct Case {
        glm::vec3 at;
        float scale;
        bool visible;
    };
    for (const Case& c : {Case{{0, 0, 10}, 1, true}, Case{{0, 0, -10}, 1, false}, Case{{0, 7.0f, 10}, 1, false},
                          Case{{0, 7.0f, 10}, 2.5f, true}, Case{{0, 0, 2000}, 1, false}, Case{{20, 0, 10}, 1, false}}) {
        box->transform()->SetPosition(c.at);
        box->transform()->SetLocalScale(glm::vec3(c.scale));
        EXPECT_EQ(RendererExtensions::IsVisibleFrom(renderer, cam), c.visible) << c.at.y << " x" << c.scale;
    }
    EXPECT_FALSE(RendererExtensions::IsVisibleFrom(renderer, nullptr));
}

// Per-frame helpers: hidden on the first frame when asked, kept unrotated under a turning parent.
TEST_F(SceneHelpersTest, DesactivateIfAndDontRotate) {
    auto* hidden = Create("Hidden");
    hidden->AddComponent<DesactivateIf>()->activate = true;
    auto* kept = Create("Kept");
    kept->AddComponent<DesactivateIf>();
    auto* parent = Create("Parent");
    parent->transform()->SetEulerAngles({0.0f, 0.0f, 40.0f});
    auto* child = Create("Child", parent->transform());
    child->AddComponent<DontRotate>();
    Step();
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_TRUE(kept->activeSelf());
    glm::vec3 up = child->transform()->up();
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
    parent->transform()->SetEulerAngles({30.0f, 10.0f, 70.0f});
    Step();
    EXPECT_NEAR(child->transform()->up().y, 1.0f, 1e-5f);
    EXPECT_NEAR(child->transform()->forward().z, 1.0f, 1e-5f);
}

// Pinned 0.4 in and 0.8 down from the top corners of the camera above, at the object's depth;
// DOIt anchors the rectangle at the object's point of the main camera's view.
TEST_F(SceneHelpersTest, SetUIElementPositionPinsToTheTopCorners) {
    Camera* cam = Ortho();
    for (auto [where, x] : {std::pair{UIPosition::topLeft, 1.0f - 2.8125f + 0.4f},
                            std::pair{UIPosition::topRight, 1.0f + 2.8125f - 0.4f}}) {
        auto* go = Create("Pinned", cam->transform());
        go->SetActive(false);
        go->transform()->SetPosition({0.0f, 0.0f, 5.0f});
        go->AddComponent<RectTransform>();
        auto* pin = go->AddComponent<SetUIElementPosition>();
        pin->position = where;
        go->SetActive(true);
        Step();
        EXPECT_EQ(pin->UICam.get(), cam);
        glm::vec3 p = go->transform()->position();
        EXPECT_NEAR(p.x, x, 1e-4f);
        EXPECT_NEAR(p.y, 7.0f - 0.8f, 1e-4f);
        EXPECT_NEAR(p.z, 5.0f, 1e-4f);
        pin->DOIt();
        auto* rect = go->GetComponent<RectTransform>();
        EXPECT_NEAR(rect->anchorMin().x, (x - (1.0f - 2.8125f)) / 5.625f, 1e-4f);
        EXPECT_NEAR(rect->anchorMax().y, (6.2f - (2.0f - 5.0f)) / 10.0f, 1e-4f);
    }
}
}  // namespace
