/*
 * Drives a component pool through its two failures, its reuse of returned objects and its use by
 * the library screen. The pool makes instances from a template object, so the tests vary the
 * template: none, one without the needed component, and the real entry. The last test shows the
 * same failure from outside, as an empty list and a logged error.
 */
#include <stdexcept>

#include "LibraryScreenFixture.h"
#include "libraryui/GenericPool.h"

using namespace libraryui;
using namespace engine;

namespace {
class SongPool : public GenericPool<SongUI> {
public:
    using GenericPool<SongUI>::templateObject;
};
}  // namespace

TEST_F(TestWorld, GenericPoolErrorsNameTheMissingTemplateAndComponent) {
    auto* pool = Create("Pool")->AddComponent<SongPool>();
    try {
        pool->Get();
        FAIL() << "no error without a template";
    } catch (const NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "Prefab is null");
    }
    auto* bare = GameObject::Create("Bare", nullptr, false);
    // The empty builder adds no components, so an instance made from this template has no SongUI
    // to hand out.
    bare->SetBuilder([](GameObject&) {});
    pool->SetTemplateObject(bare);
    try {
        pool->Get();
        FAIL() << "no error for a template without the component";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Prefab doesn't have component type of SongUI");
    }
}

TEST_F(TestWorld, GenericPoolHandsBackReturnedObjectsInactiveAndKeepsEachOnce) {
    auto* pool = Create("Pool")->AddComponent<SongPool>();
    pool->SetTemplateObject(LibraryScreenLayout::BuildEntryTemplate());
    SongUI* a = pool->Get();
    SongUI* b = pool->Get();
    ASSERT_NE(a, b);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    b->gameObject()->SetActive(true);
    pool->Add(a);
    pool->Add(b);
    pool->Add(b);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    // Last in, first out: after a, b, b are added the pool holds a and b. Had it kept b twice, the
    // second Get would return b again, not a.
    EXPECT_EQ(pool->Get(), b);
    EXPECT_EQ(pool->Get(), a);
    EXPECT_NE(pool->Get(), a);
}

TEST_F(LibraryScreenFixture, APoolErrorEndsTheShowingAndIsLogged) {
    board->Metadatas = std::vector<library::Metadata>{Record("/m/a.mp3"), Record("/m/b.mp3")};
    screen = LibraryScreenLayout::Build();
    auto* bare = GameObject::Create("Bare", nullptr, false);
    bare->SetBuilder([](GameObject&) {});
    screen.screen->SetTemplateObject(bare);
    Step();
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(Logged(LogLevel::Error, "Prefab doesn't have component type of SongUI"));
}
