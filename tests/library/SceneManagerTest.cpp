/*
 * Drives the scene manager through two registered scenes and checks which scene is active in which
 * frame and what its listeners hear. SetUp loads the library scene, whose loader creates the
 * manager, then adds a listener that stores each raised type. The tests request switches, step
 * frames, and compare the stored lists with the active scene's name.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestWorld.h"
#include "engine/Scenes.h"
#include "library/SceneManager.h"

using namespace library;
using namespace engine;

class SceneManagerTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The loader runs on each load of this scene, so going back to the library creates another
        // manager beside the one that survived.
        Scenes::Register(SceneManager::MusicLibraryScene,
                         [] { GameObject::Create("SceneManager")->AddComponent<SceneManager>(); });
        Scenes::Register(SceneManager::GameplayScene, [] { GameObject::Create("Run"); });
        Scenes::LoadImmediately(SceneManager::MusicLibraryScene);
        Step();
        manager = SceneManager::Instance();
        ASSERT_NE(manager, nullptr);
        manager->LoadingScene.Add([this](SceneType type) {
            raised.push_back(type);
            // Sampling the active scene inside the callback proves the order: listeners are told
            // while the old scene is still active.
            activeWhenRaised.push_back(Scenes::activeName());
        });
    }
    SceneManager* manager = nullptr;
    std::vector<SceneType> raised;
    std::vector<std::string> activeWhenRaised;
};

TEST_F(SceneManagerTest, LoadGameplayAsyncTellsListenersThenLoadsTheRunInTheBackground) {
    manager->LoadGameplayAsync();
    EXPECT_EQ(raised, std::vector<SceneType>{SceneType::Gameplay});
    EXPECT_EQ(activeWhenRaised, std::vector<std::string>{"MusicLibrary"});
    // The library scene stays while the run loads.
    EXPECT_EQ(Scenes::activeName(), "MusicLibrary");
    ASSERT_TRUE(StepUntil([] { return Scenes::activeName() == "Tunnel"; }, 3));
    EXPECT_EQ(SceneManager::Instance(), manager);
    EXPECT_NE(World::Get().FindObject("Run"), nullptr);
    // The routine ends once the load is done.
    Step(2);
    EXPECT_EQ(World::Get().routineCount(), 0u);
}

TEST_F(SceneManagerTest, LoadGameplayAndLoadMusicLibrarySwitchAtTheEndOfTheFrame) {
    manager->LoadGameplay();
    // The call only requests the switch; the old scene stays active until the next Step.
    EXPECT_EQ(Scenes::activeName(), "MusicLibrary");
    Step();
    EXPECT_EQ(Scenes::activeName(), "Tunnel");
    manager->LoadMusicLibrary();
    Step();
    EXPECT_EQ(Scenes::activeName(), "MusicLibrary");
    EXPECT_EQ(raised, (std::vector<SceneType>{SceneType::Gameplay, SceneType::MusicLibrary}));
    // The library scene's own copy of the manager gave way to the persistent one.
    EXPECT_EQ(SceneManager::Instance(), manager);
    EXPECT_EQ(World::Get().FindObjectsOfType<SceneManager>().size(), 1u);
}

TEST_F(SceneManagerTest, ASwitchWithoutListenersHappensAllTheSame) {
    // Assigning a new list drops the listener added in SetUp, so raised stays empty although the
    // switch takes place.
    manager->LoadingScene = CallbackList<SceneType>("LoadingScene");
    ASSERT_EQ(manager->LoadingScene.count(), 0u);
    manager->LoadGameplayAsync();
    EXPECT_TRUE(StepUntil([] { return Scenes::activeName() == "Tunnel"; }, 10));
    EXPECT_TRUE(raised.empty());
}
