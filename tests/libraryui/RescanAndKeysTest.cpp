/*
 * Runs the library screen over temporary folders and drives it by button clicks, key presses and
 * stepped frames. A rescan works in the background, so the tests wait on the list, the trace or
 * the saved file before they compare results, then step frames for the status text. Other tests
 * follow the back key, the settings button, the later granting of the storage permission and the
 * header's layout. The folder, permission service and settings callbacks are set through static
 * calls, so the fixtures put them back after each test.
 */
#include <filesystem>
#include <set>

#include "AudioFixtures.h"
#include "LibraryScreenFixture.h"
#include "TempDir.h"
#include "engine/Application.h"
#include "engine/Scenes.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/headless/HeadlessPermissions.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFocus.h"
#include "library/MetadataDAL.h"
#include "library/PermissionManager.h"
#include "library/SongsScanner.h"
#include "libraryui/LibraryNavigation.h"
#include "libraryui/LibraryScreenParts.h"
#include "ui/QuestionPanel.h"
#include "ui/SettingsPanel.h"

using namespace library;
using namespace libraryui;
using namespace ui;
using namespace engine;

namespace {
// The screen over a real music folder, with the storage permission granted.
class RescanTest : public LibraryScreenFixture {
protected:
    void SetUp() override {
        LibraryScreenFixture::SetUp();
        Application::SetPersistentDataPath(data.path().string());
        SongsScanner::SetRootPath(music.path().string());
        Permissions::SetService(std::make_shared<headless::HeadlessPermissions>(true));
        Create("PermissionManager")->AddComponent<PermissionManager>();
    }
    // The root path and the permission service outlive the fixture, so they are reset here;
    // otherwise a later test would scan a folder that has been deleted.
    void TearDown() override {
        SongsScanner::SetRootPath("");
        Permissions::SetService(nullptr);
        LibraryScreenFixture::TearDown();
    }
    // As members, both folders exist before SetUp runs and are removed only after TearDown, so
    // their paths stay valid for the whole test.
    TempDir data;
    TempDir music;
};
}  // namespace

TEST_F(RescanTest, RescanAddsTheNewSongsAfterTheKnownOnesAndSavesThem) {
    MakeSong(music / "known.wav", Clip::Wav, {"Kept", {}});
    board->Metadatas = std::vector<Metadata>{Record(music / "known.wav", "Kept")};
    Open();
    ASSERT_TRUE(board->SelectSong(music / "known.wav"));
    EXPECT_EQ(screen.status->text, "1 song");
    MakeSong(music / "new one.wav", Clip::Wav, {"Fresh", {}});
    std::filesystem::create_directory(music.path() / "sub");
    MakeSong(music / "sub/new two.wav", Clip::Wav);
    // Plain text under an audio name: reading it fails and logs the "Exception: " error expected
    // below, but the rescan carries on. Four files in the folder therefore give three entries.
    WriteText(music / "broken.mp3", "not audio");

    auto* rescan = screen.rescan->GetComponent<Button>();
    ASSERT_TRUE(rescan->IsInteractable());
    rescan->onClick.Invoke();
    ASSERT_TRUE(WaitFor([&] { return Shown().size() == 3; })) << screen.status->text;
    std::vector<std::string> shown = Shown();
    EXPECT_EQ(shown[0], music / "known.wav");
    // The known song must keep the first place, but the two new ones are compared as a set, so the
    // test does not depend on the order in which the folder is walked.
    EXPECT_EQ(std::set<std::string>(shown.begin() + 1, shown.end()),
              (std::set<std::string>{music / "new one.wav", music / "sub/new two.wav"}));
    EXPECT_EQ(board->Metadatas->size(), 3u);
    EXPECT_EQ(board->SelectedSongMeta().SongPath, music / "known.wav");
    EXPECT_TRUE(Logged(LogLevel::Error, "Exception: "));
    Step(2);
    // What the rescan changed shows a while, then the count again.
    EXPECT_EQ(screen.status->text, "2 added, 0 removed");
    // Counts on 60 frames to a second; the two extra frames carry the clock past the moment the
    // result text gives way to the count.
    Step(static_cast<int>(LibraryRescanUI::ResultSeconds * 60) + 2);
    EXPECT_EQ(screen.status->text, "3 songs");
    // The library file lists the new songs too, for the next launch.
    ASSERT_TRUE(WaitFor([] {
        // The file may be written after the list has changed, so it is loaded again on each try,
        // and a load that returns nothing just means another try.
        auto saved = MetadataDAL::LoadMetadatas();
        return saved && saved->size() == 3;
    }));

    // A second rescan finds nothing new and changes nothing.
    rescan->onClick.Invoke();
    // The list stays the same this time, so it cannot show when the rescan ends. The first rescan
    // left one trace entry; a second one marks the end of this run.
    ASSERT_TRUE(
        WaitFor([&] { return !Traced("library", "rescanned").empty() && Traced("library", "rescanned").size() == 2; }));
    EXPECT_EQ(Traced("library", "rescanned").back()["args"][0], 0);
    EXPECT_EQ(Shown().size(), 3u);
    Step(1);
    EXPECT_EQ(screen.status->text, "0 added, 0 removed");
}

// No records are set on the board here, so no refresh comes: the button stays off and the status
// stays empty instead of showing a count of zero.
TEST_F(LibraryScreenFixture, RescanWaitsForTheFirstRefresh) {
    Open();
    Step();
    EXPECT_FALSE(screen.rescan->GetComponent<Button>()->interactable);
    EXPECT_EQ(screen.status->text, "");
}

// The back key on the list asks first; the back key again cancels; Enter on the question's
// focused answer (Quit) quits.
TEST_F(LibraryScreenFixture, BackOnTheListAsksBeforeItQuits) {
    Open();
    ASSERT_FALSE(Application::quitRequested());
    PointerInput::KeyDown(NavKey::Back);
    Step();
    EXPECT_FALSE(Application::quitRequested());
    ASSERT_NE(QuestionPanel::Current(LibraryBackKey::QuitQuestion), nullptr);
    PointerInput::KeyDown(NavKey::Back);
    Step(2);
    EXPECT_EQ(QuestionPanel::Current(LibraryBackKey::QuitQuestion), nullptr) << "the back key did not cancel";
    EXPECT_FALSE(Application::quitRequested());
    PointerInput::KeyDown(NavKey::Back);
    Step();
    // Enter acts on whatever holds the focus, so the test first makes sure that it is the "Yes"
    // button; without this, a failure to quit could come from the focus as well as from the
    // answer.
    ASSERT_NE(UiFocus::focused(), nullptr);
    EXPECT_EQ(UiFocus::focused()->name(), "Yes");
    PointerInput::KeyDown(NavKey::Enter);
    Step();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(LibraryScreenFixture, BackInTheRunReturnsToTheListThroughTheSceneManager) {
    // The manager has to survive the scene load below, because the second half of the test
    // destroys it by hand.
    scenes->gameObject()->DontDestroyOnLoad();
    int lists = 0;
    Scenes::Register(SceneManager::MusicLibraryScene, [&] { ++lists; });
    std::vector<SceneType> announced;
    // Records what the manager announces, which tells a switch made through it from a direct load;
    // the count of lists alone would be the same for both.
    scenes->LoadingScene.Add([&](SceneType t) { announced.push_back(t); });
    Create("BackKey")->AddComponent<RunBackKey>();
    PointerInput::KeyDown(NavKey::Back);
    Step(2);
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(announced, std::vector<SceneType>{SceneType::MusicLibrary});
    // Without a scene manager (the run started on its own) the list is loaded directly.
    Destroy(scenes->gameObject());
    Step();
    LibraryNavigation::BackToLibrary();
    Step();
    EXPECT_EQ(lists, 2);
}

TEST_F(LibraryScreenFixture, TheSettingsButtonBesideRescanOpensThePlayersSettings) {
    Open();
    ASSERT_NE(screen.settings, nullptr);
    // Side by side in the header, not overlapping.
    auto corners = [](GameObject* go) { return go->GetComponent<RectTransform>()->GetWorldCorners(); };
    // Corner 0 is the bottom left and corner 2 the top right, so the check below compares the
    // right edge of the settings button with the left edge of the rescan button.
    auto settings = corners(screen.settings);
    auto rescan = corners(screen.rescan);
    EXPECT_LT(settings[2].x, rescan[0].x);
    EXPECT_FLOAT_EQ(settings[0].y, rescan[0].y);
    ASSERT_EQ(SettingsPanel::Current(), nullptr);
    screen.settings->GetComponent<Button>()->onClick.Invoke();
    Step();
    ASSERT_NE(SettingsPanel::Current(), nullptr);
    SettingsPanel::Current()->Close();
    Step();
    EXPECT_EQ(SettingsPanel::Current(), nullptr);
}

namespace {
// The screen over a real music folder whose reading was refused at the first question.
class PermissionLaterTest : public RescanTest {
protected:
    // The base fixture grants the permission, so its service is replaced here with one built to
    // refuse.
    void SetUp() override {
        RescanTest::SetUp();
        Permissions::SetService(std::make_shared<headless::HeadlessPermissions>(false));
        SettingsPanel::MusicFolderAccess access;
        // Both callbacks look the manager up when they are called and use it without a null check,
        // so they need the PermissionManager that the base SetUp creates.
        access.refused = [] {
            return !World::Get().FindObjectOfType<PermissionManager>()->StorageReadPermissionGranted();
        };
        access.allow = [] {
            // Asks for the rescan only once reading is allowed. This is what fills the list in the
            // test below, where the rescan button is never pressed.
            if (World::Get().FindObjectOfType<PermissionManager>()->AllowReadPermission())
                LibraryRescanUI::RequestRescan();
        };
        SettingsPanel::SetMusicFolderAccess(std::move(access));
    }
    void TearDown() override {
        // Cleared before the world goes down, so that a settings panel opened by a later test does
        // not call back into a world without a PermissionManager.
        SettingsPanel::SetMusicFolderAccess({});
        RescanTest::TearDown();
    }
};
}  // namespace

TEST_F(PermissionLaterTest, TheSettingsOfferToAllowReadingAndAllowingReadsTheSongsAtOnce) {
    MakeSong(music / "mine.wav", Clip::Wav, {"Mine", {}});
    // This song lies in the data folder, outside the scanned root, so the scan cannot find it; it
    // must stay in the list all the same.
    std::string own = data / "Kelpwater - Duskline.mp3";
    MakeSong(own, Clip::Mp3);
    board->Metadatas = std::vector<Metadata>{Record(own)};
    Open();
    SettingsPanel* panel = SettingsPanel::Open();
    Step();
    ASSERT_NE(panel->allowMusicButton, nullptr);
    panel->allowMusicButton->onClick.Invoke();
    EXPECT_FALSE(panel->allowMusicButton->gameObject()->activeSelf()) << "nothing more to allow";
    panel->Close();
    ASSERT_TRUE(WaitFor([&] { return Shown().size() == 2; })) << screen.status->text;
    EXPECT_EQ(Shown()[0], own) << "the default song's copy stays";
    EXPECT_EQ(Shown()[1], music / "mine.wav");
    // Reading allowed, the settings have nothing more to offer.
    Step();
    EXPECT_EQ(SettingsPanel::Open()->allowMusicButton, nullptr);
}

TEST_F(RescanTest, RescanDropsSongsGoneFromTheFolderAndListsEachPathOnce) {
    MakeSong(music / "stays.wav", Clip::Wav);
    MakeSong(music / "goes.wav", Clip::Wav);
    // "stays.wav" is recorded twice on purpose: three records show as two entries, and the
    // repeated path must not come back with the rescan.
    board->Metadatas =
        std::vector<Metadata>{Record(music / "stays.wav"), Record(music / "goes.wav"), Record(music / "stays.wav")};
    Open();
    ASSERT_EQ(Shown().size(), 2u);
    std::filesystem::remove(music.path() / "goes.wav");
    MakeSong(music / "new.wav", Clip::Wav);
    screen.rescan->GetComponent<Button>()->onClick.Invoke();
    ASSERT_TRUE(WaitFor([&] { return !Traced("library", "rescanned").empty(); }));
    Step(2);
    EXPECT_EQ(Shown(), (std::vector<std::string>{music / "stays.wav", music / "new.wav"}));
    ASSERT_EQ(board->Metadatas->size(), 2u);
    // The arguments are songs added, then removed. "new.wav" is the one added and "goes.wav" the
    // one removed; dropping the second record of "stays.wav" does not count as a removal.
    EXPECT_EQ(Traced("library", "rescanned").back()["args"], nlohmann::json::array({1, 1}));
    EXPECT_EQ(screen.screen->visibleSongs().size(), 2u);
    Step(2);
    EXPECT_EQ(screen.status->text, "1 added, 1 removed");
}

// The header takes more controls: each new one goes left of the last, and a taller header (a
// second row) pushes the list's top down by as much, leaving the title row where it was.
TEST_F(LibraryScreenFixture, TheHeaderTakesMoreControlsAndASecondRow) {
    Open();
    auto bounds = [](GameObject* go) { return QuadBounds(go->GetComponent<RectTransform>()->GetWorldCorners()); };
    GameObject* sort = LibraryScreenLayout::AddHeaderButton(screen, "Sort", "Sort", 180.0f);
    Step();
    UiRect sortBox = bounds(sort), settingsBox = bounds(screen.settings), rescanBox = bounds(screen.rescan);
    EXPECT_LT(sortBox.max().x, settingsBox.min.x);
    EXPECT_LT(settingsBox.max().x, rescanBox.min.x);
    EXPECT_FLOAT_EQ(sortBox.min.y, settingsBox.min.y);
    // A ratio of widths leaves out the canvas scale: 180 / 250 = 0.72 whatever the screen size.
    EXPECT_NEAR(sortBox.size.x / settingsBox.size.x, 180.0f / 250.0f, 1e-4f);

    // Measured after the Sort button is in place and before the header grows, so the difference
    // below comes from the height alone.
    const float listTop = bounds(screen.listView->gameObject()).max().y;
    const float scale = screen.canvas->GetComponent<Canvas>()->scaleFactor();
    const float before = screen.header->gameObject()->GetComponent<RectTransform>()->sizeDelta().y;
    LibraryScreenLayout::SetHeaderHeight(screen, before + 100.0f);
    Step();
    // The header height is in canvas units and the bounds are in pixels, hence the scale: at a
    // factor of 0.5, 100 units move the list by 50 pixels. y grows upwards, so moving down means a
    // smaller value.
    EXPECT_NEAR(bounds(screen.listView->gameObject()).max().y, listTop - 100.0f * scale, 0.01f);
    EXPECT_FLOAT_EQ(bounds(screen.rescan).min.y, rescanBox.min.y);
}
