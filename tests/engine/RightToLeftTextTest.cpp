// Right-to-left and mixed lines of the desktop UI font: levels and order by the bidirectional
// algorithm, Arabic shaped with its script, measured as drawn and cut with "…".
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/GameObject.h"
#include "engine/platform/desktop/FontconfigLookup.h"
#include "engine/platform/sdl/SdlFont.h"
#include "engine/platform/sdl/TextBidi.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using engine::sdl::SdlFont;
namespace TextBidi = engine::sdl::TextBidi;
constexpr float kSize = 32.0f;

// Columns of a drawn text that hold ink, left to right.
std::vector<bool> InkColumns(const SdlFont& font, const std::string& text, int& width) {
    std::vector<bool> ink;
    SDL_Surface* s = font.Render(text, kSize, 0);
    width = s ? s->w : 0;
    if (!s) return ink;
    ink.assign(static_cast<size_t>(s->w), false);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) > 64) ink[static_cast<size_t>(x)] = true;
    }
    SDL_FreeSurface(s);
    return ink;
}
}  // namespace

TEST(TextBidi, LevelsFollowTheParagraphsFirstStrongCharacter) {
    struct Case {
        std::u32string text;
        std::vector<std::uint8_t> levels;
    };
    const std::vector<Case> cases = {
        {U"ab c", {0, 0, 0, 0}},
        {U"אב ג", {1, 1, 1, 1}},
        {U"a אב", {0, 0, 1, 1}},
        {U"אב a", {1, 1, 1, 2}},
        {U"بح 12", {1, 1, 1, 2, 2}},
        {U"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(TextBidi::Levels(c.text), c.levels) << c.text.size();
}

TEST(TextBidi, RunsAreDrawnInTheReversedOrderOfEachOddStretch) {
    using Order = std::vector<std::size_t>;
    EXPECT_EQ(TextBidi::VisualOrder({0, 0, 0}), (Order{0, 1, 2}));
    EXPECT_EQ(TextBidi::VisualOrder({1, 1, 1}), (Order{2, 1, 0}));
    EXPECT_EQ(TextBidi::VisualOrder({0, 1, 1, 0}), (Order{0, 2, 1, 3}));
    // A left-to-right number inside a right-to-left line keeps its own order.
    EXPECT_EQ(TextBidi::VisualOrder({1, 2, 2, 1}), (Order{3, 1, 2, 0}));
    EXPECT_TRUE(TextBidi::VisualOrder({}).empty());
}

TEST(TextBidi, ScriptsOfLettersAndNoneForCommonCharacters) {
    EXPECT_EQ(TextBidi::TagName(TextBidi::ScriptTag(U'a')), "Latn");
    EXPECT_EQ(TextBidi::TagName(TextBidi::ScriptTag(U'ש')), "Hebr");
    EXPECT_EQ(TextBidi::TagName(TextBidi::ScriptTag(U'م')), "Arab");
    for (char32_t c : {U'1', U' ', U'.', U'\u064E'}) EXPECT_EQ(TextBidi::ScriptTag(c), 0u) << static_cast<unsigned>(c);
}

class RightToLeftText : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        std::string error;
        ASSERT_TRUE(font->Open(error)) << error;
    }
    void TearDown() override {
        engine::Fonts::SetMetrics(nullptr);
        TestWorld::TearDown();
    }
    std::shared_ptr<SdlFont> font = std::make_shared<SdlFont>(std::make_shared<engine::desktop::FontconfigLookup>());
};

TEST_F(RightToLeftText, ArabicLettersJoin) {
    // Joined, a letter takes its narrower initial, medial and final forms.
    const float isolated = font->Measure("ب", kSize).x;
    const float joined = font->Measure("ببب", kSize).x;
    EXPECT_GT(isolated, 0.0f);
    EXPECT_LT(joined, 3.0f * isolated - 1.0f);
}

TEST_F(RightToLeftText, AHebrewWordStartsAtTheRightAndAMixedLineKeepsEachPartsOrder) {
    // "א" alone and "א" followed by a space and a dot: the dot goes to the left of the letter.
    int letterWidth = 0;
    std::vector<bool> letter = InkColumns(*font, "א", letterWidth);
    int lineWidth = 0;
    std::vector<bool> line = InkColumns(*font, "א .", lineWidth);
    ASSERT_GT(lineWidth, letterWidth);
    EXPECT_EQ(static_cast<float>(lineWidth), font->Measure("א .", kSize).x) << "drawn as measured";
    // The letter's ink lies at the right end, the dot's at the left.
    auto firstInk = [](const std::vector<bool>& ink) {
        for (size_t i = 0; i < ink.size(); ++i)
            if (ink[i]) return static_cast<int>(i);
        return -1;
    };
    EXPECT_GE(firstInk(line), 0);
    EXPECT_LT(firstInk(line), lineWidth - letterWidth) << "something is drawn left of the letter";
    std::vector<bool> right(line.end() - letterWidth, line.end());
    EXPECT_EQ(right, letter);
    // Mixed: "ab אב" is as wide as its parts side by side.
    EXPECT_NEAR(font->Measure("ab אב", kSize).x,
                font->Measure("ab ", kSize).x + font->Measure("אב", kSize).x, 1.0f);
}

TEST_F(RightToLeftText, ALongArabicNameIsCutWithAnEllipsisThatFits) {
    engine::Fonts::SetMetrics(font);
    auto* go = engine::GameObject::Create("Label");
    go->AddComponent<engine::RectTransform>()->SetSizeDelta({200.0f, 50.0f});
    auto* label = go->AddComponent<engine::Text>();
    label->fontSize = static_cast<int>(kSize);
    label->ellipsis = true;
    label->text = "موسيقى الليل الطويلة جدا في المدينة";
    const std::string& shown = label->Shown(200.0f);
    EXPECT_LT(shown.size(), label->text.size());
    EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026");
    EXPECT_EQ(label->text.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0) << "a start of the name";
    EXPECT_LE(font->Measure(shown, kSize).x, 200.0f);
}
