/*
 * Checks the two kinds of object pool and the helpers around them. ObjectPooling is a component
 * that fills one list of inactive copies per template, hands out the first free copy by template
 * name and grows when none is free. ObjectPool serves a single template up to a fixed limit. In
 * both, the active flag of a copy is what marks it as in use, so switching a copy off returns it.
 * The scene tests add what happens to the copies on a reload, and the last tests cover effects and
 * sounds played on objects that may lack the needed component.
 */
#include <string>
#include <vector>

#include "TestWorld.h"
#include "base/EventManager.h"
#include "base/ObjectPool.h"
#include "base/ObjectPooling.h"
#include "base/ObjectPoolingExtensions.h"
#include "engine/Scenes.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"

using namespace base;
using namespace engine;

namespace {
// The content every copy gets from its template's builder.
class Marker : public Component {};

// The builder runs on each copy, so a Marker on a copy shows that it was built from its template
// and is not just an empty object with the right name.
GameObject* MakeTemplate(const std::string& name) {
    GameObject* t = GameObject::Create(name, nullptr, false);
    t->SetBuilder([](GameObject& copy) { copy.AddComponent<Marker>(); });
    return t;
}

int Children(const ObjectPooling* pool) {
    return pool->transform()->childCount();
}

// Compared as a whole with the logged text, so a change to the pool's message has to be repeated
// here.
const char* const kOutOfObjects = "Warning: Pool is out of objects.\nTry enabling 'Pool Expand' option.";
}  // namespace

class ObjectPoolingTest : public TestWorld {
protected:
    ObjectPooling* MakePool(std::vector<ObjectPoolClass> entries, int defaultAmount = 10) {
        return Create("ObjectPooling")->AddComponent<ObjectPooling>(std::move(entries), defaultAmount);
    }
    // The order matters: the tests read pooledObjects[0] as the platform copies and
    // pooledObjects[1] as the point copies.
    ObjectPooling* MakeRingPool(int copies) {
        return MakePool({{MakeTemplate("PlatformParentPrefab"), copies}, {MakeTemplate("PointPrefab"), copies}});
    }
};

TEST_F(ObjectPoolingTest, PoolsAreFilledBeforeTheFirstFrame) {
    struct Case {
        int defaultAmount;
        std::vector<int> preSpawn;
        std::vector<size_t> expected;
    };
    // An amount of zero or less falls back to the default. With a default of 4, the amounts 0, 3
    // and -2 give 4, 3 and 4 copies, 11 children in all.
    const Case cases[] = {
        {10, {0}, {10}},
        {4, {0, 3, -2}, {4, 3, 4}},
    };
    for (const Case& c : cases) {
        std::vector<ObjectPoolClass> entries;
        for (size_t i = 0; i < c.preSpawn.size(); ++i)
            entries.push_back({MakeTemplate("T" + std::to_string(i)), c.preSpawn[i]});
        ObjectPooling* pool = MakePool(entries, c.defaultAmount);

        ASSERT_EQ(pool->pooledObjects.size(), c.expected.size());
        size_t total = 0;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(pool->pooledObjects[i].size(), c.expected[i]) << "entry " << i;
            for (auto& copy : pool->pooledObjects[i]) {
                ASSERT_TRUE(copy);
                EXPECT_FALSE(copy->activeSelf());
                EXPECT_EQ(copy->transform()->parent(), pool->transform());
                EXPECT_NE(copy->GetComponent<Marker>(), nullptr);
                EXPECT_EQ(copy->name(), "T" + std::to_string(i));
            }
            total += c.expected[i];
        }
        EXPECT_EQ(static_cast<size_t>(Children(pool)), total);
        // Removes this case's pool and templates, whose names the next case uses again. The pool
        // pointer must not be used after this.
        World::Get().Clear();
    }
}

TEST_F(ObjectPoolingTest, SpawnHandsOutFreeCopiesAndGrowsByOneWhenAllAreInUse) {
    ObjectPooling* pool = MakeRingPool(2);
    auto& rings = pool->pooledObjects[0];

    GameObject* a = pool->Spawn("PlatformParentPrefab");
    GameObject* b = pool->Spawn("PlatformParentPrefab");
    EXPECT_EQ(a, rings[0].get());
    EXPECT_EQ(b, rings[1].get());
    EXPECT_TRUE(a->activeInHierarchy());

    // Both copies are active, so this call has to add a third. The new copy goes to the end of the
    // list and gets the same parent and content as the first two.
    GameObject* c = pool->Spawn("PlatformParentPrefab");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(rings.size(), 3u);
    EXPECT_EQ(c, rings[2].get());
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_EQ(c->transform()->parent(), pool->transform());
    EXPECT_NE(c->GetComponent<Marker>(), nullptr);
    // The other template's pool is untouched.
    EXPECT_EQ(pool->pooledObjects[1].size(), 2u);
}

TEST_F(ObjectPoolingTest, ReturnedCopiesAreHandedOutAgainFrontFirst) {
    ObjectPooling* pool = MakeRingPool(3);
    std::vector<GameObject*> out;
    for (int i = 0; i < 3; ++i) out.push_back(pool->Spawn("PointPrefab"));

    // Returned in the order 2, 0 but handed out as 0, 2: the search goes by position in the list,
    // not by time of return. Both forms of Despawn must free a copy.
    ObjectPooling::Despawn(out[2]);
    ObjectPoolingExtensions::Despawn(out[0]);
    EXPECT_FALSE(out[0]->activeSelf());

    EXPECT_EQ(pool->Spawn("PointPrefab"), out[0]);
    EXPECT_EQ(pool->Spawn("PointPrefab"), out[2]);
    EXPECT_EQ(pool->pooledObjects[1].size(), 3u);
}

TEST_F(ObjectPoolingTest, GetPooledItemLeavesTheCopyInactive) {
    ObjectPooling* pool = MakeRingPool(1);
    GameObject* item = pool->GetPooledItem("PointPrefab");
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->activeSelf());
    // An item that was not activated still counts as free, so a second call gives the same one.
    // The caller has to activate it before asking for another.
    EXPECT_EQ(pool->GetPooledItem("PointPrefab"), item);
}

TEST_F(ObjectPoolingTest, SpawnPlacesTheCopyAndMovesItUnderAParent) {
    ObjectPooling* pool = MakeRingPool(2);
    GameObject* holder = Create("holder");
    // The offset tells world placement from local: a position applied relative to this holder
    // would put the parented copy at z 103 instead of 3.
    holder->transform()->SetPosition({0.0f, 0.0f, 100.0f});
    const glm::quat turned = Transform::EulerToQuat({0.0f, 0.0f, 90.0f});

    GameObject* placed = pool->Spawn("PointPrefab", {1.0f, 2.0f, 3.0f}, turned);
    GameObject* parented = pool->Spawn("PointPrefab", {1.0f, 2.0f, 3.0f}, turned, holder->transform());

    for (GameObject* go : {placed, parented}) {
        ASSERT_NE(go, nullptr);
        EXPECT_NEAR(glm::distance(go->transform()->position(), glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
        EXPECT_NEAR(go->transform()->eulerAngles().z, 90.0f, 1e-3f);
        EXPECT_TRUE(go->activeInHierarchy());
    }
    EXPECT_EQ(placed->transform()->parent(), pool->transform());
    EXPECT_EQ(parented->transform()->parent(), holder->transform());
}

TEST_F(ObjectPoolingTest, UnknownNameWarnsAndReturnsNothing) {
    ObjectPooling* pool = MakeRingPool(1);
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);

    // Names are matched with their case, so this one does not find PointPrefab.
    EXPECT_EQ(pool->Spawn("pointprefab"), nullptr);
    EXPECT_EQ(pool->Spawn("Nothing", glm::vec3(0.0f), none), nullptr);
    EXPECT_EQ(pool->Spawn("Nothing", glm::vec3(0.0f), none, pool->transform()), nullptr);
    EXPECT_EQ(pool->GetPooledItem("Nothing"), nullptr);

    int warnings = 0;
    for (auto& [level, text] : logs) warnings += level == LogLevel::Warning && text == kOutOfObjects;
    // Four lookups fail above, but just three warnings are expected, one for each form of Spawn;
    // GetPooledItem stays silent.
    EXPECT_EQ(warnings, 3);
    // The one copy of each template is still there, and the failed lookups added none.
    EXPECT_EQ(Children(pool), 2);
}

TEST_F(ObjectPoolingTest, ReloadEventDestroysEveryCopyFreeOrInUse) {
    ObjectPooling* pool = nullptr;
    Scenes::Register("Tunnel", [&] { pool = MakeRingPool(3); });
    Scenes::LoadImmediately("Tunnel");
    // Handles rather than plain pointers, because a handle can still be tested after its object is
    // destroyed.
    std::vector<Handle<GameObject>> copies;
    for (auto& list : pool->pooledObjects) copies.insert(copies.end(), list.begin(), list.end());
    // Puts one copy of each template in use, so the event meets both active and free copies.
    pool->Spawn("PlatformParentPrefab");
    pool->Spawn("PointPrefab");

    EventManager::DOReloadSceneEvent();
    Step();

    // The scene itself reloads only later; the copies are already gone.
    ASSERT_TRUE(pool->alive());
    EXPECT_EQ(Children(pool), 0);
    for (auto& copy : copies) EXPECT_FALSE(copy);
}

TEST_F(ObjectPoolingTest, BoundedPoolGrowsUpToItsLimit) {
    GameObject* bullet = MakeTemplate("Bullet");
    // Starts with two copies and may grow to three.
    ObjectPool pool(bullet, 2, 3);
    ASSERT_EQ(pool.pooledObjects.size(), 2u);
    for (auto& copy : pool.pooledObjects) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_TRUE(copy->persistent());
        EXPECT_EQ(copy->transform()->position(), glm::vec3(0.0f));
    }

    GameObject* a = pool.GetObject();
    GameObject* b = pool.GetObject();
    GameObject* c = pool.GetObject();
    EXPECT_EQ(a, pool.pooledObjects[0].get());
    EXPECT_EQ(b, pool.pooledObjects[1].get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->activeSelf());
    // Copies made up front persist across scenes, while one made on demand belongs to the current
    // scene.
    EXPECT_FALSE(c->persistent());
    // Three copies are in use and the limit is three, so the pool gives null instead of growing.
    EXPECT_EQ(pool.GetObject(), nullptr);

    b->SetActive(false);
    EXPECT_EQ(pool.GetObject(), b);
}

TEST_F(ObjectPoolingTest, BoundedPoolKeepsItsPersistentCopiesAcrossASceneLoad) {
    Scenes::Register("Tunnel", [] {});
    Scenes::LoadImmediately("Tunnel");
    GameObject* bullet = MakeTemplate("Bullet");
    // The template has to outlive the reload too, since the pool copies it again afterwards.
    bullet->DontDestroyOnLoad();
    ObjectPool pool(bullet, 1, 2);
    GameObject* kept = pool.pooledObjects[0].get();
    // The first call takes the copy made up front, the second grows the pool to its limit of 2.
    pool.GetObject();
    pool.GetObject();

    Scenes::Reload();
    Step();

    // The copy made on demand went with the scene and no longer counts against the limit.
    GameObject* grown = pool.GetObject();
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, kept);
    EXPECT_TRUE(kept->alive());
    // The kept copy is still in use and the new one fills the second place, so the limit holds
    // again.
    EXPECT_EQ(pool.GetObject(), nullptr);
}

TEST_F(TestWorld, PlayEffectEmitsFromAParticleSystemAndIgnoresOtherObjects) {
    auto* burst = Create("burst");
    auto* ps = burst->AddComponent<engine::ParticleSystem>();
    ObjectPoolingExtensions::PlayEffect(burst, 12);
    EXPECT_EQ(ps->emittedTotal(), 12u);
    ObjectPoolingExtensions::PlayEffect(Create("plain"), 12);
    // Neither an object without a particle system nor a null one may crash the call.
    ObjectPoolingExtensions::PlayEffect(nullptr, 12);
}

TEST_F(TestWorld, PlaySoundPlaysTheSourcesOwnClipOnceOverlappingAndIgnoresOtherObjects) {
    auto* speaker = Create("speaker");
    auto* source = speaker->AddComponent<engine::AudioSource>();
    source->SetClip(std::make_shared<engine::AudioClip>("beep", 1, 48000, std::vector<float>(480, 0.5f)));
    ObjectPoolingExtensions::PlaySound(speaker);
    // No frame passes between the two calls, so the second must add a one-shot and not restart or
    // replace the first.
    ObjectPoolingExtensions::PlaySound(speaker);
    EXPECT_EQ(source->oneShotCount(), 2u);
    EXPECT_FALSE(source->isPlaying()) << "one-shots leave the source's own voice alone";
    ObjectPoolingExtensions::PlaySound(Create("mute"));
    ObjectPoolingExtensions::PlaySound(nullptr);
}
