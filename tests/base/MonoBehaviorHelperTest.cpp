/*
 * Checks how a MonoBehaviorHelper finds the ObjectPooling in the world and when it searches again,
 * and how Utils stores scores. The lookup tests go through the three states of the cache: nothing
 * found yet, an object that still exists, and one that was destroyed. The score test compares
 * Utils with the Prefs entries behind it.
 */
#include "TestWorld.h"
#include "base/Constant.h"
#include "base/MonoBehaviorHelper.h"
#include "base/ObjectPooling.h"
#include "base/Utils.h"
#include "engine/Prefs.h"
#include "engine/Scenes.h"

using namespace base;
using namespace engine;

namespace {
class Asker : public MonoBehaviorHelper {};
}  // namespace

class MonoBehaviorHelperTest : public TestWorld {
protected:
    ObjectPooling* MakePool(const std::string& name) { return Create(name)->AddComponent<ObjectPooling>(); }
};

TEST_F(MonoBehaviorHelperTest, LookupWithoutTheObjectFindsNothingAndSearchesAgainLater) {
    auto* asker = Create("asker")->AddComponent<Asker>();
    EXPECT_EQ(asker->objectPooling(), nullptr);

    ObjectPooling* pool = MakePool("pool");
    // The failed lookup must not be remembered, or the pool made since would stay unseen.
    EXPECT_EQ(asker->objectPooling(), pool);
}

TEST_F(MonoBehaviorHelperTest, CachedObjectIsKeptWhileItExists) {
    auto* asker = Create("asker")->AddComponent<Asker>();
    ObjectPooling* first = MakePool("first");
    ASSERT_EQ(asker->objectPooling(), first);

    // A fresh search would now find the second one; the cache still holds an existing object.
    MakePool("second");
    first->gameObject()->SetActive(false);
    EXPECT_EQ(asker->objectPooling(), first);
}

TEST_F(MonoBehaviorHelperTest, DestroyedCachedObjectIsReplacedByAFreshSearchAfterASceneReload) {
    int loads = 0;
    // The counter names each load's pool: pool0 first, pool1 after the reload.
    Scenes::Register("Tunnel", [&] { MakePool("pool" + std::to_string(loads++)); });
    Scenes::LoadImmediately("Tunnel");
    GameObject* keeper = Create("keeper");
    // The asker has to survive the reload, otherwise a new one with an empty cache would be
    // tested.
    keeper->DontDestroyOnLoad();
    auto* asker = keeper->AddComponent<Asker>();
    ASSERT_NE(asker->objectPooling(), nullptr);

    Scenes::Reload();
    Step();

    // The new pool may sit at the old one's address, so tell them apart by name.
    ObjectPooling* after = asker->objectPooling();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->gameObject()->name(), "pool1");
}

TEST_F(MonoBehaviorHelperTest, StoredScoresReadZeroOnAFirstLaunchAndKeepWhatIsWritten) {
    EXPECT_EQ(base::Utils::bestScore(), 0);
    EXPECT_EQ(base::Utils::lastScore(), 0);

    base::Utils::SetBestScore(42);
    base::Utils::SetLastScore(17);

    EXPECT_EQ(base::Utils::bestScore(), 42);
    EXPECT_EQ(base::Utils::lastScore(), 17);
    // The fallback of -1 differs from the 0 of a first launch, so a missing key cannot pass for a
    // stored score.
    EXPECT_EQ(Prefs::GetInt("BEST_SCORE", -1), 42);
    EXPECT_EQ(Prefs::GetInt("LAST_SCORE", -1), 17);
}
