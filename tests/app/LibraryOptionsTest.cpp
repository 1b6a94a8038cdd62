/*
 * Checks how the music-folder, permission and library-scan arguments are parsed, and that the
 * run's song follows the library's selection. The parsing tests need no set-up: each hands an
 * argument list to ParseOptions and reads the result. The last test works on shared state instead,
 * the Blackboard instance and the SelectedSong provider, and resets both before it ends.
 */
#include <gtest/gtest.h>

#include "app/LibraryServices.h"
#include "app/Options.h"
#include "audio/SelectedSong.h"
#include "engine/World.h"
#include "library/Blackboard.h"

using namespace audio;

using app::ParseOptions;

TEST(LibraryOptionsTest, MusicFolderAndPermissionForEveryRun) {
    auto r = ParseOptions({"--headless", "--music-dir", "/srv/music", "--permission", "granted"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.musicDir, "/srv/music");
    EXPECT_EQ(r.options.permission, std::optional<bool>(true));
    EXPECT_EQ(ParseOptions({"--permission", "denied"}).options.permission, std::optional<bool>(false));
    // Without the flag the permission is empty, which is kept apart from the false that "denied"
    // gives.
    EXPECT_FALSE(ParseOptions({}).options.permission.has_value());
    EXPECT_FALSE(ParseOptions({}).options.libraryScan);
}

TEST(LibraryOptionsTest, LibraryScanTakesTheFoldersAndThePermissionOnly) {
    auto r = ParseOptions({"library", "scan", "--data-dir", "/d", "--music-dir", "/m", "--permission", "denied"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.libraryScan);
    // The scan turns headless on by itself; the flag is not on this line, and the next test has it
    // refused there.
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.dataDir, "/d");
    EXPECT_EQ(r.options.musicDir, "/m");
    EXPECT_EQ(r.options.permission, std::optional<bool>(false));
    EXPECT_TRUE(ParseOptions({"library", "scan"}).ok());
}

TEST(LibraryOptionsTest, MalformedLibraryAndPermissionOptionsAreRefused) {
    // Values match exactly, so "Granted" fails on its capital, and the two command words count
    // only in this order.
    const std::vector<std::vector<std::string>> cases = {
        {"--permission", "yes"},
        {"--permission", "Granted"},
        {"--permission"},
        {"--music-dir", ""},
        {"library"},
        {"library", "list"},
        {"library", "scan", "--frames", "3"},
        {"library", "scan", "--headless"},
        {"library", "scan", "--permission", "maybe"},
        {"scan", "library"},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const auto& a : args) line += a + " ";
        EXPECT_FALSE(ParseOptions(args).ok()) << line;
    }
}

TEST(LibraryOptionsTest, TheRunPlaysTheSongSelectedInTheLibrary) {
    app::InstallSelectedSongProvider();
    EXPECT_FALSE(SelectedSong::Path().has_value());
    auto blackboard = library::Blackboard::GetInstance();
    blackboard->Metadatas =
        std::vector<library::Metadata>{{"a.mp3", "/m/a.mp3", std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
    // A listed song is not yet a selected one.
    EXPECT_FALSE(SelectedSong::Path().has_value());
    blackboard->SelectSong("/m/a.mp3");
    EXPECT_EQ(SelectedSong::Path(), std::optional<std::string>("/m/a.mp3"));
    blackboard->Clear();
    EXPECT_FALSE(SelectedSong::Path().has_value());
    // The provider is static and would otherwise stay installed for later tests.
    SelectedSong::SetProvider({});
}
