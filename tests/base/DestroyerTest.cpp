/*
 * Checks that a trigger volume destroys the parent of a collider entering it, with everything
 * below that parent, and only warns when the collider has no parent. Each case builds a chain of
 * objects outside the volume, moves it in by its root and looks at which levels are left.
 */
#include <string>
#include <vector>

#include "TestWorld.h"
#include "base/Destroyer.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

class DestroyerTest : public TestWorld {
protected:
    // A trigger volume at the origin that destroys what enters it.
    void MakeDestroyer() {
        GameObject* go = Create("Destroyer");
        go->AddComponent<BoxCollider>(glm::vec3(4.0f))->isTrigger = true;
        go->AddComponent<base::Destroyer>();
    }
};

TEST_F(DestroyerTest, DestroysTheParentOfTheColliderThatEnters) {
    struct Case {
        int depth;           // the collider's object sits this many levels below a root (0: it is the root)
        int destroyedLevel;  // the level destroyed with everything under it, -1 for none
    } cases[] = {{0, -1}, {1, 0}, {2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth);
        World::Get().Clear();
        logs.clear();
        MakeDestroyer();
        // Handles turn false when their object is destroyed, where raw pointers would dangle.
        std::vector<Handle<GameObject>> chain;
        Transform* parent = nullptr;
        for (int level = 0; level <= c.depth; ++level) {
            GameObject* go = Create("Level" + std::to_string(level), parent);
            chain.emplace_back(go);
            parent = go->transform();
        }
        // Starting 50 units away proves the chain survives a frame outside; moving the root then
        // carries the collider in.
        chain.front()->transform()->SetPosition({0.0f, 0.0f, 50.0f});
        chain.back()->AddComponent<BoxCollider>();
        Step(1);
        for (auto& h : chain) ASSERT_TRUE(h);
        chain.front()->transform()->SetPosition({0.0f, 0.0f, 0.0f});
        Step(1);
        for (int level = 0; level <= c.depth; ++level)
            EXPECT_EQ(static_cast<bool>(chain[static_cast<size_t>(level)]),
                      c.destroyedLevel < 0 || level < c.destroyedLevel)
                << "level " << level;
        // Only a root collider gives the warning, which names it. For depth 2, Level1 goes and
        // takes Level2 along, while Level0 stays.
        EXPECT_EQ(Logged(LogLevel::Warning, "Level0"), c.destroyedLevel < 0);
        EXPECT_NE(World::Get().FindObject("Destroyer"), nullptr);
    }
}
