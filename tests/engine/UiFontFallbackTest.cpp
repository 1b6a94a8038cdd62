// Per-character font fallback of the desktop UI font, with the real fontconfig and SDL_ttf.
#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/platform/desktop/FontconfigLookup.h"
#include "engine/platform/sdl/SdlFont.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace {
using engine::LogLevel;
using engine::sdl::SdlFont;

constexpr float kSize = 32.0f;
// In a private-use plane: no installed font has it.
constexpr char32_t kNowhere = 0x10FFFD;

std::string Utf8Of(char32_t c) {
    std::string s;
    engine::utf8::Append(s, c);
    return s;
}

std::vector<char32_t> CharsOf(std::string_view text) {
    std::vector<char32_t> chars;
    for (std::size_t pos = 0; pos < text.size();) chars.push_back(engine::utf8::Next(text, pos));
    return chars;
}

// The alpha coverage of a drawn text, row by row, and its size.
struct Coverage {
    int w = 0;
    int h = 0;
    std::vector<Uint8> alpha;
    int At(int x, int y) const { return alpha[static_cast<std::size_t>(y * w + x)]; }
    bool Empty() const {
        return std::all_of(alpha.begin(), alpha.end(), [](Uint8 a) { return a == 0; });
    }
    // First and last rows with ink among columns [x0, x1); {-1, -1} when there is none.
    std::pair<int, int> InkRows(int x0, int x1) const {
        std::pair<int, int> rows{-1, -1};
        for (int y = 0; y < h; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(x, y) > 64) {
                    if (rows.first < 0) rows.first = y;
                    rows.second = y;
                }
        return rows;
    }
};

Coverage Draw(const SdlFont& font, const std::string& text) {
    Coverage c;
    SDL_Surface* s = font.Render(text, kSize, 0);
    if (!s) return c;
    c.w = s->w;
    c.h = s->h;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) c.alpha.push_back(static_cast<Uint8>(row[x] >> 24));
    }
    SDL_FreeSurface(s);
    return c;
}

class UiFontFallbackTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        std::string error;
        ASSERT_TRUE(font->Open(error)) << error;
        box = Draw(*font, Utf8Of(kNowhere));
    }
    void TearDown() override {
        engine::Fonts::SetMetrics(nullptr);
        TestWorld::TearDown();
    }
    // Asked of fontconfig directly, so a fallback that fails to find the font fails the tests.
    static bool HasCjkFont() { return engine::desktop::FontconfigLookup().Covering(U'夜').has_value(); }

    // The character is drawn from a font that has it: a non-empty picture that is not the box.
    void ExpectRealGlyph(char32_t c) const {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << std::uppercase << static_cast<unsigned>(c));
        EXPECT_TRUE(font->HasGlyph(c));
        EXPECT_GT(font->Measure(Utf8Of(c), kSize).x, 0.0f);
        Coverage drawn = Draw(*font, Utf8Of(c));
        EXPECT_FALSE(drawn.Empty());
        EXPECT_FALSE(drawn.w == box.w && drawn.alpha == box.alpha) << "drawn as the missing-glyph box";
    }

    std::shared_ptr<SdlFont> font = std::make_shared<SdlFont>(std::make_shared<engine::desktop::FontconfigLookup>());
    Coverage box;
};

TEST_F(UiFontFallbackTest, CyrillicGreekHebrewArabicAndLatinDrawRealGlyphs) {
    for (const char* name : {"Море и ветер", "Θάλασσα", "ים המלח", "بحر", "Ærøskøbing Ünïcödé"}) {
        SCOPED_TRACE(name);
        for (char32_t c : CharsOf(name))
            if (c != U' ') ExpectRealGlyph(c);
    }
    // The main font draws what it has itself.
    for (char32_t c : CharsOf("Kelp 42"))
        EXPECT_EQ(font->FileFor(c), font->path());
}

TEST_F(UiFontFallbackTest, MixedScriptNameDrawsEveryCharacterFromAFontThatHasIt) {
    if (!HasCjkFont()) GTEST_SKIP() << "no installed font has Japanese glyphs (scripts/setup.sh installs fonts-droid-fallback)";
    const std::string latin = " — Kelp · Море · Θάλασσα";
    const std::string name = "夜の海" + latin;
    for (char32_t c : CharsOf(name))
        if (c != U' ') ExpectRealGlyph(c);
    for (const char* cjk : {"夜の海", "大海原", "ひらがな カタカナ"})
        for (char32_t c : CharsOf(cjk))
            if (c != U' ') ExpectRealGlyph(c);
    // Korean and Thai come from the fonts setup installs for them.
    for (const char* name : {"바다의 노래", "ทะเล"}) {
        SCOPED_TRACE(name);
        if (!engine::desktop::FontconfigLookup().Covering(CharsOf(name).front()).has_value()) {
            ADD_FAILURE() << "no installed font for " << name << " (scripts/setup.sh installs fonts-nanum, fonts-tlwg-loma-ttf)";
            continue;
        }
        for (char32_t c : CharsOf(name))
            if (c != U' ') ExpectRealGlyph(c);
    }

    // Three ideographs take close to an em each; the main font's boxes would take far less.
    EXPECT_GT(font->Measure(name, kSize).x, font->Measure(latin, kSize).x + 3 * 0.8f * kSize);
    // What is measured is what is drawn.
    Coverage drawn = Draw(*font, name);
    EXPECT_EQ(static_cast<float>(drawn.w), font->Measure(name, kSize).x);
    EXPECT_EQ(static_cast<float>(drawn.h), font->Measure(name, kSize).y);
}

TEST_F(UiFontFallbackTest, FontconfigIsAskedOncePerNewCharacterOnly) {
    const std::string name = "夜の海 — Kelp " + Utf8Of(kNowhere);
    font->Measure(name, kSize);
    const int first = font->fallbackQueries();
    EXPECT_GE(first, 1);
    // Drawing and measuring known text again, at other sizes too, asks nothing.
    SDL_FreeSurface(font->Render(name, kSize, 1));
    font->Measure(name, 20.0f);
    font->Measure(name + "\n" + name, kSize);
    EXPECT_EQ(font->fallbackQueries(), first);
    if (!HasCjkFont()) GTEST_SKIP() << "no installed font has Japanese glyphs (scripts/setup.sh installs fonts-droid-fallback)";
    // Only the main font was open at first: 夜 asked, の and 海 came from the face it found;
    // the private-use character asked once more.
    EXPECT_EQ(first, 2);
    // A new ideograph comes from the face already open, without asking.
    font->Measure("大海原", kSize);
    EXPECT_EQ(font->fallbackQueries(), first);
}

TEST_F(UiFontFallbackTest, FallbackKeepsTheLineHeightAndTheBaseline) {
    const float line = font->Measure("Kelp", kSize).y;
    for (const char* text : {"夜の海", "夜の海 — Kelp", "Море Θάλασσα", "大海原"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(font->Measure(text, kSize).y, line);
        EXPECT_EQ(static_cast<float>(Draw(*font, text).h), line);
    }
    EXPECT_EQ(font->Measure("夜の海\nМоре", kSize).y, 2 * line);
    EXPECT_EQ(static_cast<float>(Draw(*font, "夜の海\nМоре").h), 2 * line);

    if (!HasCjkFont()) GTEST_SKIP() << "no installed font has Japanese glyphs (scripts/setup.sh installs fonts-droid-fallback)";
    // The ideograph stands on the same baseline as the Latin letter beside it: its ink ends
    // near where the H's does, and neither is cut at the edge of the line.
    const int split = static_cast<int>(font->Measure("H", kSize).x);
    Coverage drawn = Draw(*font, "H夜");
    auto latinInk = drawn.InkRows(0, split);
    auto cjkInk = drawn.InkRows(split, drawn.w);
    ASSERT_GE(latinInk.first, 0);
    ASSERT_GE(cjkInk.first, 0);
    EXPECT_NEAR(cjkInk.second, latinInk.second, 0.15 * kSize);
    EXPECT_GT(cjkInk.first, 0);
    EXPECT_LT(cjkInk.second, drawn.h - 1);
}

TEST_F(UiFontFallbackTest, EllipsisCutOfAJapaneseNameFitsAndStaysWholeCharacters) {
    engine::Fonts::SetMetrics(font);
    auto* text = Create("name")->AddComponent<engine::Text>();
    text->text = "夜の海を渡る長い旅の歌第二楽章ライブ録音";
    text->fontSize = static_cast<int>(kSize);
    text->ellipsis = true;
    const std::string mark = "…";
    const float whole = font->Measure(text->text, kSize).x;
    // From room for the mark alone to one pixel short of the whole name.
    for (float width : {40.0f, 0.3f * whole, 0.5f * whole, 0.77f * whole, whole - 1.0f}) {
        SCOPED_TRACE(width);
        const std::string shown = text->Shown(width);
        EXPECT_TRUE(engine::utf8::Valid(shown));
        ASSERT_GE(shown.size(), mark.size());
        ASSERT_EQ(shown.substr(shown.size() - mark.size()), mark);
        const std::string head = shown.substr(0, shown.size() - mark.size());
        ASSERT_EQ(text->text.compare(0, head.size(), head), 0) << "not a start of the name";
        EXPECT_LE(font->Measure(shown, kSize).x, width);
        // The longest start that fits: one character more does not.
        std::size_t next = head.size();
        engine::utf8::Next(text->text, next);
        EXPECT_GT(font->Measure(text->text.substr(0, next) + mark, kSize).x, width);
    }
}

TEST_F(UiFontFallbackTest, CharacterNoFontHasShowsTheMainFontsBoxAndIsLoggedOnce) {
    EXPECT_FALSE(font->HasGlyph(kNowhere));
    EXPECT_EQ(font->FileFor(kNowhere), font->path());
    EXPECT_FALSE(box.Empty()) << "the box is drawn";
    const std::string name = "A" + Utf8Of(kNowhere) + " B" + Utf8Of(kNowhere);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(font->Measure(name, kSize).x, font->Measure("A B", kSize).x);
        EXPECT_FALSE(Draw(*font, name).Empty());
    }
    EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                            [](const auto& line) { return line.second.find("U+10FFFD") != std::string::npos; }),
              1);
    EXPECT_FALSE(Logged(LogLevel::Error, ""));
}

TEST_F(UiFontFallbackTest, BytesThatAreNotUtf8DrawAsReplacementCharacters) {
    const std::string broken = std::string("Kelp \xE5\xA4") + "\xFF\x80 end";
    // Each byte that does not start a well-formed sequence stands for one replacement character.
    EXPECT_EQ(font->Measure(broken, kSize), font->Measure("Kelp \uFFFD\uFFFD\uFFFD\uFFFD end", kSize));
    Coverage drawn = Draw(*font, broken);
    EXPECT_EQ(static_cast<float>(drawn.w), font->Measure(broken, kSize).x);
    EXPECT_FALSE(drawn.Empty());
}

}  // namespace
