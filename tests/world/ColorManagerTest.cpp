/*
 * Runs a ColorManager through simulated frames and follows the platform colour in three places:
 * the material, the colour event and the stored preference. On waking, the manager shows the
 * stored colour, or shows and stores the default if there is none. The player start event then
 * begins a cycle of a random wait and a fade, and the new colour is stored only once its fade is
 * complete. Tests predict the random values by making the same draws from the same seed
 * beforehand.
 */
#include <vector>

#include "MaterialFixture.h"
#include "TempDir.h"
#include "base/EventManager.h"
#include "base/Utils.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/tween/Tweens.h"
#include "world/Base64.h"
#include "world/ColorManager.h"
#include "world/PlayerPrefsX.h"
#include "world/UtilsColor.h"

using namespace base;
using namespace world;

using engine::LogLevel;
using engine::Material;
using engine::Prefs;

namespace {
constexpr double kFrame = 1.0 / 60.0;
const char* const kKey = "LAST_COLOR_USED";
// The channels all differ, so a swapped channel cannot go unnoticed.
const glm::vec4 kDefault(0.2f, 0.4f, 0.6f, 1.0f);

/// Keeps every platform colour published on the bus.
struct ColourLog {
    // In order of arrival, so back() is the latest colour; tests clear it to begin a new period of
    // observation.
    std::vector<glm::vec4> colours;
    void OnChangePlatformColor(glm::vec4 c) { colours.push_back(c); }
};
}  // namespace

class ColorManagerTest : public MaterialFixture {
protected:
    // Subscribes before a manager exists, so the colour published while it wakes is caught too.
    void SetUp() override {
        MaterialFixture::SetUp();
        EventManager::OnChangePlatformColor.Subscribe(&log, &ColourLog::OnChangePlatformColor);
    }
    void TearDown() override {
        // The event outlives the fixture, while the log is a member of it: a subscription left
        // behind would point to a destroyed object.
        EventManager::OnChangePlatformColor.Unsubscribe(&log, &ColourLog::OnChangePlatformColor);
        MaterialFixture::TearDown();
    }
    /// A colour manager on a new object, past its first frame.
    ColorManager* Build() {
        // The object starts inactive so that the default colour and the material list are in place
        // when the component wakes.
        object = CreateInactive("Colors");
        auto* manager = object->AddComponent<ColorManager>();
        manager->defaultColor = kDefault;
        manager->materialColorChange = {platform};
        object->SetActive(true);
        Step();
        return manager;
    }
    double now() const { return engine::Time::realtimeSinceStartup(); }

    Material* platform = NewMaterial("Platform");
    ColourLog log;
    engine::GameObject* object = nullptr;
};

TEST_F(ColorManagerTest, TheFirstLaunchShowsAndStoresTheDefaultColour) {
    Build();
    EXPECT_EQ(platform->color(), kDefault);
    ASSERT_FALSE(log.colours.empty());
    EXPECT_EQ(log.colours.back(), kDefault);
    auto bytes = Base64::Decode(Prefs::GetString(kKey));
    ASSERT_TRUE(bytes.has_value());
    // One leading byte, checked to be 0 below, and 16 more: room for four channels of four bytes.
    EXPECT_EQ(bytes->size(), 17u);
    EXPECT_EQ((*bytes)[0], 0);
    EXPECT_EQ(PlayerPrefsX::GetColor(kKey), kDefault);
}

TEST_F(ColorManagerTest, TheStoredColourIsShownAndLeftAsItIs) {
    Prefs::SetString(kKey, "AAAAgD8AAAAAAAAAAAAAgD8=");
    Build();
    EXPECT_EQ(platform->color(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(log.colours.back(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Prefs::GetString(kKey), "AAAAgD8AAAAAAAAAAAAAgD8=");
}

// An unreadable value is not treated like a missing one: the result is all zeros, not
// defaultColor.
TEST_F(ColorManagerTest, ACorruptStoredColourShowsTransparentBlackAfterTheErrorLine) {
    Prefs::SetString(kKey, "this is not a colour");
    Build();
    EXPECT_TRUE(Logged(LogLevel::Error, "Corrupt preference file for LAST_COLOR_USED"));
    EXPECT_EQ(platform->color(), glm::vec4(0.0f));
}

TEST_F(ColorManagerTest, BeforeThePlayerStartsTheColourStaysPut) {
    Build();
    log.colours.clear();
    // Longer than the longest wait of 20 s and a fade of 3 s together, so a cycle begun too early
    // would show.
    StepSeconds(30.0);
    EXPECT_TRUE(log.colours.empty());
    EXPECT_EQ(platform->color(), kDefault);
}

TEST_F(ColorManagerTest, FromTheStartItFadesToRandomColoursOnRealTimeAndStoresEachOne) {
    Build();
    // On scaled time the wait and the fade would take five times as long and miss the moments
    // checked below.
    SetTimeScale(0.2f);
    base::Utils::SetSeed(11);
    // The manager draws the colour first and the delay second; the same order here, followed by
    // the same seed again, makes both values known in advance.
    glm::vec4 target = world::Utils::GetRandomColor();
    float delay = base::Utils::RandomRange(3.0f, 20.0f);
    base::Utils::SetSeed(11);
    EventManager::DOPlayerStartEvent();
    // It reacts once per scene.
    EventManager::DOPlayerStartEvent();
    EXPECT_EQ(engine::Tweens::activeCount(), 1u);
    // Later waits are measured from this moment, so whole-frame rounding in one wait does not add
    // to the next.
    const double start = now();

    log.colours.clear();
    StepSeconds(delay - 2 * kFrame);
    EXPECT_TRUE(log.colours.empty());
    EXPECT_EQ(platform->color(), kDefault);

    // Halfway: every step publishes, the material follows, the stored colour waits.
    StepSeconds(delay + 1.5 - (now() - start));
    // Half of the 3 s fade is about 90 frames; the lower limit leaves slack for where the fade
    // begins.
    EXPECT_GT(log.colours.size(), 60u);
    EXPECT_EQ(platform->color(), log.colours.back());
    EXPECT_NE(platform->color(), kDefault);
    EXPECT_NE(platform->color(), target);
    EXPECT_EQ(PlayerPrefsX::GetColor(kKey), kDefault);

    StepSeconds(delay + 3.0 + 2 * kFrame - (now() - start));
    EXPECT_EQ(platform->color(), target);
    EXPECT_EQ(PlayerPrefsX::GetColor(kKey), target);
    // And the next fade is already waiting.
    EXPECT_TRUE(engine::Tweens::IsTweening(object->GetComponent<ColorManager>()));
}

TEST_F(ColorManagerTest, AnInterruptedFadeLeavesThePreviousColourForTheNextScene) {
    Build();
    base::Utils::SetSeed(11);
    EventManager::DOPlayerStartEvent();
    // The limit of 1500 frames is 25 s, enough for the longest wait and a whole fade.
    ASSERT_TRUE(StepUntil([&] { return platform->color() != kDefault; }, 60 * 25));
    Step(30);
    // Killing the tween mid-fade skips the store at its end, so the next manager still finds the
    // old colour.
    engine::Tweens::KillAll();
    engine::Destroy(object);
    Step();

    Build();
    EXPECT_EQ(platform->color(), kDefault);
}

TEST_F(ColorManagerTest, BecomingInactiveWritesThePreferencesFile) {
    TempDir dir;
    // Sets the file to be written; the deactivation below does the writing.
    Prefs::Load(dir / "prefs.json");
    Build();
    object->SetActive(false);
    std::string text = ReadText(dir / "prefs.json");
    EXPECT_NE(text.find("\"LAST_COLOR_USED\":\"" + Prefs::GetString(kKey) + "\""), std::string::npos) << text;
}
