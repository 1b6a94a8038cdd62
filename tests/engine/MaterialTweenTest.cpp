/*
 * Starts colour, fade and texture-offset tweens on one material, steps the test world, then reads
 * the values back from the material. The value checks come after StepSeconds, which gives the
 * tweens time to run. The null-material case checks the returned tweens, the log and the active
 * count instead.
 */
#include "TestWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialTweens.h"
#include "engine/tween/Tweens.h"

using namespace engine;

class MaterialTweenTest : public TestWorld {
protected:
    Material material{"Sphere", "Unlit"};
};

TEST_F(MaterialTweenTest, ColourFadeAndOffsetReachTheirTargets) {
    material.SetColor({1, 1, 1, 1});
    DOOffset(&material, {1.0f, 0.0f}, 0.5f).SetEase(Ease::Linear);
    DOFade(&material, 0.0f, 0.5f);
    EXPECT_TRUE(Tweens::IsTweening(&material));
    StepSeconds(0.25);
    EXPECT_NEAR(material.GetTextureOffset("_MainTex").x, 0.5f, 0.05f);
    // The fade leaves the colour channels alone even when they change meanwhile.
    material.SetColor({0.25f, 1, 1, material.color().a});
    // 0.25 + 0.3 = 0.55 s is past both 0.5 s durations, so the exact comparisons below need the
    // last update to land on the target, not just near it.
    StepSeconds(0.3);
    EXPECT_EQ(material.GetTextureOffset("_MainTex"), glm::vec2(1.0f, 0.0f));
    EXPECT_EQ(material.color(), glm::vec4(0.25f, 1, 1, 0));
    EXPECT_FALSE(Tweens::IsTweening(&material));

    DOColor(&material, {0, 1, 0, 1}, 0.1f);
    StepSeconds(0.2);
    EXPECT_EQ(material.color(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(material.GetColor("_Color"), glm::vec4(0, 1, 0, 1));
}

TEST_F(MaterialTweenTest, AnOffsetTweenMovesOnlyTheNamedTexture) {
    material.SetTextureOffset("_MainTex", {0.5f, 0.5f});
    DOOffset(&material, {0.0f, 2.0f}, 0.1f, "_Detail");
    StepSeconds(0.2);
    EXPECT_EQ(material.GetTextureOffset("_Detail"), glm::vec2(0.0f, 2.0f));
    EXPECT_EQ(material.GetTextureOffset("_MainTex"), glm::vec2(0.5f, 0.5f));
}

TEST_F(MaterialTweenTest, AMissingMaterialIsAnErrorAndNoTween) {
    EXPECT_FALSE(DOColor(nullptr, {}, 1.0f).IsActive());
    EXPECT_FALSE(DOFade(nullptr, 0.0f, 1.0f).IsActive());
    EXPECT_FALSE(DOOffset(nullptr, {}, 1.0f).IsActive());
    EXPECT_TRUE(Logged(LogLevel::Error, "A material tween needs a material"));
    // An inactive return value alone would not show that nothing was left registered.
    EXPECT_EQ(Tweens::activeCount(), 0u);
}
