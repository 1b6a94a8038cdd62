/*
 * Checks PlatformParent, the ring of eight cubes the player runs on, from its pattern to its
 * despawn. Set shows an Obstacle on the cubes, gathers the cubes around the player as candidates
 * for points, shuffles them and then draws whether to spawn any. Speed and spawn count come from
 * the session, the sector from the player, and points from the pool, so a test must prepare these
 * before calling Set. The length is fixed on activation and later decides when the ring lies
 * behind the player.
 */
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RingScene.h"
#include "TestWorld.h"
#include "base/EventManager.h"
#include "base/Utils.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "world/CubePlatform.h"

using namespace world;
using namespace engine;

namespace {
// Counts the despawn reports, and whether the ring was still active when each came.
struct DespawnLog {
    // May stay null; ringWasActive then remains false.
    PlatformParent* ring = nullptr;
    int count = 0;
    bool ringWasActive = false;
    void OnDespawn() {
        ++count;
        // Sampled inside the event, which shows whether the report comes before the ring is
        // switched off.
        ringWasActive = ring && ring->gameObject()->activeSelf();
    }
    DespawnLog() { base::EventManager::OnDespawnPlatformEvent.Subscribe(this, &DespawnLog::OnDespawn); }
    // The event is shared by all tests and was given this object's address, so the subscription
    // has to end with the object.
    ~DespawnLog() { base::EventManager::OnDespawnPlatformEvent.Unsubscribe(this, &DespawnLog::OnDespawn); }
};

std::shared_ptr<Obstacle> Pattern(std::vector<int> holes = {}) {
    auto pattern = std::make_shared<Obstacle>(nullptr, 0);
    for (int h : holes) pattern->Desactivate(h);
    return pattern;
}

// Replays the draws of a ring's point placement: the shuffle of the candidates, then the chance.
bool ReplayedChanceHits(std::uint32_t seed, int candidates, int n) {
    // The order of draws must match the one in Set. Only the number of candidates matters here,
    // not their values, because it decides how many numbers the shuffle consumes.
    base::Utils::SetSeed(seed);
    std::vector<int> shuffled(static_cast<size_t>(candidates));
    base::Utils::Shuffle(shuffled);
    // The upper bound is exclusive, so a point comes with chance (n - 1) / n; for n = 2 that is
    // one half.
    return base::Utils::RandomRange(0, n) != 0;
}
}  // namespace

class PlatformParentTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        scene = std::make_unique<RingScene>();
    }
    std::unique_ptr<RingScene> scene;

    // A ring that may carry points, with the player in a sector and the session at a speed.
    PlatformParent* PointRing(int sector, float speed) {
        // With a spawn count of 11 rings may carry points; with 10 they get none.
        scene->session->spawnCount = 11;
        scene->session->SetPointSpeed(speed);
        scene->PutPlayerInSector(sector);
        return RingScene::Ring(60.0f);
    }
    static std::multiset<int> Candidates(const PlatformParent& ring) {
        // A multiset, because the player's own cube can be listed twice and the count is part of
        // the result.
        std::multiset<int> out;
        for (CubePlatform* cube : ring.cubeActiveAroundPlayer) {
            for (size_t k = 0; k < ring.CubePlatforms.size(); ++k)
                if (ring.CubePlatforms[k].get() == cube) out.insert(static_cast<int>(k));
        }
        return out;
    }
};

TEST_F(PlatformParentTest, SetShowsThePatternOnTheCubes) {
    PlatformParent* ring = RingScene::Ring(60.0f);
    auto pattern = Pattern({1, 4, 6});
    ring->Set(pattern);
    // The ring shares the pattern object it is given; the comparison is between pointers.
    EXPECT_EQ(ring->obstacle, pattern);
    for (int k = 0; k < 8; ++k) {
        CubePlatform* cube = ring->CubePlatforms[static_cast<size_t>(k)].get();
        EXPECT_EQ(cube->m_renderer->enabled(), pattern->IsActivate(k)) << "cube " << k;
        EXPECT_EQ(cube->m_collider->enabled(), pattern->IsActivate(k)) << "cube " << k;
    }
}

TEST_F(PlatformParentTest, CandidatesAreTheCubesBesideThePlayerAndItsOwnFromSpeed30) {
    struct Case {
        int sector;
        float speed;
        std::vector<int> holes;
        std::multiset<int> candidates;
    };
    // In sector 0 the neighbours wrap to 7 and 1. The player's own cube joins at speed 30 and is
    // listed twice from 100. Holes drop out, so with 0 open at speed 100 both entries of cube 0
    // vanish and 7 and 1 remain.
    const Case cases[] = {
        {0, 10.0f, {}, {7, 1}},    {0, 30.0f, {}, {0, 7, 1}}, {7, 29.9f, {}, {6, 0}},
        {7, 30.0f, {}, {7, 6, 0}}, {3, 99.9f, {}, {2, 3, 4}}, {3, 100.0f, {}, {2, 3, 3, 4}},
        {0, 30.0f, {1}, {0, 7}},   {0, 100.0f, {0}, {7, 1}},  {0, 100.0f, {7, 0, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("sector " + std::to_string(c.sector) + ", speed " + std::to_string(c.speed));
        PlatformParent* ring = PointRing(c.sector, c.speed);
        ring->Set(Pattern(c.holes));
        EXPECT_EQ(Candidates(*ring), c.candidates);
    }
}

TEST_F(PlatformParentTest, TheChanceOfAPointGrowsEveryThirtySpeed) {
    struct Case {
        float speed;
        int candidates;
        int n;
    };
    // n is 2 plus one for each full 30 of speed: 59.9 gives 3, 60 gives 4 and 90 gives 5.
    const Case cases[] = {{0.0f, 2, 2}, {29.9f, 2, 2}, {30.0f, 3, 3}, {59.9f, 3, 3}, {60.0f, 3, 4}, {90.0f, 3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        PlatformParent* ring = PointRing(0, c.speed);
        int hits = 0;
        const int tries = 300;
        for (std::uint32_t seed = 1; seed <= tries; ++seed) {
            const bool expected = ReplayedChanceHits(seed, c.candidates, c.n);
            // The replay has used up numbers, so the generator is seeded again to let Set start
            // from the same state.
            base::Utils::SetSeed(seed);
            ring->Set(Pattern());
            const size_t points = scene->ActivePoints().size();
            ASSERT_EQ(points, expected ? 1u : 0u) << "seed " << seed;
            hits += expected;
            // Switching the points off hands their copies back to the pool and starts the count
            // for the next seed at zero.
            scene->ClearPoints();
        }
        // The seeds are fixed, so the share of hits is the same on each run; the tolerance only
        // allows for 300 being a small sample.
        EXPECT_NEAR(static_cast<double>(hits) / tries, (c.n - 1.0) / c.n, 0.08);
    }
}

TEST_F(PlatformParentTest, ASecondPointIsDrawnOnlyAboveSpeed100) {
    // The limit itself does not count as above it: at exactly 100 no ring gets two points.
    for (float speed : {100.0f, 100.5f}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        PlatformParent* ring = PointRing(2, speed);
        int doubles = 0;
        for (std::uint32_t seed = 1; seed <= 200; ++seed) {
            base::Utils::SetSeed(seed);
            ring->Set(Pattern());
            const size_t points = scene->ActivePoints().size();
            ASSERT_LE(points, 2u);
            doubles += points == 2;
            scene->ClearPoints();
        }
        // Above 100: n = 5, so (4/5) × (3/4) of the rings get two points.
        if (speed > 100.0f) {
            EXPECT_NEAR(doubles / 200.0, 0.6, 0.1);
        } else {
            EXPECT_EQ(doubles, 0);
        }
    }
}

TEST_F(PlatformParentTest, TwoPointsOnOneCubeLeaveTheFirstBehind) {
    // At this speed the player's cube is in the candidate list twice. Of four shuffled entries the
    // first two are both that cube in one order out of six, so 500 seeds give ample chances.
    PlatformParent* ring = PointRing(2, 150.0f);
    CubePlatform* own = ring->CubePlatforms[2].get();
    std::vector<GameObject*> points;
    for (std::uint32_t seed = 1; seed <= 500 && points.empty(); ++seed) {
        base::Utils::SetSeed(seed);
        ring->Set(Pattern());
        std::vector<GameObject*> placed = scene->ActivePoints();
        const bool bothOnOwn =
            placed.size() == 2 && ring->cubeActiveAroundPlayer[0] == own && ring->cubeActiveAroundPlayer[1] == own;
        if (bothOnOwn) {
            points = placed;
        } else {
            scene->ClearPoints();
        }
    }
    ASSERT_EQ(points.size(), 2u) << "no seed put both points on the player's cube";
    // The pool hands out its copies in list order: the first point spawned is points[0].
    EXPECT_EQ(own->point.get(), points[1]);
    const glm::vec3 firstStart = points[0]->transform()->position();
    // Only the second point is still held by the cube, so it alone travels to the item marker
    // while the first stays where it spawned.
    StepSeconds(2.1);
    EXPECT_EQ(points[0]->transform()->position(), firstStart);
    EXPECT_NEAR(glm::distance(points[1]->transform()->position(), own->m_itemPosition->transform()->position()), 0.0f,
                1e-4f);
}

TEST_F(PlatformParentTest, TheFirstElevenRingsNeverCarryPoints) {
    for (int spawnCount : {10, 11}) {
        scene->session->spawnCount = spawnCount;
        scene->session->SetPointSpeed(200.0f);
        PlatformParent* ring = RingScene::Ring(60.0f);
        int placed = 0;
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            base::Utils::SetSeed(seed);
            ring->Set(Pattern({4}));
            placed += static_cast<int>(scene->ActivePoints().size());
            scene->ClearPoints();
        }
        if (spawnCount < 11) {
            EXPECT_EQ(placed, 0);
            EXPECT_TRUE(ring->cubeActiveAroundPlayer.empty());
            // The pattern is still shown.
            EXPECT_FALSE(ring->CubePlatforms[4]->m_renderer->enabled());
        } else {
            EXPECT_GT(placed, 0);
        }
    }
}

TEST_F(PlatformParentTest, NormalizePositionWrapsRoundTheRing) {
    // The remainder of a negative number is negative in C++, so -1 % 8 alone would give -1 and not
    // 7.
    const int cases[][2] = {{-1, 7}, {0, 0}, {7, 7}, {8, 0}, {-8, 0}};
    for (auto [pos, expected] : cases) EXPECT_EQ(PlatformParent::NormalizePosition(pos), expected) << pos;
}

TEST_F(PlatformParentTest, ActivationSetsTheLengthFromTheCurrentSpeed) {
    const float cases[][2] = {{0.0f, 3.0f}, {1.0f, 3.450f}, {10.0f, 5.613f}, {30.0f, 8.294f}, {100.0f, 13.851f}};
    for (auto [speed, length] : cases) {
        // The speed has to be set before the spawn, because the length is computed when the copy
        // becomes active.
        scene->session->SetPointSpeed(speed);
        GameObject* ring = scene->pool->Spawn(PlatformParent::ringTemplate);
        ASSERT_NE(ring, nullptr);
        const glm::vec3 scale = ring->transform()->localScale();
        EXPECT_EQ(scale.x, 1.0f);
        EXPECT_EQ(scale.y, 1.0f);
        EXPECT_NEAR(scale.z, length, 5e-4f) << "speed " << speed;
        // Back to the pool: the next spawn reuses this copy at the next speed.
        ring->SetActive(false);
    }
}

TEST_F(PlatformParentTest, IsBehindOnlyPastTwiceTheLengthLessOne) {
    struct Case {
        float length, past;
        bool behind;
    };
    // The bound is twice the length less one: 5 for length 3 and 9 for length 5. Standing exactly
    // on it is not yet behind. The step of 1/64 is a power of two, so adding it brings no
    // rounding.
    const Case cases[] = {
        {3.0f, 4.0f, false}, {3.0f, 5.0f, false}, {3.0f, 5.0f + 1.0f / 64.0f, true},
        {5.0f, 9.0f, false}, {5.0f, 9.25f, true}, {3.0f, -20.0f, false},
    };
    // With the player on the pivot's axis plane the distances below are exact.
    scene->tube.player->transform()->SetLocalPosition({0.0f, -3.13f, 0.0f});
    PlatformParent* ring = RingScene::Ring(10.0f);
    for (const Case& c : cases) {
        ring->transform()->SetLocalScale({1.0f, 1.0f, c.length});
        // The ring stands at depth 10, so the player ends up the given distance beyond it. A
        // negative distance means the ring is still ahead.
        scene->tube.pivot->transform()->SetPosition({0.0f, 0.0f, 10.0f + c.past});
        EXPECT_EQ(ring->IsBehind(), c.behind) << "length " << c.length << ", past " << c.past;
    }
}

TEST_F(PlatformParentTest, TheRingDespawnsInTheFirstFramePastTheBound) {
    DespawnLog log;
    scene->tube.player->transform()->SetLocalPosition({0.0f, -3.13f, 0.0f});
    log.ring = RingScene::Ring(10.0f);
    ASSERT_EQ(log.ring->transform()->localScale().z, 3.0f);
    // Length 3 puts the bound 5 past the ring's depth of 10, so 15 is the last depth at which the
    // ring stays.
    scene->tube.pivot->transform()->SetPosition({0.0f, 0.0f, 15.0f});
    Step(3);
    EXPECT_EQ(log.count, 0);
    EXPECT_TRUE(log.ring->gameObject()->activeSelf());

    scene->tube.pivot->transform()->SetPosition({0.0f, 0.0f, 15.25f});
    Step();
    EXPECT_EQ(log.count, 1);
    EXPECT_TRUE(log.ringWasActive);
    EXPECT_FALSE(log.ring->gameObject()->activeSelf());
    // The ring is inactive by now, so further frames must not report it again.
    Step(3);
    EXPECT_EQ(log.count, 1);
}

TEST_F(PlatformParentTest, WithoutAPlayerSetDoesNothing) {
    // Emptying the world removes the player. Set then returns before it stores the pattern, so the
    // cube at hole 0 stays visible.
    World::Get().Clear();
    PlatformParent* ring = RingScene::Ring(0.0f);
    ring->Set(Pattern({0, 2}));
    EXPECT_EQ(ring->obstacle, nullptr);
    EXPECT_TRUE(ring->CubePlatforms[0]->m_renderer->enabled());
    Step();
    EXPECT_TRUE(ring->gameObject()->activeSelf());
}

TEST_F(PlatformParentTest, ARingWithMissingCubesReportsItOnceAndShowsTheRest) {
    // Created inactive so that three cubes can be removed before the ring collects them. The Step
    // below lets the destruction take effect before activation.
    GameObject* object = GameObject::Create("ShortRing", nullptr, false);
    RingBuilder::Build(*object);
    for (int k : {5, 6, 7}) Destroy(object->transform()->Find("Cube " + std::to_string(k))->gameObject());
    Step();
    object->SetActive(true);
    auto* ring = object->GetComponent<PlatformParent>();
    ASSERT_EQ(ring->CubePlatforms.size(), 5u);
    scene->session->spawnCount = 11;
    scene->session->SetPointSpeed(200.0f);
    // Sector 6 has cubes 5 and 7 as neighbours, so all the cubes that could be candidates are the
    // missing ones.
    scene->PutPlayerInSector(6);
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        base::Utils::SetSeed(seed);
        ring->Set(Pattern({1}));
        EXPECT_TRUE(ring->cubeActiveAroundPlayer.empty());
    }
    EXPECT_FALSE(ring->CubePlatforms[1]->m_renderer->enabled());
    EXPECT_TRUE(ring->CubePlatforms[4]->m_renderer->enabled());
    EXPECT_TRUE(scene->ActivePoints().empty());
    const auto errors = std::count_if(logs.begin(), logs.end(), [](const auto& line) {
        return line.first == LogLevel::Error && line.second.find("has 5 cubes instead of 8") != std::string::npos;
    });
    // Ten calls of Set produce a single line, so the error is not repeated for each pattern.
    EXPECT_EQ(errors, 1);
}
