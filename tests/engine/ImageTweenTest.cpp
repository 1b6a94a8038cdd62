/*
 * Runs the fill, fade and colour tweens of an image through stepped time and checks their values
 * midway and at the end.
 */
#include "TestWorld.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageTweens.h"

using namespace engine;

TEST_F(TestWorld, ImageTweensReachTheirTargetsAndCountAsTweeningTheImage) {
    auto* image = Create("image")->AddComponent<Image>();
    image->color = {1, 1, 1, 1};
    image->SetFillAmount(0.0f);
    DOFillAmount(image, 1.0f, 0.5f).SetEase(Ease::Linear);
    DOFade(image, 0.0f, 0.5f);
    EXPECT_TRUE(Tweens::IsTweening(image));
    // Half of the 0.5 s linear tween, so about 0.5; the tolerance covers a frame.
    StepSeconds(0.25);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 0.05f);
    // The fade leaves the colour channels alone even when they change meanwhile.
    image->color.r = 0.25f;
    // 0.25 + 0.3 = 0.55 s, past the end of both tweens.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_FLOAT_EQ(image->color.r, 0.25f);
    DOColor(image, {0, 1, 0, 1}, 0.1f);
    StepSeconds(0.2);
    EXPECT_EQ(image->color, glm::vec4(0, 1, 0, 1));
    EXPECT_FALSE(DOColor(nullptr, {}, 1.0f).IsActive());
    EXPECT_TRUE(Logged(LogLevel::Error, "needs an image"));
}
