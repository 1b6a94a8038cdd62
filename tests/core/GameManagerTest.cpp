/*
 * Exercises the session that counts points, holds the speed and lays rings along the tube. The
 * fixture builds a small run scene and listens to the session's broadcasts; a test then calls the
 * session or raises EventManager events, and compares the session's fields, the pooled rings, the
 * stored preferences and the recorded broadcasts. Work done by the start routine needs Step or
 * StepUntil, while event handlers answer at once. Tests about a late stage write spawnCount
 * directly instead of laying that many rings.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MiniTube.h"
#include "TempDir.h"
#include "TestWorld.h"
#include "audio/SlowMotionLogic.h"
#include "base/EventManager.h"
#include "base/ObjectPooling.h"
#include "base/Utils.h"
#include "core/GameManager.h"
#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "world/CubePlatform.h"
#include "world/PlatformParent.h"
#include "world/RingBuilder.h"

using namespace base;
using namespace world;
using namespace engine;

namespace {
// What the session tells the rest of the run.
struct SessionEvents {
    std::vector<float> speeds;
    std::vector<std::int32_t> points;
    // Pairs of the decrease to show and its sign, which is -1 when the speed goes down.
    std::vector<std::pair<float, std::int32_t>> shown;
    void OnSpeed(float s) { speeds.push_back(s); }
    void OnPoint(std::int32_t p) { points.push_back(p); }
    void OnAdd(const AddSpeed& a) { shown.emplace_back(a.decrease, a.sign); }
    // Forgets what set-up broadcast, so that a test can count the events of its own action.
    void Clear() {
        speeds.clear();
        points.clear();
        shown.clear();
    }
    // The events are static and know this object by pointer, so each handler added here has to be
    // removed in the destructor, or a later broadcast would reach a dead listener.
    SessionEvents() {
        EventManager::OnSetSpeed.Subscribe(this, &SessionEvents::OnSpeed);
        EventManager::OnSetPoint.Subscribe(this, &SessionEvents::OnPoint);
        EventManager::OnSetAddSpeed.Subscribe(this, &SessionEvents::OnAdd);
    }
    ~SessionEvents() {
        EventManager::OnSetSpeed.Unsubscribe(this, &SessionEvents::OnSpeed);
        EventManager::OnSetPoint.Unsubscribe(this, &SessionEvents::OnPoint);
        EventManager::OnSetAddSpeed.Unsubscribe(this, &SessionEvents::OnAdd);
    }
};

// A hole in a ring is a cube whose renderer is off, so the holes number eight minus this count.
int PresentCubes(const PlatformParent& ring) {
    int present = 0;
    for (auto& cube : ring.CubePlatforms) present += cube->m_renderer->enabled();
    return present;
}
}  // namespace

class GameManagerTest : public TestWorld {
protected:
    // Listens from the fixture's construction on, so it also hears what the session broadcasts
    // when it starts. Tests that care only about later events call Clear first.
    SessionEvents events;
    std::unique_ptr<MiniTube> tube;
    ObjectPooling* pool = nullptr;
    PlatformParent* sceneRing = nullptr;
    core::GameManager* session = nullptr;

    // The run scene: the player, pools of rings and points, the session, and the scene's own
    // ring at z 10, 3 long (unless told to leave it out).
    void Build(float pointSpeed, int numPlatformAtStart, bool withSceneRing = true) {
        // A fixed seed before anything is created, so that random choices repeat from run to run.
        base::Utils::SetSeed(7);
        tube = std::make_unique<MiniTube>();
        GameObject* point = GameObject::Create(CubePlatform::pointTemplate, nullptr, false);
        // The builder adds nothing: these points are bare objects, enough for tests that only ask
        // whether a point is still active.
        point->SetBuilder([](GameObject&) {});
        // The ring entry must stay first, because PooledRings reads list 0 of the pool.
        pool = Create("ObjectPooling")
                   ->AddComponent<ObjectPooling>(
                       std::vector<ObjectPoolClass>{{RingBuilder::CreateTemplate(), 4}, {point, 4}});
        session = Create("GameManager")->AddComponent<core::GameManager>(pointSpeed, numPlatformAtStart);
        if (withSceneRing) {
            sceneRing = RingBuilder::Build(*Create("SceneRing"));
            // Centred on 10 and 3 long, the ring covers z 8.5 to 11.5, and the first pooled ring
            // has to begin at 11.5.
            sceneRing->transform()->SetPosition({0.0f, 0.0f, 10.0f});
            sceneRing->transform()->SetLocalScale({1.0f, 1.0f, 3.0f});
        }
    }
    GameObject* Point() { return pool->Spawn(CubePlatform::pointTemplate); }
    // Rings spawned from the pool and still in use, in spawn order of the pool's list.
    std::vector<PlatformParent*> PooledRings() const {
        std::vector<PlatformParent*> out;
        // Rings that were put away stay in the pool's list, so the active flag tells which ones
        // are in use. The scene's own ring is not in this list.
        for (auto& copy : pool->pooledObjects[0])
            if (copy && copy->activeSelf()) out.push_back(copy->GetComponent<PlatformParent>());
        return out;
    }
};

TEST_F(GameManagerTest, StartSetsTheRunUpAndLaysTheFirstRingsAfterGrowingWaits) {
    Build(0.0f, 4);
    // Both values are deliberately wrong: the session's start has to replace 0.3 with 1 and -1
    // with 60.
    SetTimeScale(0.3f);
    Application::SetTargetFrameRate(-1);
    std::vector<float> spawnedAt;
    std::vector<long long> spawnedInFrame;
    // Looks at the count after each step and stamps each new ring with the time and frame. The
    // inner loop would also catch two rings laid in one frame. The bound of 60 frames ends the
    // loop if rings stop coming, and the size check below then fails.
    for (int frame = 0; frame < 60 && spawnedAt.size() < 4; ++frame) {
        Step();
        while (static_cast<int>(spawnedAt.size()) < session->spawnCount) {
            spawnedAt.push_back(Time::time());
            spawnedInFrame.push_back(Time::frameCount());
        }
    }
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Physics::gravity(), glm::vec3(0.0f));
    ASSERT_FALSE(events.points.empty());
    EXPECT_EQ(events.points.front(), 0);

    ASSERT_EQ(spawnedAt.size(), 4u);
    // The routine starts in the first frame; its first ring comes in the next one, then ring k
    // after a further k × 0.1 s.
    EXPECT_EQ(spawnedInFrame[0], 2);
    const float expected[] = {0.0f, 0.1f, 0.3f, 0.6f};
    // The waits add up: 0.1, then 0.2 more, then 0.3 more give 0.1, 0.3 and 0.6 s. A wait can end
    // only on a frame, hence a tolerance of just over one frame.
    for (size_t k = 1; k < 4; ++k) EXPECT_NEAR(spawnedAt[k] - spawnedAt[0], expected[k], 1.01f / 60.0f) << "ring " << k;
}

TEST_F(GameManagerTest, RingsJoinEndToEndAfterTheScenesRing) {
    Build(1.0f, 2);
    ASSERT_TRUE(StepUntil([&] { return session->spawnCount == 2; }, 60));
    std::vector<PlatformParent*> rings = PooledRings();
    ASSERT_EQ(rings.size(), 2u);
    // The scene's ring ends at 10 + 1.5 = 11.5. At speed 1 a ring is 3.45 long, so the centres are
    // 11.5 + 1.725 = 13.225 and 13.225 + 3.45 = 16.675.
    const float zs[] = {13.225f, 16.675f};
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_NEAR(rings[k]->transform()->localScale().z, 3.45f, 1e-3f);
        EXPECT_NEAR(rings[k]->transform()->position().z, zs[k], 1e-3f) << "ring " << k;
    }
    // These two fields are what the next ring is placed from: last centre, plus half the last
    // length, plus half the new length. They must always describe the same ring.
    EXPECT_EQ(session->lastPosZ, rings[1]->transform()->localPosition().z);
    EXPECT_EQ(session->lastScaleZ, rings[1]->transform()->localScale().z);
}

TEST_F(GameManagerTest, EachPatternIsBuiltOnThePatternOfTwoSpawnsBefore) {
    Build(0.0f, 0);
    // Late in a run every pattern built on a reference has three or four holes.
    session->spawnCount = 300;
    std::vector<PlatformParent*> rings;
    std::vector<std::shared_ptr<Obstacle>> patterns;
    // The first two rings have no pattern two spawns back to build on and keep all eight cubes.
    // The third is the first one with a reference, so it is the first with holes.
    for (int k = 0; k < 3; ++k) {
        GameObject* ring = session->SpawnPlatform();
        ASSERT_NE(ring, nullptr);
        rings.push_back(ring->GetComponent<PlatformParent>());
        patterns.push_back(session->currentObstacle);
        EXPECT_EQ(rings.back()->obstacle, session->currentObstacle);
    }
    EXPECT_EQ(session->spawnCount, 303);
    // lastObstacle trails currentObstacle by one spawn. When a fourth ring is asked for, it
    // therefore holds the second pattern, the one of two spawns before.
    EXPECT_EQ(session->lastObstacle, patterns[1]);
    EXPECT_EQ(PresentCubes(*rings[0]), 8);
    EXPECT_EQ(PresentCubes(*rings[1]), 8);
    // Four holes leave 8 - 4 = 4 cubes and three leave 8 - 3 = 5.
    EXPECT_GE(PresentCubes(*rings[2]), 4);
    EXPECT_LE(PresentCubes(*rings[2]), 5);
}

TEST_F(GameManagerTest, ACollectedPointScoresAndLowersTheSpeedClampedAtZero) {
    struct Case {
        float timeScale, speed, expectedSpeed, shown;
    };
    // At scales 1 and 0.98 a point takes 1 off the speed; at 0.5 it takes 2.6, so 5 becomes 2.4.
    // In the first case only 0.4 is left and the speed stops at 0, yet the shown decrease is still
    // the full 1.
    const Case cases[] = {
        {1.0f, 0.4f, 0.0f, 1.0f},
        {1.0f, 5.0f, 4.0f, 1.0f},
        {0.5f, 5.0f, 2.4f, 2.6f},
        {0.98f, 5.0f, 4.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale) + ", speed " + std::to_string(c.speed));
        Build(c.speed, 0);
        SetTimeScale(c.timeScale);
        events.Clear();
        GameObject* point = Point();
        EventManager::DOAddOnePoint(point);
        EXPECT_FALSE(point->activeSelf());
        EXPECT_EQ(session->point(), 1);
        EXPECT_EQ(events.points, std::vector<std::int32_t>{1});
        EXPECT_NEAR(session->pointSpeed(), c.expectedSpeed, 1e-5f);
        // One point means one speed broadcast, and it carries the value after the clamp.
        ASSERT_EQ(events.speeds.size(), 1u);
        EXPECT_EQ(events.speeds[0], session->pointSpeed());
        ASSERT_EQ(events.shown.size(), 1u);
        EXPECT_NEAR(events.shown[0].first, c.shown, 1e-5f);
        EXPECT_EQ(events.shown[0].second, -1);
        // Removes this case's session before the next is built; two live sessions would both
        // answer the next point event.
        World::Get().Clear();
    }
}

TEST_F(GameManagerTest, TheShownDecreaseGrowsWithTheCombo) {
    Build(10.0f, 0);
    GameObject* meter = Create("ComboMeter");
    // The steps are created before the component, because its images are used right after it is
    // added, with no step in between.
    for (int k = 0; k < 3; ++k) Create("Step" + std::to_string(k), meter->transform())->AddComponent<Image>();
    auto* combo = meter->AddComponent<audio::SlowMotionLogic>();
    // One full image and one half full give a combo of 2, so a partly filled step counts as well.
    combo->images[0]->SetFillAmount(1.0f);
    combo->images[1]->SetFillAmount(0.5f);
    ASSERT_EQ(combo->comboCount(), 2);

    session->Remove1Speed();
    EXPECT_EQ(session->pointSpeed(), 9.0f);
    ASSERT_EQ(events.shown.size(), 1u);
    // The combo is added to the shown value alone: the speed drops by 1, from 10 to 9, while 1 + 2
    // = 3 is displayed.
    EXPECT_EQ(events.shown[0].first, 3.0f);
}

TEST_F(GameManagerTest, SpeedStepsFollowTheTimeScaleOnceElevenRingsHaveSpawned) {
    struct Case {
        float timeScale;
        int spawnCount;
        float expected;
    };
    // At scales 1 and 0.98 the step is a full 1; at 0.97 and 0.5 it equals the scale, giving 5.97
    // and 5.5. With 10 rings or fewer nothing is added and nothing is broadcast.
    const Case cases[] = {
        {1.0f, 11, 6.0f}, {0.98f, 11, 6.0f}, {0.97f, 11, 5.97f}, {0.5f, 11, 5.5f}, {1.0f, 10, 5.0f}, {1.0f, 0, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("time scale " + std::to_string(c.timeScale) + ", spawn count " + std::to_string(c.spawnCount));
        Build(5.0f, 0);
        SetTimeScale(c.timeScale);
        session->spawnCount = c.spawnCount;
        events.Clear();
        session->Add1Speed();
        EXPECT_NEAR(session->pointSpeed(), c.expected, 1e-5f);
        EXPECT_EQ(events.speeds.size(), c.spawnCount >= 11 ? 1u : 0u);
        World::Get().Clear();
    }
}

TEST_F(GameManagerTest, AFallenRingIsAlwaysReplacedButRaisesTheSpeedOnlyFromElevenSpawns) {
    Build(5.0f, 0);
    session->spawnCount = 10;
    // No step runs in this test, so the end of the tube is written by hand. The values match the
    // scene's ring, which ends at 11.5.
    session->lastPosZ = 10.0f;
    session->lastScaleZ = 3.0f;
    EventManager::DODespawnPlatformEvent();
    EXPECT_EQ(session->spawnCount, 11);
    // The speed is decided before the new ring is counted: the handler still saw 10 spawns, so
    // this event leaves the speed at 5 and only the next one raises it.
    EXPECT_EQ(session->pointSpeed(), 5.0f);
    ASSERT_EQ(PooledRings().size(), 1u);

    EventManager::DODespawnPlatformEvent();
    EXPECT_EQ(session->spawnCount, 12);
    EXPECT_EQ(session->pointSpeed(), 6.0f);
    std::vector<PlatformParent*> rings = PooledRings();
    ASSERT_EQ(rings.size(), 2u);
    // The speed rose before the replacement was spawned, so it is longer than the first one.
    const float first = base::Utils::GetZScaleCube(5.0f);
    const float second = base::Utils::GetZScaleCube(6.0f);
    EXPECT_EQ(rings[1]->transform()->localScale().z, second);
    EXPECT_NEAR(rings[1]->transform()->position().z, 11.5f + first + second * 0.5f, 1e-4f);
}

TEST_F(GameManagerTest, ARingLeftBehindByThePlayerIsReplacedAtTheFarEnd) {
    Build(0.0f, 3);
    ASSERT_TRUE(StepUntil([&] { return session->spawnCount == 3; }, 60));
    // At speed 0 rings are 3 long, so the centres are 13, 16 and 19 and the next belongs at 19 + 3
    // = 22. Adding one whole length works only because neighbours are equally long.
    const float farEnd = session->lastPosZ + session->lastScaleZ;
    // Past the scene's ring (10 ± 1.5, bound 5) but not yet past the first spawned one (13).
    tube->pivot->transform()->SetPosition({0.0f, 0.0f, 16.0f - tube->player->originalPosition.z});
    Step();
    EXPECT_FALSE(sceneRing->gameObject()->activeSelf());
    EXPECT_EQ(session->spawnCount, 4);
    EXPECT_NEAR(session->lastPosZ, farEnd, 1e-4f);
    EXPECT_EQ(PooledRings().size(), 4u);
}

TEST_F(GameManagerTest, LostRunsCountUpToTheInterstitialPointAndStartAgain) {
    TempDir dir;
    // Ties the preferences to a file in the temporary folder, which is read back below.
    Prefs::Load(dir / "prefs.json");
    Build(0.0f, 0);
    // The fifth loss puts the first counter back to 0 and the sixth starts it again, while the
    // second counter runs on to 6.
    const std::int32_t expected[] = {1, 2, 3, 4, 0, 1};
    for (int run = 0; run < 6; ++run) {
        // A loss raises both phases but is counted once, by the start phase; the end phase alone
        // leaves the counters untouched.
        EventManager::DOAnimFailEvent(AnimFail::start);
        EventManager::DOAnimFailEvent(AnimFail::end);
        EXPECT_EQ(Prefs::GetInt("GAMEOVER_COUNT", -1), expected[run]) << "run " << run + 1;
        EXPECT_EQ(Prefs::GetInt("GAMEOVER_COUNT_RATEUS", -1), run + 1);
        // Each count is flushed to the file at once.
        const auto saved = nlohmann::json::parse(ReadText(dir / "prefs.json"));
        EXPECT_EQ(saved["int"]["GAMEOVER_COUNT"], expected[run]);
        EXPECT_EQ(saved["int"]["GAMEOVER_COUNT_RATEUS"], run + 1);
        // The message first appears in the fifth run. The log is not cleared between runs, so the
        // sixth still finds it.
        EXPECT_EQ(Logged(LogLevel::Info, "Interstitial point reached after 5 lost runs"), run >= 4);
    }
}

TEST_F(GameManagerTest, TheStoredBestFollowsTheCountOnceItIsBeaten) {
    // Stored before Build, so that the session begins with 10 as the best to beat.
    Prefs::SetInt("BEST_SCORE", 10);
    Build(20.0f, 0);
    struct Row {
        int points;
        std::int32_t best;
    };
    // Reaching 10 only equals the best and changes nothing; 11 is the first count to replace it.
    const Row steps[] = {{9, 10}, {10, 10}, {11, 11}, {12, 12}, {15, 15}};
    for (const Row& s : steps) {
        while (session->point() < s.points) session->Add1Point();
        session->SetPointSpeed(session->pointSpeed() + 1.0f);
        EXPECT_EQ(base::Utils::bestScore(), s.best) << "at " << s.points << " points";
    }
    // The session's own field keeps the best from before the run, although the stored one has
    // moved on to 15.
    EXPECT_EQ(session->bestScore, 10);

    // No speed change follows this point, so it is the failure that stores 16 as both last and
    // best score.
    session->Add1Point();
    EventManager::DOAnimFailEvent(AnimFail::start);
    EXPECT_EQ(base::Utils::bestScore(), 16);
    EXPECT_EQ(base::Utils::lastScore(), 16);
}

TEST_F(GameManagerTest, BothFailurePhasesStoreTheLastScoreAndKeepAHigherBest) {
    Prefs::SetInt("BEST_SCORE", 10);
    Build(0.0f, 0);
    session->SetPoint(3);
    // Only the end phase is raised, to show that it stores the scores without the start phase. A
    // score of 3 becomes the last score but leaves the best at 10; 12 then replaces both.
    EventManager::DOAnimFailEvent(AnimFail::end);
    EXPECT_EQ(base::Utils::lastScore(), 3);
    EXPECT_EQ(base::Utils::bestScore(), 10);
    EXPECT_FALSE(Prefs::HasKey("GAMEOVER_COUNT"));
    session->SetPoint(12);
    EventManager::DOAnimFailEvent(AnimFail::end);
    EXPECT_EQ(base::Utils::lastScore(), 12);
    EXPECT_EQ(base::Utils::bestScore(), 12);
}

TEST_F(GameManagerTest, OnlyTheFirstTouchBroadcastsTheSpeed) {
    Build(7.5f, 0);
    // Lets the session start and then drops what that broadcast, so the list below holds only what
    // the touches caused.
    Step();
    events.Clear();
    MiniTube::Press(false);
    Step();
    MiniTube::Release();
    Step();
    MiniTube::Press(true);
    Step();
    EXPECT_EQ(events.speeds, std::vector<float>{7.5f});
}

TEST_F(GameManagerTest, AMissedPointIsPutAwayWithoutScoreOrSpeed) {
    Build(5.0f, 0);
    GameObject* point = Point();
    EventManager::DODesactivatePointTrigger(point);
    EXPECT_FALSE(point->activeSelf());
    EXPECT_EQ(session->point(), 0);
    EXPECT_EQ(session->pointSpeed(), 5.0f);
    // Clear was not called and no step was made, so this also shows that Build alone broadcasts
    // neither speed nor points.
    EXPECT_TRUE(events.speeds.empty());
    EXPECT_TRUE(events.points.empty());
}

TEST_F(GameManagerTest, AnInactiveSessionHearsNothing) {
    Build(5.0f, 0);
    // With 20 spawns a heard despawn would both lay a ring and raise the speed, so either effect
    // would be noticed.
    session->spawnCount = 20;
    session->gameObject()->SetActive(false);
    GameObject* point = Point();
    InputTouch::OnTouched.Raise(TouchDirection::left);
    EventManager::DODespawnPlatformEvent();
    EventManager::DOAddOnePoint(point);
    EventManager::DODesactivatePointTrigger(point);
    EventManager::DOAnimFailEvent(AnimFail::start);
    // Either of the two point events would have put the point away.
    EXPECT_TRUE(point->activeSelf());
    EXPECT_EQ(session->spawnCount, 20);
    EXPECT_EQ(session->point(), 0);
    EXPECT_TRUE(events.speeds.empty());
    EXPECT_FALSE(Prefs::HasKey("GAMEOVER_COUNT"));
}

TEST_F(GameManagerTest, DestroyingTheSessionKillsEveryTweenAndFlushesThePreferences) {
    TempDir dir;
    Prefs::Load(dir / "prefs.json");
    Build(0.0f, 0);
    // The tween lasts five seconds and only one step follows, so it cannot have finished by
    // itself.
    Tweens::DOLocalMoveX(Create("Tweened")->transform(), 5.0f, 5.0f);
    // The test does not flush this value, so finding it in the file shows that destroying the
    // session wrote it.
    Prefs::SetInt("LAST_SCORE", 4);
    Destroy(session->gameObject());
    Step();
    EXPECT_EQ(Tweens::activeCount(), 0u);
    EXPECT_EQ(nlohmann::json::parse(ReadText(dir / "prefs.json"))["int"]["LAST_SCORE"], 4);
}

TEST_F(GameManagerTest, WithoutARingInTheSceneTheTubeIsLaidFromItsDefaults) {
    Build(0.0f, 1, false);
    ASSERT_TRUE(StepUntil([&] { return session->spawnCount == 1; }, 10));
    // The missing ring is reported as an error, but the start routine carries on and still lays
    // its ring.
    EXPECT_TRUE(Logged(LogLevel::Error, "no ring"));
    // From z -1 and length -1: -1 - 0.5 + 3 / 2.
    EXPECT_NEAR(PooledRings()[0]->transform()->position().z, 0.0f, 1e-5f);
}
