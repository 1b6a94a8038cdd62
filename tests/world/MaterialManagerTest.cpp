/*
 * Checks which material properties the manager writes and when. Waking sets the bend distance and
 * clears the bend on the curve list; afterwards the events for bend, platform colour and point
 * colour write to one list each. The fixture puts a different material in each list and paints
 * them all with a marker colour, so a write to the wrong list shows up. The object is left
 * inactive, and the tests wake it once their lists are complete.
 */
#include "MaterialFixture.h"
#include "base/EventManager.h"
#include "world/MaterialManager.h"

using namespace base;

using engine::LogLevel;
using engine::Material;

namespace {
// Differs from the colours the tests send, so finding it again means that nothing was written.
const glm::vec4 kUntouched(0.5f, 0.5f, 0.5f, 0.5f);
}  // namespace

class MaterialManagerTest : public MaterialFixture {
protected:
    void SetUp() override {
        MaterialFixture::SetUp();
        object = CreateInactive("Materials");
        manager = object->AddComponent<world::MaterialManager>();
        for (Material* m : {platform, point, curve}) m->SetColor(kUntouched);
        // A bend left over from the previous scene.
        curve->SetVector("_QOffset", {120.0f, -40.0f, 0.0f, 0.0f});
        // Filled before the object is activated, because waking already goes through the lists.
        manager->materialMainColorChange = {platform};
        manager->materialPointColorChange = {point};
        manager->materialCurveChange = {curve};
    }

    Material* platform = NewMaterial("Platform");
    Material* point = NewMaterial("Point");
    Material* curve = NewMaterial("Curve", "Curved");
    engine::GameObject* object = nullptr;
    world::MaterialManager* manager = nullptr;
};

TEST_F(MaterialManagerTest, WakingSetsTheBendDistanceAndClearsALeftoverBend) {
    object->SetActive(true);
    EXPECT_EQ(curve->GetFloat("_Dist"), 300.0f);
    EXPECT_EQ(curve->GetVector("_QOffset"), glm::vec4(0.0f));
    // Waking must not add the bend properties to materials outside the curve list.
    EXPECT_FALSE(platform->HasProperty("_Dist"));
    EXPECT_FALSE(platform->HasProperty("_QOffset"));
}

// Each row raises one event, reads the property it should change and names the one material
// allowed to differ. The remaining materials must still carry the marker colour.
TEST_F(MaterialManagerTest, EachEventWritesOnlyItsOwnList) {
    object->SetActive(true);
    struct Case {
        const char* what;
        std::function<void()> raise;
        Material* changed;
        std::function<glm::vec4(const Material&)> read;
        glm::vec4 expected;
    };
    // A material without the property reads as -1 in every component, which cannot be mistaken for
    // the expected bend.
    auto offset = [](const Material& m) { return m.GetVector("_QOffset", glm::vec4(-1.0f)); };
    auto colour = [](const Material& m) { return m.color(); };
    auto bend = [] { EventManager::DOCurve(TCurve{-250.5f, 499.0f}); };
    auto platformColour = [] { EventManager::DOPlatformColor({0.1f, 0.2f, 0.3f, 1.0f}); };
    auto pointColour = [] { EventManager::DOPointColor({1.0f, 0.0f, 0.0f, 0.8f}); };
    const std::vector<Case> cases = {
        {"bend", bend, curve, offset, {-250.5f, 499.0f, 0, 0}},
        {"platform colour", platformColour, platform, colour, {0.1f, 0.2f, 0.3f, 1.0f}},
        {"point colour", pointColour, point, colour, {1.0f, 0.0f, 0.0f, 0.8f}},
    };
    for (const Case& c : cases) {
        // Resets colours and bend before each row, so a write from the previous one cannot hide or
        // fake a result.
        for (Material* m : {platform, point, curve}) m->SetColor(kUntouched);
        curve->SetVector("_QOffset", glm::vec4(0.0f));
        c.raise();
        EXPECT_EQ(c.read(*c.changed), c.expected) << c.what;
        for (Material* m : {platform, point, curve}) {
            if (m != c.changed) {
                EXPECT_EQ(m->color(), kUntouched) << c.what << " touched " << m->name();
            }
        }
        // A colour event must leave the bend alone as well. The bend row is left out because it
        // has just changed this value on purpose.
        if (c.changed != curve) {
            EXPECT_EQ(curve->GetVector("_QOffset"), glm::vec4(0.0f)) << c.what;
        }
    }
}

TEST_F(MaterialManagerTest, EveryMaterialOfAListIsWritten) {
    Material* second = NewMaterial("Curve 2", "Curved");
    // Added before waking, so the second material has to receive the distance as well as the later
    // bend.
    manager->materialCurveChange.push_back(second);
    object->SetActive(true);
    EXPECT_EQ(second->GetFloat("_Dist"), 300.0f);
    EventManager::DOCurve(TCurve{3.0f, 4.0f});
    EXPECT_EQ(curve->GetVector("_QOffset"), glm::vec4(3.0f, 4.0f, 0.0f, 0.0f));
    EXPECT_EQ(second->GetVector("_QOffset"), glm::vec4(3.0f, 4.0f, 0.0f, 0.0f));
}

TEST_F(MaterialManagerTest, AnInactiveManagerNoLongerWrites) {
    object->SetActive(true);
    // Deactivation must cut the manager off from all three events; the checks below expect the
    // values from before they were raised.
    object->SetActive(false);
    EventManager::DOCurve(TCurve{3.0f, 4.0f});
    EventManager::DOPlatformColor({0, 0, 0, 1});
    EventManager::DOPointColor({0, 0, 0, 1});
    EXPECT_EQ(curve->GetVector("_QOffset"), glm::vec4(0.0f));
    EXPECT_EQ(platform->color(), kUntouched);
    EXPECT_EQ(point->color(), kUntouched);
    // Waking again must restore the subscription, or the next bend would not arrive.
    object->SetActive(true);
    EventManager::DOCurve(TCurve{3.0f, 4.0f});
    EXPECT_EQ(curve->GetVector("_QOffset"), glm::vec4(3.0f, 4.0f, 0.0f, 0.0f));
}

TEST_F(MaterialManagerTest, EmptySlotsAreReportedAndSkipped) {
    auto gone = std::make_unique<Material>("Gone");
    // Three kinds of slot: a null, a handle to a material that is destroyed before waking, and a
    // live material.
    manager->materialPointColorChange = {nullptr, engine::Handle<Material>(gone.get()), point};
    // The handle was made while the material existed, so slot 1 must be recognised as expired and
    // not followed to freed memory.
    gone.reset();
    object->SetActive(true);
    EXPECT_TRUE(Logged(LogLevel::Warning, "materialPointColorChange[0] holds no material"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "materialPointColorChange[1] holds no material"));
    // The empty slots come first in the list, so this also shows that the loop goes on past them
    // to the live material.
    EventManager::DOPointColor({0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(point->color(), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
}
