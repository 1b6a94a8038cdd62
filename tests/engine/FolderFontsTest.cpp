// The shipped fonts' lookup (the browser's, which has no installed fonts): the first file is the
// sans face; a character goes to the first file that has it; missing files are no answer.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/sdl/FolderFonts.h"

namespace {
const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kCjk = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

TEST(FolderFonts, TheFirstFileIsTheSansFaceAndEachCharacterGoesToTheFirstFileThatHasIt) {
    if (!std::filesystem::exists(kSans) || !std::filesystem::exists(kCjk))
        GTEST_SKIP() << "scripts/setup.sh installs fonts-dejavu-core and fonts-droid-fallback";
    engine::sdl::FolderFonts fonts({kSans, "/no/such/font.ttf", kCjk});
    ASSERT_TRUE(fonts.Sans());
    EXPECT_EQ(fonts.Sans()->file, kSans);
    struct Case {
        char32_t c;
        std::optional<std::string> file;
    };
    for (Case c : {Case{U'A', kSans}, Case{U'Ж', kSans}, Case{U'夜', kCjk}, Case{U'\U0001F9FF', std::nullopt}}) {
        SCOPED_TRACE(static_cast<unsigned>(c.c));
        auto face = fonts.Covering(c.c);
        EXPECT_EQ(face ? std::optional<std::string>(face->file) : std::nullopt, c.file);
    }
    EXPECT_FALSE(engine::sdl::FolderFonts({"/no/such/font.ttf"}).Sans());
    EXPECT_FALSE(engine::sdl::FolderFonts({}).Sans());
}
}  // namespace
