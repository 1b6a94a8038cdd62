/*
 * Checks how the desktop service settles the storage permission from three sources: an answer
 * given on the command line, one remembered in Prefs, and the player's, which comes from a
 * question callback or from the game itself. The fixture gives each test a preferences file in its
 * own folder and a list of the folders the callback was asked about, which the services of a test
 * share. A restart is played by resetting Prefs, loading the same file and building a new service.
 * The headless service is checked beside it, both directly and through the static Permissions
 * calls.
 */
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/Permissions.h"
#include "engine/Prefs.h"
#include "engine/platform/desktop/DesktopPermissions.h"
#include "engine/platform/headless/HeadlessPermissions.h"

using namespace engine;
using desktop::DesktopPermissions;

namespace {
// The permission the services here can grant; the camera's name serves as the example of one that
// stays refused.
const std::string kStorage = Permissions::ReadExternalStorage;
}  // namespace

class DesktopPermissionsTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Prefs::Load(dir / "prefs.json");
    }
    // The service is global and one test installs its own, so it is removed here before the next
    // test starts.
    void TearDown() override {
        Permissions::SetService(nullptr);
        TestWorld::TearDown();
    }
    /// A question that records the folder it names and gives the prepared answer.
    DesktopPermissions::Question Answering(std::optional<bool> answer) {
        // The callback writes into the fixture, so a service holding it must not outlive the test.
        // An empty answer stands for a question that could not be shown.
        return [this, answer](const std::string& folder) {
            asked.push_back(folder);
            return answer;
        };
    }
    TempDir dir;
    std::vector<std::string> asked;
};

TEST_F(DesktopPermissionsTest, TheQuestionIsAskedOnceAndTheAnswerRemembered) {
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        // The list and the preferences outlast a round; without clearing both, the second round
        // would start with the first one's question and answer.
        asked.clear();
        Prefs::DeleteAll();
        DesktopPermissions first("/home/u/Music", std::nullopt, Answering(answer));
        EXPECT_FALSE(first.IsGranted(kStorage));
        first.Request(kStorage);
        // The second request must not ask again, even when the first answer was a refusal.
        first.Request(kStorage);
        EXPECT_EQ(asked, std::vector<std::string>{"/home/u/Music"});
        EXPECT_EQ(first.IsGranted(kStorage), answer);

        // The next start reads the saved answer and does not ask.
        Prefs::Reset();
        // The test saves nothing itself, so the next service finds the answer only if it has
        // already reached the file.
        Prefs::Load(dir / "prefs.json");
        // This question would give the opposite answer, so asking again would show in the result
        // as well as in the count.
        DesktopPermissions next("/home/u/Music", std::nullopt, Answering(!answer));
        next.Request(kStorage);
        EXPECT_EQ(asked.size(), 1u);
        EXPECT_EQ(next.IsGranted(kStorage), answer);
    }
}

TEST_F(DesktopPermissionsTest, TheCommandLineAnswerOverridesAndIsNotRemembered) {
    // The remembered answer and the prepared question both contradict the command line in each
    // half, so neither can produce the expected result.
    Prefs::SetString(DesktopPermissions::PrefKey, "denied");
    DesktopPermissions granted("/m", true, Answering(false));
    granted.Request(kStorage);
    EXPECT_TRUE(granted.IsGranted(kStorage));
    Prefs::SetString(DesktopPermissions::PrefKey, "granted");
    DesktopPermissions denied("/m", false, Answering(true));
    denied.Request(kStorage);
    EXPECT_FALSE(denied.IsGranted(kStorage));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Prefs::GetString(DesktopPermissions::PrefKey), "granted");
}

TEST_F(DesktopPermissionsTest, AQuestionThatCannotBeShownRefusesAndAsksAgainNextTime) {
    DesktopPermissions service("/m", std::nullopt, Answering(std::nullopt));
    service.Request(kStorage);
    EXPECT_FALSE(service.IsGranted(kStorage));
    // No answer is stored, since a stored refusal would keep the second request from asking.
    EXPECT_FALSE(Prefs::HasKey(DesktopPermissions::PrefKey));
    service.Request(kStorage);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(Logged(LogLevel::Warning, "could not be shown"));
}

TEST_F(DesktopPermissionsTest, OtherPermissionsAndAStrangeRememberedValueStayRefused) {
    DesktopPermissions service("/m", true, Answering(true));
    EXPECT_FALSE(service.IsGranted("android.permission.CAMERA"));
    service.Request("android.permission.CAMERA");
    EXPECT_TRUE(asked.empty());
    // A remembered text that is neither granted nor denied must not count as a grant.
    Prefs::SetString(DesktopPermissions::PrefKey, "maybe");
    DesktopPermissions unsure("/m", std::nullopt, Answering(true));
    EXPECT_FALSE(unsure.IsGranted(kStorage));
}

TEST_F(DesktopPermissionsTest, HeadlessRunsNeverAskAndRefuseUnlessGiven) {
    // A remembered grant is there to be found, yet the headless service must not use it.
    Prefs::SetString(DesktopPermissions::PrefKey, "granted");
    headless::HeadlessPermissions plain(std::nullopt);
    plain.Request(kStorage);
    EXPECT_FALSE(plain.IsGranted(kStorage));
    headless::HeadlessPermissions given(true);
    EXPECT_TRUE(given.IsGranted(kStorage));
    // Without any service nothing is granted and a request returns at once.
    Permissions::SetService(nullptr);
    Permissions::Request(kStorage);
    EXPECT_FALSE(Permissions::IsGranted(kStorage));
    Permissions::SetService(std::make_shared<headless::HeadlessPermissions>(true));
    EXPECT_TRUE(Permissions::IsGranted(kStorage));
}

TEST_F(DesktopPermissionsTest, AllowingInTheSettingsGrantsWithoutAskingAndIsRemembered) {
    DesktopPermissions refused("/home/u/Music", std::nullopt, Answering(false));
    refused.Request(kStorage);
    ASSERT_FALSE(refused.IsGranted(kStorage));
    refused.Allow(kStorage);
    EXPECT_TRUE(refused.IsGranted(kStorage));
    EXPECT_EQ(asked.size(), 1u) << "the button is the answer: no second question";
    EXPECT_EQ(Prefs::GetString(DesktopPermissions::PrefKey), "granted");
    // A later start reads the remembered answer and asks nothing.
    DesktopPermissions later("/home/u/Music", std::nullopt, Answering(false));
    later.Request(kStorage);
    EXPECT_TRUE(later.IsGranted(kStorage));
    // All three services append to the same list, so a count still at one proves the later start
    // asked nothing.
    EXPECT_EQ(asked.size(), 1u);
    // A run told "denied" on its command line is allowed for the rest of it once the player says so.
    DesktopPermissions told("/home/u/Music", false, Answering(false));
    ASSERT_FALSE(told.IsGranted(kStorage));
    told.Allow(kStorage);
    EXPECT_TRUE(told.IsGranted(kStorage));
    // Other permissions stay refused.
    told.Allow("android.permission.CAMERA");
    EXPECT_FALSE(told.IsGranted("android.permission.CAMERA"));
}

// Without a question of its own the desktop leaves the question to the game: it names the
// folder while no answer is known (not when the command line answered), and remembers the
// game's answer as it remembers its own.
TEST_F(DesktopPermissionsTest, TheGameAsksInItsOwnLookAndTheAnswerIsRemembered) {
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        // Without this the answer remembered in the first round would leave the second with no
        // question to put.
        Prefs::DeleteAll();
        DesktopPermissions game("/home/u/Music", std::nullopt, nullptr);
        // The folder is returned for the game to show in its question; an empty result means there
        // is nothing to ask.
        EXPECT_EQ(game.PlayerQuestion(kStorage), std::optional<std::string>("/home/u/Music"));
        EXPECT_EQ(game.PlayerQuestion("android.permission.CAMERA"), std::nullopt);
        game.Request(kStorage);
        EXPECT_FALSE(game.IsGranted(kStorage)) << "Request answered by itself";
        // The game hands the player's choice back here, which settles the permission and ends the
        // question for this service and for the next start.
        game.Answer(kStorage, answer);
        EXPECT_EQ(game.IsGranted(kStorage), answer);
        EXPECT_EQ(game.PlayerQuestion(kStorage), std::nullopt) << "asked again after the answer";

        Prefs::Reset();
        Prefs::Load(dir / "prefs.json");
        DesktopPermissions next("/home/u/Music", std::nullopt, nullptr);
        EXPECT_EQ(next.PlayerQuestion(kStorage), std::nullopt);
        EXPECT_EQ(next.IsGranted(kStorage), answer);
    }
    DesktopPermissions told("/home/u/Music", false, nullptr);
    EXPECT_EQ(told.PlayerQuestion(kStorage), std::nullopt) << "the command line's answer holds";
    DesktopPermissions boxed("/home/u/Music", std::nullopt, Answering(true));
    EXPECT_EQ(boxed.PlayerQuestion(kStorage), std::nullopt) << "a service with its own question asks itself";
}
