// Another music folder from the settings: without a folder dialog the game's own browser opens,
// and the folder used becomes the library's (kept for the next launch), reading it is allowed,
// and the list is read again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "TempDir.h"
#include "TestWorld.h"
#include "app/LibraryServices.h"
#include "app/MusicFolderChoice.h"
#include "engine/Application.h"
#include "engine/FolderDialog.h"
#include "engine/Permissions.h"
#include "engine/Prefs.h"
#include "engine/platform/headless/HeadlessPermissions.h"
#include "engine/ui/Button.h"
#include "library/PermissionManager.h"
#include "library/SongsScanner.h"
#include "ui/FolderBrowser.h"
#include "ui/SettingsPanel.h"

using namespace library;
using namespace ui;

namespace fs = std::filesystem;
using namespace engine;

namespace {
// Keeps the preferences in one temporary folder and offers two more as music folders to move
// between. What the test changes is mostly static state, so SetUp and TearDown put it in a known
// condition around each test.
class MusicFolderChoiceTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Application::SetPersistentDataPath(data.path().string());
        Prefs::Load(data / "prefs.json");
        // With no folder dialog set, the button for choosing music has to fall back on the game's
        // own browser.
        FolderDialog::Set({});
    }
    void TearDown() override {
        // These settings are static and outlive the world, so they are dropped here, before the
        // base class takes the world down.
        SongsScanner::SetRootPath("");
        Permissions::SetService(nullptr);
        SettingsPanel::SetMusicFolderAccess({});
        TestWorld::TearDown();
    }
    TempDir data;
    TempDir first;
    TempDir second;
};
}  // namespace

TEST_F(MusicFolderChoiceTest, ChangeInTheSettingsOpensTheBrowserAndTheFolderUsedIsReadFromThenOn) {
    // The folder has to exist on disk, as Use refuses a path that is not a folder.
    fs::create_directories(second / "Albums");
    app::Options options;
    options.musicDir = first.path().string();
    // Reading starts out refused, so the permission found granted at the end can only have come
    // from picking the folder.
    app::SetUpLibraryServices(
        options, [](const std::string&) { return std::make_shared<headless::HeadlessPermissions>(false); });
    Create("PermissionManager")->AddComponent<PermissionManager>();
    EXPECT_EQ(SongsScanner::RootPath(), first.path().string());

    SettingsPanel* settings = SettingsPanel::Open();
    Step();
    ASSERT_NE(settings->chooseMusicButton, nullptr);
    ASSERT_NE(settings->allowMusicButton, nullptr) << "reading is still refused";
    settings->chooseMusicButton->onClick.Invoke();
    Step();
    FolderBrowser* browser = FolderBrowser::Current();
    ASSERT_NE(browser, nullptr) << "no folder dialog here: the game's own browser";
    EXPECT_EQ(browser->folder(), first.path().string()) << "it starts at the folder read now";
    // Choosing takes two steps: Enter moves the browser to the folder, and the use button then
    // takes the folder it is in.
    browser->Enter(second / "Albums");
    browser->useButton->onClick.Invoke();
    Step();
    EXPECT_EQ(SongsScanner::RootPath(), (second / "Albums"));
    EXPECT_EQ(Prefs::GetString(app::MusicFolderChoice::MusicFolderKey), (second / "Albums"));
    EXPECT_TRUE(World::Get().FindObjectOfType<PermissionManager>()->StorageReadPermissionGranted())
        << "picking a folder allows reading it";
    EXPECT_FALSE(Traced("library", "music-folder").empty());

    // The next launch without --music-dir reads the folder picked; a folder gone is forgotten.
    SongsScanner::SetRootPath("");
    // These options name no folder and the root was set anew just above, so the path expected
    // below has to come from the stored preference.
    app::SetUpLibraryServices(app::Options{},
                              [](const std::string&) { return std::make_shared<headless::HeadlessPermissions>(true); });
    EXPECT_EQ(SongsScanner::RootPath(), (second / "Albums"));
    // Remembered looks at the disk as well as the preference: once the folder is removed it gives
    // no path, and Use answers false for it.
    fs::remove_all(second / "Albums");
    EXPECT_EQ(app::MusicFolderChoice::Remembered(), "");
    EXPECT_FALSE(app::MusicFolderChoice::Use(second / "Albums")) << "not a folder";
}
