/*
 * Checks that SetMaterial hands its shared material to the renderer on the same object during the
 * first frame, and that a missing renderer or material only logs an error.
 */
#include "MaterialFixture.h"
#include "engine/render/MeshRenderer.h"
#include "world/SetMaterial.h"

using namespace world;

using engine::LogLevel;
using engine::Material;
using engine::MeshRenderer;

using MaterialSetTest = MaterialFixture;

TEST_F(MaterialSetTest, TheRendererTakesTheSharedMaterialBeforeTheFirstFrame) {
    Material* old = NewMaterial("Old");
    Material* ring = NewMaterial("Ring");
    auto* object = Create("Cube");
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->sharedMaterials = {old, old};
    // The material is assigned after the component is added to an active object. That works
    // because the renderer is not changed until the first step, as the next check confirms.
    object->AddComponent<SetMaterial>()->m = ring;
    EXPECT_EQ(renderer->sharedMaterial(), old);
    Step();
    // The whole list is replaced, not just its first slot: two entries become one, and slot 1 then
    // also resolves to the new material.
    ASSERT_EQ(renderer->sharedMaterials.size(), 1u);
    EXPECT_EQ(renderer->sharedMaterial(), ring);
    // Shared, not copied: what the managers write into the material reaches the renderer.
    ring->SetColor({0, 1, 0, 1});
    EXPECT_EQ(renderer->MaterialFor(1)->color(), glm::vec4(0, 1, 0, 1));
}

// Each object lacks one half: Bare has a material but no renderer, Empty a renderer but no
// material.
TEST_F(MaterialSetTest, AMissingRendererOrMaterialIsReportedAndChangesNothing) {
    Create("Bare")->AddComponent<SetMaterial>()->m = NewMaterial("Ring");
    Material* old = NewMaterial("Old");
    auto* object = Create("Empty");
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(old);
    object->AddComponent<SetMaterial>();
    Step();
    EXPECT_TRUE(Logged(LogLevel::Error, "SetMaterial on Bare: the object has no mesh renderer"));
    EXPECT_TRUE(Logged(LogLevel::Error, "SetMaterial on Empty: no material to set"));
    EXPECT_EQ(renderer->sharedMaterial(), old);
}
