/*
 * Checks that `TryLoadTexture` either replaces a texture's size and pixels and raises its version,
 * or returns false and changes none of them. Both tests work on files in a temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "world/ExtensionMethods.h"

using engine::Texture;

namespace {
// A 2 × 1 texture of two known pixels, to see whether a failed load touched it.
Texture Known() {
    return Texture(2, 1, {10, 20, 30, 255, 40, 50, 60, 255});
}
}  // namespace

TEST(TryLoadTexture, FailuresLeaveTheTextureAsItWas) {
    TempDir dir;
    WriteText(dir / "notes.jpeg", "this is plain text, not a picture");
    WriteText(dir / "empty.png", "");
    std::filesystem::create_directory(dir / "folder.png");
    for (std::string path :
         {dir / "missing.png", dir / "notes.jpeg", dir / "empty.png", dir / "folder.png", std::string()}) {
        SCOPED_TRACE(path);
        Texture t = Known();
        // The version is compared as well as the pixels, so rewriting identical content on failure
        // would also be caught.
        auto before = t.version();
        EXPECT_FALSE(world::ExtensionMethods::TryLoadTexture(t, path));
        EXPECT_EQ(t.width(), 2);
        EXPECT_EQ(t.height(), 1);
        EXPECT_EQ(t.pixels(), Known().pixels());
        EXPECT_EQ(t.version(), before);
    }
}

TEST(TryLoadTexture, AnImageFileGivesTheTextureItsSizeAndPixels) {
    TempDir dir;
    // 3 × 2 pixels, red on top, blue below.
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 3; ++i) rgba.insert(rgba.end(), {255, 0, 0, 255});
    for (int i = 0; i < 3; ++i) rgba.insert(rgba.end(), {0, 0, 255, 255});
    // PNG data under a .jpeg name: the load succeeds only if the format is not taken from the
    // extension.
    ASSERT_TRUE(engine::WritePng(dir / "cover.jpeg", 3, 2, rgba));
    // Starting at 64 x 64 shows that the load resizes the texture instead of filling the old one.
    Texture t(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 0));
    auto before = t.version();
    ASSERT_TRUE(world::ExtensionMethods::TryLoadTexture(t, dir / "cover.jpeg"));
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.height(), 2);
    EXPECT_EQ(t.pixels(), rgba);
    EXPECT_GT(t.version(), before);
}
