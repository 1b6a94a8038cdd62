#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>

#include "TestWorld.h"
#include "app/TunnelLook.h"
#include "audio/BackgroundAnim.h"
#include "base/EventManager.h"
#include "core/PointBuilder.h"
#include "core/PointShownSize.h"
#include "core/PointTrigger.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "world/TubeGeometry.h"

using namespace core;
using namespace world;
using namespace engine;

class PointLookTest : public TestWorld {};

// The drawn size follows the trigger's size in proportion, from the rest size to the largest
// the combo and the beat can give, and never beyond it.
TEST_F(PointLookTest, DiameterGrowsWithTheTriggerSizeUpToItsLargest) {
    const PointShownSize& size = *Create("Shown")->AddComponent<PointShownSize>();
    struct Case {
        float triggerScale, diameter;
    } cases[] = {
        {0.0f, 0.0f},
        {-1.0f, 0.0f},
        {0.1f, 0.25f},
        {PointShownSize::restScale, 0.5f},
        {PointShownSize::largestScale, 1.9f},
        {100.0f, 1.9f},
        {(PointShownSize::restScale + PointShownSize::largestScale) * 0.5f, 1.2f},
    };
    for (const Case& c : cases) EXPECT_NEAR(size.Diameter(c.triggerScale), c.diameter, 1e-5f) << c.triggerScale;
    EXPECT_FLOAT_EQ(PointShownSize::largestScale, 13.2f);
}

namespace {
// Width on screen (a share of the viewport's width) of the segment between two world points.
float ScreenWidth(const Camera& camera, const glm::vec3& a, const glm::vec3& b, float aspect) {
    return std::abs(camera.WorldToViewportPoint(b, aspect).x - camera.WorldToViewportPoint(a, aspect).x);
}
}  // namespace

// A point of the run's look at the largest size the trigger can give (a full meter's scale
// bonus and a beat pulse at its peak) is drawn at most one cube wide on screen, at any depth
// ahead and at any window shape; its shadow too.
TEST_F(PointLookTest, PointAtTheLargestTriggerSizeIsAtMostOneCubeWideOnScreen) {
    app::TunnelLook look = app::TunnelLook::Make();
    auto* cameraObject = Create("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0.0f, -0.7f, -3.4f});
    cameraObject->transform()->SetEulerAngles({14.0f, 0.0f, 0.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 70.0f;
    Create("Background")->AddComponent<audio::BackgroundAnim>()->scaleBeatPoint = 1.0f;

    for (float z : {4.0f, 8.0f, 16.0f, 32.0f}) {
        SCOPED_TRACE(testing::Message() << "depth " << z);
        auto* go = Create("Point");
        go->transform()->SetPosition(TubeGeometry::SectorCentre(0, TubeGeometry::itemRadius, z));
        PointTrigger* point = BuildPoint(*go, &look.point);
        base::EventManager::DOPointScale(0.8f);
        StepUntil([] { return Time::time() >= 1.0f; });
        Step(2);
        ASSERT_NEAR(point->pointMesh->localScale().x, PointShownSize::largestScale, 1e-4f) << "the trigger's own size";
        for (Transform* part : {point->pointMesh.get(), point->shadowMesh.get()}) {
            ASSERT_EQ(part->children().size(), 1u);
            Transform* drawn = part->children().front();
            ASSERT_NE(drawn->gameObject()->GetComponent<MeshRenderer>(), nullptr);
            // The meshes are one unit across: the drawn width is the drawn object's world scale.
            const float width = drawn->lossyScale().x;
            EXPECT_LE(width, TubeGeometry::cubeWidth * 0.9f) << part->gameObject()->name();
            const glm::vec3 centre = drawn->position();
            const glm::vec3 floor = TubeGeometry::SectorCentre(0, TubeGeometry::floorRadius, z);
            const glm::vec3 half(TubeGeometry::cubeWidth * 0.5f, 0.0f, 0.0f);
            for (float aspect : {9.0f / 16.0f, 16.0f / 9.0f, 21.0f / 9.0f}) {
                const float shown = ScreenWidth(*camera, centre - glm::vec3(width * 0.5f, 0, 0),
                                                centre + glm::vec3(width * 0.5f, 0, 0), aspect);
                const float cube = ScreenWidth(*camera, floor - half, floor + half, aspect);
                EXPECT_LE(shown, cube) << "aspect " << aspect;
            }
        }
        Destroy(go);
        Step(1);
    }
}
