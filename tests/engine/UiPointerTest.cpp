/*
 * Drives touches and mouse moves through whole frames and checks which buttons hear enter, exit
 * and click, and in what order. The button tests share one list, heard: listeners append to it
 * while Step runs the frames, and the checks read it afterwards, so a test that presses twice must
 * clear it or allow for earlier entries. The last two tests use the plain fixture and question the
 * raycaster, the canvas groups and the collected graphics directly.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiRaycaster.h"

using namespace engine;

namespace {
// Two buttons: A at the centre, B 300 units above it; each records what it hears.
class UiPointerTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        a = MakeButton("A", {0, 0});
        b = MakeButton("B", {0, 300});
    }

    Button* MakeButton(const std::string& name, glm::vec2 at) {
        auto* image = Picture(name, nullptr, {100, 100}, at);
        auto* button = image->gameObject()->AddComponent<Button>();
        // The listeners outlive this call, so they copy the name, which arrives by reference.
        button->onClick.AddListener([this, name] { heard.push_back(name + " click"); });
        button->onPointerEnter.AddListener([this, name] { heard.push_back(name + " enter"); });
        button->onPointerExit.AddListener([this, name] { heard.push_back(name + " exit"); });
        return button;
    }

    // Presses at one point and lifts at another, a frame apart.
    void PressAndRelease(glm::vec2 down, glm::vec2 up) {
        // The press gets a frame of its own; the move and the lift then share the next one, so no
        // frame sees the finger at the second point still held.
        Input::FingerDown(0, Touch(down));
        Step();
        Input::FingerMove(0, Touch(up));
        Input::FingerUp(0);
        Step(2);
    }

    // Leaves out the enter and exit entries, which a press also causes, so a check can look at
    // clicks alone.
    std::vector<std::string> Clicks() const {
        std::vector<std::string> out;
        for (const auto& h : heard)
            if (h.ends_with("click")) out.push_back(h);
        return out;
    }

    // The canvas centre is at 270, 480, so B's offset of 300 puts it at 780. The buttons are 100
    // wide and high, which leaves 30, 30 outside both.
    static constexpr glm::vec2 atA{270, 480};
    static constexpr glm::vec2 atB{270, 780};
    static constexpr glm::vec2 nowhere{30, 30};
    Button* a = nullptr;
    Button* b = nullptr;
    std::vector<std::string> heard;
};
}  // namespace

TEST_F(UiPointerTest, AClickNeedsPressAndReleaseOnTheSameButton) {
    struct Case {
        glm::vec2 down, up;
        std::vector<std::string> clicks;
    };
    // The last case lifts 10 units off in both directions, still inside B (220 to 320 across, 730
    // to 830 up), so a small slip of the finger keeps the click.
    for (const Case& c : {Case{atA, atA, {"A click"}}, Case{atA, atB, {}}, Case{nowhere, atA, {}},
                          Case{atB, {280, 790}, {"B click"}}}) {
        heard.clear();
        PressAndRelease(c.down, c.up);
        EXPECT_EQ(Clicks(), c.clicks) << c.down.x << "," << c.down.y << " -> " << c.up.x << "," << c.up.y;
    }
}

TEST_F(UiPointerTest, TheFingerEntersAndLeavesWhatItCrosses) {
    Input::FingerDown(0, Touch(atA));
    Step();
    Input::FingerMove(0, Touch(atB));
    Step();
    Input::FingerUp(0);
    Step(2);
    // The whole list is compared, so this also proves that no click is heard, that A is left
    // before B is entered, and that lifting the finger counts as leaving B.
    EXPECT_EQ(heard, (std::vector<std::string>{"A enter", "A exit", "B enter", "B exit"}));
}

TEST_F(UiPointerTest, TheMouseHoverEntersAndExits) {
    PointerInput::MouseMove(Touch(atA));
    Step(2);
    PointerInput::MouseMove(Touch(nowhere));
    Step();
    PointerInput::MouseMove(Touch(atB));
    Step();
    PointerInput::MouseLeave();
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"A enter", "A exit", "B enter", "B exit"}));
}

TEST_F(UiPointerTest, NonInteractableButtonsAndGroupsStayQuiet) {
    a->interactable = false;
    PressAndRelease(atA, atA);
    EXPECT_TRUE(heard.empty());
    a->interactable = true;
    // A group above that is not interactable silences the button but still catches the finger.
    auto* group = a->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    PressAndRelease(atA, atA);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(UiRaycaster::RaycastAll(Touch(atA)).front()->gameObject(), a->gameObject());
    group->interactable = true;
    PressAndRelease(atA, atA);
    EXPECT_EQ(Clicks(), std::vector<std::string>{"A click"});
}

TEST_F(UiPointerTest, ACoverCatchesTheFingerUnlessItsGroupLetsItThrough) {
    // Created after the buttons and as large as the screen, the cover lies in front of both.
    auto* cover = Picture("cover", nullptr, {540, 960});
    PressAndRelease(atA, atA);
    EXPECT_TRUE(Clicks().empty());
    auto* group = cover->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    PressAndRelease(atA, atA);
    EXPECT_EQ(Clicks(), std::vector<std::string>{"A click"});
    // A cover that is not a raycast target is just as transparent to the finger.
    group->blocksRaycasts = true;
    cover->raycastTarget = false;
    // The previous press left a click in the list, which would otherwise be counted again here.
    heard.clear();
    PressAndRelease(atA, atA);
    EXPECT_EQ(Clicks(), std::vector<std::string>{"A click"});
}

TEST_F(UiFixture, NestedGroupsMultiplyAlphaAndAnyOneStopsRaycasts) {
    auto* outer = Element("outer", nullptr, {540, 960});
    auto* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
    outerGroup->alpha = 0.5f;
    auto* inner = Element("inner", outer->transform(), {200, 200});
    inner->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.4f;
    auto* image = Picture("image", inner->transform(), {50, 50});
    auto items = CollectUiGraphics();
    ASSERT_EQ(items.size(), 1u);
    // The groups multiply: 0.5 * 0.4 = 0.2. With the outer one disabled only the inner 0.4
    // remains.
    EXPECT_FLOAT_EQ(items[0].groupAlpha, 0.2f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(*image->transform()), 0.2f);
    // A disabled group counts for nothing.
    outerGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(*image->transform()), 0.4f);
    EXPECT_FALSE(UiRaycaster::RaycastAll({270, 480}).empty());
    outerGroup->SetEnabled(true);
    // The inner group still blocks raycasts, yet one group that does not is enough to let them
    // through. Interactability is a separate flag and stays true.
    outerGroup->blocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(*image->transform()));
    EXPECT_TRUE(UiRaycaster::RaycastAll({270, 480}).empty());
    EXPECT_TRUE(CanvasGroup::InteractableAt(*image->transform()));
}

TEST_F(UiFixture, HiddenGraphicsAreNeitherDrawnNorHit) {
    auto* low = Picture("low", nullptr, {100, 100});
    auto* high = Picture("high", nullptr, {100, 100});
    // Hits come front first, and of two siblings in the same place the later one is in front.
    EXPECT_EQ(UiRaycaster::RaycastAll({270, 480}), (std::vector<Graphic*>{high, low}));
    high->SetEnabled(false);
    EXPECT_EQ(UiRaycaster::RaycastAll({270, 480}), (std::vector<Graphic*>{low}));
    canvasObject->SetActive(false);
    EXPECT_TRUE(CollectUiGraphics().empty());
}
