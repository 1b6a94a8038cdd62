#include <gtest/gtest.h>

#include "SlowMotionFixture.h"
#include "audio/ComboMeterLabel.h"
#include "base/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace audio;
using namespace engine;

// The meter reads as a meter: a face drawn just under it on the same rectangle (a disc and a
// pale track per step), each step a ring texture, and a caption; the meter's own children stay
// one image each, as the logic expects.
TEST_F(SlowMotionTest, MeterHasAFaceUnderItAndRingStepsWhileItsChildrenStayImages) {
    MakeMeter();
    Transform* root = meter->transform();
    ASSERT_EQ(root->children().size(), 10u);
    for (Transform* child : root->children()) {
        const Image* step = child->gameObject()->GetComponent<Image>();
        ASSERT_NE(step, nullptr);
        EXPECT_TRUE(step->texture) << "a ring, not a square";
    }
    Transform* parent = root->parent();
    ASSERT_NE(parent, nullptr);
    Transform* face = parent->Find("ComboFace");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetSiblingIndex() + 1, root->GetSiblingIndex()) << "drawn just before the meter";
    const auto* faceRect = face->gameObject()->GetComponent<RectTransform>();
    const auto* meterRect = meter->gameObject()->GetComponent<RectTransform>();
    EXPECT_EQ(faceRect->anchoredPosition(), meterRect->anchoredPosition());
    EXPECT_EQ(faceRect->sizeDelta(), meterRect->sizeDelta());
    int tracks = 0;
    for (Transform* part : face->children())
        if (part->gameObject()->GetComponent<RawImage>()) ++tracks;
    EXPECT_EQ(tracks, 11) << "the disc and ten tracks";
}

// The caption says "COMBO" while the meter fills and "SLOW MOTION" while a full meter has
// slowed time down.
TEST_F(SlowMotionTest, CaptionFollowsTheSlowMotion) {
    MakeMeter();
    Transform* face = meter->transform()->parent()->Find("ComboFace");
    ASSERT_NE(face, nullptr);
    Transform* caption = face->Find("ComboCaption");
    ASSERT_NE(caption, nullptr);
    const Text* text = caption->gameObject()->GetComponent<Text>();
    EXPECT_EQ(text->text, ComboMeterLabel::filling);
    EXPECT_GT(text->outlineWidth, 0.0f) << "haloed over any tube";
    base::EventManager::DOMotionBlur(0.2f, true);
    EXPECT_EQ(text->text, ComboMeterLabel::slowMotion);
    base::EventManager::DOMotionBlur(0.3f, false);
    EXPECT_EQ(text->text, ComboMeterLabel::filling);
}
