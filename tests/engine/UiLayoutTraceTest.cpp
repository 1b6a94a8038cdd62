#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "engine/Trace.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutName.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayoutTrace.h"

using namespace engine;
using Entry = UiLayoutTrace::Element;

namespace {
class UiLayoutTraceTest : public UiFixture {
protected:
    // A button at a canvas position (from the centre), with a caption when one is given.
    Button* MakeButton(const std::string& name, glm::vec2 size, glm::vec2 at, const std::string& caption = "",
                       Transform* parent = nullptr) {
        Image* face = Picture(name, parent, size, at);
        auto* button = face->gameObject()->AddComponent<Button>();
        if (!caption.empty()) {
            auto* label = Element(name + "Caption", face->transform(), size)->gameObject()->AddComponent<Text>();
            label->text = caption;
            label->raycastTarget = false;
        }
        return button;
    }

    std::vector<Entry> Elements() { return UiLayoutTrace::Current().elements; }
};
}  // namespace

// Buttons are named by their role, else their caption, else their object; rectangles are in
// pixels from the top-left; a button switched off, or under a canvas group that lets touches
// through or is not interactable, is left out.
TEST_F(UiLayoutTraceTest, ListsTheTappableButtonsByNameWithTheirRectangles) {
    MakeButton("PlayButton", {200, 100}, {0, 0}, "Play");
    MakeButton("Plus", {40, 40}, {-200, 300}, "+")->gameObject()->AddComponent<LayoutName>()->name = "Volume up";
    MakeButton("Bare", {40, 40}, {200, 300});
    MakeButton("Off", {40, 40}, {0, -300}, "Off")->interactable = false;
    auto* ghost = MakeButton("Ghost", {40, 40}, {0, -400}, "Ghost");
    ghost->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Step(1);
    auto layout = UiLayoutTrace::Current();
    EXPECT_EQ(layout.width, 540);
    EXPECT_EQ(layout.height, 960);
    EXPECT_EQ(layout.elements, (std::vector<Entry>{{"Play", {170, 430, 200, 100}},
                                                     {"Volume up", {50, 160, 40, 40}},
                                                     {"Bare", {450, 160, 40, 40}}}));
}

// An entry half scrolled out of a masked list gives its visible part; one wholly outside is
// not listed. A button under a named element that is not a button (the banner) is still
// listed, so the overlap shows; one under a cover that catches touches is not.
TEST_F(UiLayoutTraceTest, ClipsToMasksAndLooksThroughTheBannerButNotThroughCovers) {
    auto* list = Picture("List", nullptr, {300, 200}, {0, 200});
    list->gameObject()->AddComponent<RectMask2D>();
    MakeButton("Half", {300, 100}, {0, 100}, "Half", list->transform());
    MakeButton("Gone", {300, 100}, {0, -300}, "Gone", list->transform());
    MakeButton("Under", {200, 60}, {0, -430}, "Under");
    auto* banner = Picture("Banner", nullptr, {540, 100}, {0, -430});
    banner->gameObject()->AddComponent<LayoutName>()->name = "banner";
    MakeButton("Covered", {100, 50}, {0, -100}, "Covered");
    Picture("Cover", nullptr, {540, 200}, {0, -100});
    Step(1);
    // The list spans y 180..380 from the top; Half straddles its top edge, and its lower half
    // lies in it from 180 to 230.
    EXPECT_EQ(Elements(), (std::vector<Entry>{{"Half", {120, 180, 300, 50}},
                                                {"Under", {170, 880, 200, 60}},
                                                {"banner", {0, 860, 540, 100}}}));
}

// With the trace on, a record is written at the end of a frame whose layout differs from the
// last one written, and only then: a resize or a new button writes one, a still frame none.
TEST_F(UiLayoutTraceTest, RecordsEachChangeOnce) {
    std::vector<nlohmann::json> records;
    int sink = Trace::AddSink([&](const nlohmann::json& r) {
        if (r["kind"] == "ui" && r["name"] == "layout") records.push_back(r);
    });
    MakeButton("A", {100, 100}, {0, 0}, "A");
    Step(3);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["args"], nlohmann::json::parse(R"([540,960,[{"name":"A","rect":[220,430,100,100]}]])"));
    Screen::SetSize(1080, 1920);
    Step(2);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]["args"][0], 1080);
    MakeButton("B", {10, 10}, {100, 100}, "B");
    Step(2);
    EXPECT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2]["args"][2].size(), 2u);
    Trace::RemoveSink(sink);
}
