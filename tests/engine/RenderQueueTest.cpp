/*
 * Builds small scenes and checks what RenderQueue::Collect gathers from them: opaque and
 * transparent batches, camera matrices, fog, light and particle systems. The number given to
 * Collect is the one the camera's projection is made with. The fixture supplies one camera, since
 * without an enabled one no mesh is collected, and Draw adds an object with a mesh and materials.
 * Materials are found by name in a registry shared by all tests, so it is reset before and after
 * each one.
 */
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

namespace {
class RenderQueueTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Materials::Reset();
        auto* cam = Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = {1, 1, 1, 1};
    }
    // Renderers hold plain Material pointers, so the world is taken down before the registry
    // behind them is reset.
    void TearDown() override {
        TestWorld::TearDown();
        Materials::Reset();
    }

    // An object drawing a mesh (its own copy unless one is given) with the given materials.
    MeshRenderer* Draw(const std::string& name, const glm::vec3& at, std::vector<Material*> materials,
                       std::shared_ptr<Mesh> mesh = nullptr) {
        auto* go = Create(name);
        go->transform()->SetLocalPosition(at);
        go->AddComponent<MeshFilter>()->mesh = mesh ? mesh : Meshes::Box();
        auto* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterials = std::move(materials);
        return r;
    }

    // Splits the box into three sub-meshes: the first 12 indices, the next 12 and the rest. The
    // cuts fall on multiples of three, so no triangle is torn apart. The indices are fetched
    // before the sub-mesh count changes.
    static std::shared_ptr<Mesh> ThreeParts() {
        auto m = Meshes::Box();
        auto t = m->GetTriangles(0);
        m->SetSubMeshCount(3);
        m->SetTriangles({t.begin(), t.begin() + 12}, 0);
        m->SetTriangles({t.begin() + 12, t.begin() + 24}, 1);
        m->SetTriangles({t.begin() + 24, t.end()}, 2);
        return m;
    }

    Camera* camera = nullptr;
};
}  // namespace

TEST_F(RenderQueueTest, EqualMeshesWithOneMaterialMakeOneBatch) {
    Material* wall = Materials::Get("Wall", "Curved");
    Material* point = Materials::Get("Point", "Lit");
    // Each cube gets its own box mesh, so they can share a batch only if meshes count as equal by
    // content and not by pointer.
    for (int i = 0; i < 150; ++i) Draw("Cube" + std::to_string(i), {0, 0, 5.0f + i}, {wall});
    Draw("Point", {0, 0, 3}, {point});
    RenderQueue q = RenderQueue::Collect(0.5f);
    ASSERT_EQ(q.opaque.size(), 2u);
    EXPECT_EQ(q.opaque[0].material, wall);
    EXPECT_EQ(q.opaque[0].models.size(), 150u);
    // Column 3 of a model matrix is the translation, and models keep the order of creation here:
    // cube 7 stands at z = 5 + 7 = 12.
    EXPECT_EQ(q.opaque[0].models[7][3], glm::vec4(0, 0, 12, 1));
    EXPECT_EQ(q.opaque[1].material, point);
    EXPECT_EQ(q.instanceCount(), 151u);
    EXPECT_TRUE(q.transparent.empty());
}

TEST_F(RenderQueueTest, SubMeshesTakeTheirMaterialOrTheLastOne) {
    Material* a = Materials::Get("A");
    Material* b = Materials::Get("B");
    struct Case {
        const char* label;
        std::vector<Material*> materials;
        // (first sub-mesh, count, material) of each batch
        std::vector<std::tuple<int, int, Material*>> batches;
    };
    // Sub-meshes past the end of the list use its last material, and neighbours with the same
    // material join into one batch. With {a, b}, part 0 takes a and parts 1 and 2 take b, which
    // gives (0, 1, a) and (1, 2, b). With {a, b, a} the two a parts aren't neighbours, so three
    // batches remain. A null entry skips its own part and doesn't fall back to another material.
    const std::vector<Case> cases = {
        {"one material for all", {a}, {{0, 3, a}}},
        {"last one repeats", {a, b}, {{0, 1, a}, {1, 2, b}}},
        {"one each", {a, b, a}, {{0, 1, a}, {1, 1, b}, {2, 1, a}}},
        {"null draws nothing", {nullptr, b}, {{1, 2, b}}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MeshRenderer* r = Draw("Cube", {0, 0, 5}, c.materials, ThreeParts());
        RenderQueue q = RenderQueue::Collect(1.0f);
        Destroy(r->gameObject());
        // The step lets the destruction take effect, so the next case collects only its own cube.
        Step();
        ASSERT_EQ(q.opaque.size(), c.batches.size());
        for (std::size_t i = 0; i < c.batches.size(); ++i) {
            EXPECT_EQ(q.opaque[i].subMeshFirst, std::get<0>(c.batches[i]));
            EXPECT_EQ(q.opaque[i].subMeshCount, std::get<1>(c.batches[i]));
            EXPECT_EQ(q.opaque[i].material, std::get<2>(c.batches[i]));
        }
    }
}

// Each object after the first lacks one condition for being drawn, so a rule that stops working
// adds a batch or a model to the expected single one.
TEST_F(RenderQueueTest, OnlyVisibleRenderersWithMeshAndMaterialAreDrawn) {
    Material* m = Materials::Get("M");
    Draw("Shown", {0, 0, 5}, {m});
    Draw("Disabled", {0, 0, 5}, {m})->SetEnabled(false);
    Draw("Inactive", {0, 0, 5}, {m})->gameObject()->SetActive(false);
    auto* parent = Create("HiddenParent");
    // This object stays active itself and is hidden only through its parent.
    Draw("UnderInactive", {0, 0, 5}, {m})->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    Draw("NoMesh", {0, 0, 5}, {m})->GetComponent<MeshFilter>()->mesh.reset();
    // Here the mesh is present but has no geometry.
    Draw("Empty", {0, 0, 5}, {m}, std::make_shared<Mesh>("Empty"));
    auto* bare = Create("NoFilter");
    bare->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    RenderQueue q = RenderQueue::Collect(1.0f);
    ASSERT_EQ(q.opaque.size(), 1u);
    EXPECT_EQ(q.opaque[0].models.size(), 1u);
}

TEST_F(RenderQueueTest, BrokenMeshIsSkippedWithOneErrorUntilFixed) {
    auto mesh = Meshes::Quad();
    // Index 9 points past the vertices of the quad.
    mesh->SetTriangles({0, 1, 9});
    Draw("Broken", {0, 0, 5}, {Materials::Get("M")}, mesh);
    // Collect runs three times, as in three frames, but the error may be logged only once.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(RenderQueue::Collect(1.0f).opaque.empty());
    int errors = 0;
    for (auto& [level, text] : logs)
        if (level == LogLevel::Error && text.find("Mesh 'Quad' is not drawn") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
    // Giving the mesh new triangles must cause it to be checked again, otherwise it would stay
    // hidden after the repair.
    mesh->SetTriangles({0, 2, 1});
    EXPECT_EQ(RenderQueue::Collect(1.0f).opaque.size(), 1u);
}

// A material is blended if its alpha is below 1 or if its _Transparent value is set; both ways are
// used here. Order matters because blended surfaces must be drawn over what lies behind them. The
// flagged batch at 30 precedes the glass batch, whose farthest object is at 20, and inside the
// glass batch the models are sorted to 20, 8, 2 although they were added as 2, 20, 8.
TEST_F(RenderQueueTest, BlendedBatchesComeFarToNear) {
    Material* glass = Materials::Get("Glass", "Unlit");
    glass->SetColor({1, 1, 1, 0.5f});
    Material* flagged = Materials::Get("Flagged", "Unlit");
    flagged->SetFloat("_Transparent", 1.0f);
    Material* solid = Materials::Get("Solid");
    Draw("GlassNear", {0, 0, 2}, {glass});
    Draw("GlassFar", {0, 0, 20}, {glass});
    Draw("GlassMid", {0, 0, 8}, {glass});
    Draw("Flagged", {0, 0, 30}, {flagged});
    Draw("Solid", {0, 0, 4}, {solid});
    RenderQueue q = RenderQueue::Collect(1.0f);
    ASSERT_EQ(q.opaque.size(), 1u);
    ASSERT_EQ(q.transparent.size(), 2u);
    EXPECT_EQ(q.transparent[0].material, flagged);
    const auto& models = q.transparent[1].models;
    ASSERT_EQ(models.size(), 3u);
    EXPECT_FLOAT_EQ(models[0][3].z, 20.0f);
    EXPECT_FLOAT_EQ(models[1][3].z, 8.0f);
    EXPECT_FLOAT_EQ(models[2][3].z, 2.0f);
}

TEST_F(RenderQueueTest, CameraLightFogAndParticles) {
    camera->transform()->SetPosition({1, 2, 3});
    RenderSettings::SetFog(true);
    RenderSettings::SetFogDistances(10, 40);
    // Three systems cover the cases: one with live particles, one that has emitted nothing, and
    // one with particles but disabled. Only the first may be listed.
    auto* sparks = Create("Sparks")->AddComponent<ParticleSystem>();
    auto* idle = Create("Idle")->AddComponent<ParticleSystem>();
    (void)idle;
    auto* off = Create("Off")->AddComponent<ParticleSystem>();
    off->Emit(3);
    off->SetEnabled(false);
    sparks->Emit(5);

    RenderQueue q = RenderQueue::Collect(0.5f);
    ASSERT_TRUE(q.hasCamera);
    EXPECT_EQ(q.view, camera->worldToCameraMatrix());
    EXPECT_EQ(q.projection, camera->projectionMatrix(0.5f));
    EXPECT_EQ(q.background, glm::vec4(1, 1, 1, 1));
    EXPECT_TRUE(q.fog);
    EXPECT_FLOAT_EQ(q.fogEnd, 40.0f);
    ASSERT_EQ(q.particles.size(), 1u);
    EXPECT_EQ(q.particles[0], sparks);
    // Default light: from behind and above the camera.
    EXPECT_GT(q.towardsLight.y, 0.5f);
    EXPECT_LT(q.towardsLight.z, 0.0f);

    auto* sun = Create("Sun");
    sun->transform()->SetEulerAngles({90, 0, 0});
    auto* light = sun->AddComponent<Light>();
    light->color = {1, 0.5f, 0};
    light->intensity = 2;
    // The queue is a snapshot, so it has to be collected again for the new light to replace the
    // default one.
    q = RenderQueue::Collect(0.5f);
    // Shining straight down: surfaces see it above them.
    EXPECT_NEAR(q.towardsLight.y, 1.0f, 1e-5f);
    // Colour is multiplied by intensity: (1, 0.5, 0) times 2 gives (2, 1, 0).
    EXPECT_EQ(q.lightColor, glm::vec3(2, 1, 0));
}

TEST_F(RenderQueueTest, WithoutCameraNothingIsDrawn) {
    Draw("Cube", {0, 0, 5}, {Materials::Get("M")});
    // The cube could be drawn in every other respect, so the empty list is due to the camera
    // alone.
    camera->SetEnabled(false);
    RenderQueue q = RenderQueue::Collect(1.0f);
    EXPECT_FALSE(q.hasCamera);
    EXPECT_TRUE(q.opaque.empty());
}

TEST_F(RenderQueueTest, OwnMaterialCopiesLeaveTheSharedOneAlone) {
    Material* shared = Materials::Get("Shared");
    shared->SetColor({0, 1, 0, 1});
    shared->SetFloat("_Dist", 300);
    MeshRenderer* a = Draw("A", {0, 0, 5}, {shared});
    MeshRenderer* b = Draw("B", {0, 0, 6}, {shared});
    // The first call to material() copies the shared material and puts the copy into this
    // renderer; later calls return the same copy. sharedMaterial() then returns it too, so reading
    // it after this point no longer gives the original.
    Material* own = a->material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(a->sharedMaterial(), own);
    EXPECT_EQ(own->GetFloat("_Dist"), 300.0f);
    own->SetColor({1, 0, 0, 1});
    EXPECT_EQ(shared->color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(b->sharedMaterial(), shared);
    // The meshes are equal, but the materials now differ, so the two cubes no longer fit in one
    // batch.
    EXPECT_EQ(RenderQueue::Collect(1.0f).opaque.size(), 2u);
}
