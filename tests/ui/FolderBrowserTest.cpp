// The game's own folder browser: what it lists, how it moves between folders and pages, and
// what using or cancelling (the back key) hands back.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/BackClosable.h"
#include "ui/FolderBrowser.h"

using namespace ui;

namespace fs = std::filesystem;
using namespace engine;

// Both tests build real folders in a temporary directory, open a browser there and drive it
// through its own buttons, its paging call or the back key. They step the world after opening and
// after moves before reading the folder and its buttons.
TEST_F(TestWorld, TheFolderBrowserListsVisibleSubfoldersByNameAndHandsBackTheOneUsed) {
    TempDir root;
    for (const char* name : {"b", "A", ".hidden", "c d", "Zed"}) fs::create_directories(root / name);
    WriteText(root / "a file.mp3", "not a folder");
    // Case is ignored in the order: plain byte order would put "Zed" before "b".
    EXPECT_EQ(FolderBrowser::Subfolders(root.path().string()), (std::vector<std::string>{"A", "b", "c d", "Zed"}));
    EXPECT_TRUE(FolderBrowser::Subfolders(root / "missing").empty());

    std::optional<std::string> chosen;
    // Only "b" exists, so the browser has to climb two levels from "there" to reach it.
    FolderBrowser* browser = FolderBrowser::Open(root / "b/not/there", [&](const std::string& f) { chosen = f; });
    Step();
    EXPECT_EQ(browser->folder(), root / "b") << "the nearest folder that exists";
    EXPECT_TRUE(browser->folderButtons().empty());
    browser->upButton->onClick.Invoke();
    Step();
    EXPECT_EQ(browser->folder(), root.path().string());
    ASSERT_EQ(browser->folderButtons().size(), 4u);
    // The buttons follow the sorted list, so index 2 of A, b, c d, Zed is "c d".
    browser->folderButtons()[2]->onClick.Invoke();
    Step();
    EXPECT_EQ(browser->folder(), root / "c d");
    browser->useButton->onClick.Invoke();
    Step();
    EXPECT_EQ(chosen, std::optional<std::string>(root / "c d"));
    EXPECT_EQ(FolderBrowser::Current(), nullptr);
}

TEST_F(TestWorld, TheFolderBrowserPagesALongListAndTheBackKeyCancels) {
    TempDir root;
    for (int i = 0; i < 19; ++i) fs::create_directories(root / ("folder " + std::to_string(100 + i)));
    bool called = false;
    FolderBrowser* browser = FolderBrowser::Open(root.path().string(), [&](const std::string&) { called = true; });
    Step();
    EXPECT_EQ(browser->folderButtons().size(), FolderBrowser::PageSize);
    browser->Page(1);
    browser->Page(1);
    Step();
    EXPECT_EQ(browser->page(), 2);
    // Pages count from 0, so page 2 holds what two full pages leave. That needs a page size of 7
    // to 9: 8 would give 8, 8 and 3.
    EXPECT_EQ(browser->folderButtons().size(), 19u - 2 * FolderBrowser::PageSize);
    browser->Page(1);
    EXPECT_EQ(browser->page(), 2) << "no page past the last";
    // The screens hand the back key to the topmost panel first.
    EXPECT_TRUE(BackClosable::CloseTopmost());
    Step();
    EXPECT_EQ(FolderBrowser::Current(), nullptr);
    // Cancelling must not run the callback, or the caller would take it for a choice.
    EXPECT_FALSE(called);
}
