#include <optional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFocus.h"

using namespace engine;

namespace {
// Takes the keys it is given while the focus is on its object or below it.
class KeyTaker : public Component, public FocusKeyHandler {
public:
    NavKey takes = NavKey::Up;
    std::vector<std::string> heard;
    bool OnFocusKey(NavKey key, GameObject* focused) override {
        if (key != takes) return false;
        heard.push_back(focused->name());
        return true;
    }
};

class UiFocusTest : public UiFixture {
protected:
    Button* MakeButton(const std::string& name, Transform* parent, glm::vec2 size, glm::vec2 at) {
        auto* button = Picture(name, parent, size, at)->gameObject()->AddComponent<Button>();
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }
    // Presses keys one frame each and returns the focused control's name after each.
    std::vector<std::string> Walk(const std::vector<NavKey>& keys) {
        std::vector<std::string> out;
        for (NavKey k : keys) {
            PointerInput::KeyDown(k);
            Step();
            GameObject* f = UiFocus::focused();
            out.push_back(f ? f->name() : "(none)");
        }
        return out;
    }
    std::vector<std::string> clicks;
};
}  // namespace

// Tab goes in reading order (rows from the top, each from the left, whatever the order the
// controls were made in) and wraps round; BackTab walks back. The first control made has the
// focus to begin with.
TEST_F(UiFocusTest, TabGoesInReadingOrderAndWraps) {
    MakeButton("BottomRight", nullptr, {100, 60}, {120, -200});
    MakeButton("TopRight", nullptr, {100, 60}, {120, 200});
    MakeButton("TopLeft", nullptr, {100, 60}, {-120, 205});
    MakeButton("BottomLeft", nullptr, {100, 60}, {-120, -200});
    Step();
    ASSERT_NE(UiFocus::focused(), nullptr);
    EXPECT_EQ(UiFocus::focused()->name(), "BottomRight");
    EXPECT_EQ(Walk({NavKey::Tab, NavKey::Tab, NavKey::Tab, NavKey::Tab, NavKey::Tab}),
              (std::vector<std::string>{"TopLeft", "TopRight", "BottomLeft", "BottomRight", "TopLeft"}));
    EXPECT_EQ(Walk({NavKey::BackTab, NavKey::BackTab}), (std::vector<std::string>{"BottomRight", "BottomLeft"}));
    EXPECT_TRUE(UiFocus::shown()) << "keys show the focus";
}

// The arrows go to the nearest control that way, preferring one in line; with nothing that
// way the key is left (for the scroll views) and the focus stays.
TEST_F(UiFocusTest, ArrowsGoToTheNearestControlThatWay) {
    MakeButton("A", nullptr, {100, 60}, {-150, 200});
    MakeButton("B", nullptr, {100, 60}, {150, 200});
    MakeButton("C", nullptr, {100, 60}, {-150, 0});
    MakeButton("Wide", nullptr, {400, 60}, {0, -300});
    Step();
    EXPECT_EQ(Walk({NavKey::Right, NavKey::Down, NavKey::Down, NavKey::Up, NavKey::Left}),
              (std::vector<std::string>{"B", "C", "Wide", "C", "C"}));
    PointerInput::KeyDown(NavKey::Down);
    Step();
    EXPECT_FALSE(PointerInput::KeyPressed(NavKey::Down)) << "a move takes the key";
    PointerInput::KeyDown(NavKey::Down);
    Step();
    EXPECT_EQ(UiFocus::focused()->name(), "Wide");
    EXPECT_TRUE(PointerInput::KeyPressed(NavKey::Down)) << "nothing below: the key is left for others";
}

// Enter and Space press the focused control, as a tap would; a control that something else
// covers takes no focus; with no control at all the keys are left alone.
TEST_F(UiFocusTest, EnterAndSpacePressAndCoveredControlsAreSkipped) {
    PointerInput::KeyDown(NavKey::Enter);
    Step();
    EXPECT_TRUE(PointerInput::KeyPressed(NavKey::Enter)) << "no control: nothing takes Enter";

    MakeButton("Under", nullptr, {100, 60}, {0, 200});
    MakeButton("Free", nullptr, {100, 60}, {0, 0});
    // A plain picture laid over the first button catches its taps, so it cannot be focused.
    Picture("Cover", nullptr, {200, 100}, {0, 200});
    Step();
    EXPECT_EQ(UiFocus::focused()->name(), "Free");
    EXPECT_FALSE(UiFocus::Next(1)) << "one control only";
    PointerInput::KeyDown(NavKey::Enter);
    Step();
    PointerInput::KeyDown(NavKey::Space);
    Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Free", "Free"}));
    EXPECT_FALSE(PointerInput::KeyPressed(NavKey::Space));
}

// A handler on the focused control's parent hears its keys first and takes them; keys it does
// not take move the focus as usual.
TEST_F(UiFocusTest, HandlersAboveTheFocusedControlTakeTheirKeysFirst) {
    auto* panel = Element("Panel", nullptr, {540, 400}, {0, 0});
    auto* taker = panel->gameObject()->AddComponent<KeyTaker>();
    taker->takes = NavKey::Down;
    MakeButton("Top", panel->transform(), {100, 60}, {0, 100});
    MakeButton("Bottom", panel->transform(), {100, 60}, {0, -100});
    Step();
    EXPECT_EQ(Walk({NavKey::Down, NavKey::Tab}), (std::vector<std::string>{"Top", "Bottom"}));
    EXPECT_EQ(taker->heard, std::vector<std::string>{"Top"});
}

// A panel on a canvas above takes the focus; when it goes, the control focused before it on
// the canvas below has the focus again.
TEST_F(UiFocusTest, FocusComesBackToWhereItWasWhenAPanelCloses) {
    MakeButton("First", nullptr, {100, 60}, {0, 200});
    MakeButton("Second", nullptr, {100, 60}, {0, 0});
    Step();
    Walk({NavKey::Tab});
    auto* over = Create("Over")->AddComponent<Canvas>();
    over->referenceResolution = {540.0f, 960.0f};
    over->sortingOrder = 5;
    MakeButton("Dialog", over->transform(), {100, 60}, {0, -300});
    Step();
    EXPECT_EQ(UiFocus::focused()->name(), "Dialog");
    over->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(UiFocus::focused()->name(), "Second");
}

// In a scroll list the entries are one Tab stop, and a focused entry below the view is scrolled
// into it; the frame is drawn once it shows.
TEST_F(UiFocusTest, AScrollListIsOneTabStopAndItsFocusedEntryScrollsIntoView) {
    MakeButton("Above", nullptr, {100, 60}, {0, 400});
    auto* view = Element("View", nullptr, {300, 200}, {0, 100});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    auto* content = Element("Content", view->transform(), {300, 600});
    content->SetAnchors({0.5f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    std::vector<Button*> entries;
    for (int i = 0; i < 6; ++i) {
        entries.push_back(
            MakeButton("Entry" + std::to_string(i), content->transform(), {280, 90}, {0, -50.0f - 100.0f * i}));
        entries.back()->GetComponent<RectTransform>()->SetAnchors({0.5f, 1.0f});
    }
    MakeButton("Below", nullptr, {100, 60}, {0, -300});
    Step();
    EXPECT_EQ(Walk({NavKey::Tab, NavKey::Tab, NavKey::Tab}), (std::vector<std::string>{"Entry0", "Below", "Above"}));
    // An entry out of sight keeps the focus while it is brought into view.
    UiFocus::Focus(entries[5]->gameObject());
    UiFocus::SetShown(true);
    Step(2);
    EXPECT_EQ(UiFocus::focused()->name(), "Entry5");
    // Just far enough that the last entry shows: 5 units from the bottom of the 400 to scroll.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 5.0f / 400.0f, 1e-4f) << "the list did not scroll to the entry";
    const auto draws = UiMeshes::Collect();
    EXPECT_TRUE(draws.back().clipped) << "the frame of a listed entry is clipped by the list";
}

// The mouse over a control veils it (lighter on a dark control, darker on a light one); over a
// control that is switched off, or over nothing, no veil is drawn.
TEST_F(UiFocusTest, TheMouseHighlightsTheControlItHovers) {
    auto* dark = MakeButton("Dark", nullptr, {100, 60}, {0, 200});
    dark->GetComponent<Image>()->color = {0.1f, 0.1f, 0.2f, 1.0f};
    auto* light = MakeButton("Light", nullptr, {100, 60}, {0, 0});
    light->GetComponent<Image>()->color = {0.95f, 0.95f, 0.95f, 1.0f};
    auto veil = [&](glm::vec2 at) -> std::optional<glm::vec4> {
        PointerInput::MouseMove(Touch(at));
        Step();
        const auto draws = UiMeshes::Collect();
        // The pictures are joined into one draw; a veil comes after them as one quad.
        if (draws.size() < 2 || draws.back().vertices.size() != 6) return std::nullopt;
        return draws.back().vertices.front().color;
    };
    auto onDark = veil({270, 680});
    ASSERT_TRUE(onDark);
    EXPECT_GT(onDark->r, 0.9f);
    auto onLight = veil({270, 480});
    ASSERT_TRUE(onLight);
    EXPECT_LT(onLight->r, 0.1f);
    EXPECT_FALSE(veil({20, 20})) << "a veil over nothing";
    light->interactable = false;
    EXPECT_FALSE(veil({270, 480})) << "a switched-off control is veiled";
}
