#include <cmath>
#include <vector>

#include "MaterialFixture.h"
#include "base/EventManager.h"
#include "base/Utils.h"
#include "engine/Time.h"
#include "engine/tween/Tweens.h"
#include "world/CurvedManager.h"
#include "world/MaterialManager.h"

using namespace base;
using namespace world;

using engine::Material;

namespace {
constexpr double kFrame = 1.0 / 60.0;

/// Keeps every bend published on the bus.
struct CurveLog {
    std::vector<TCurve> curves;
    void OnChangeCurve(TCurve c) { curves.push_back(c); }
};

/// One axis move as the manager draws it: target, base duration, pause.
struct Move {
    float target;
    float seconds;
    float wait;
};

Move DrawMove(float from) {
    float target = base::Utils::RandomRange(CurvedManager::rangeMin, CurvedManager::rangeMax);
    float base = base::Utils::RandomRange(CurvedManager::durationmin, CurvedManager::durationmax);
    float wait = base::Utils::RandomRange(CurvedManager::waitmin, CurvedManager::waitmax);
    return {target, base * std::fabs(target - from) / 1000.0f, wait};
}
}  // namespace

class CurvedManagerTest : public MaterialFixture {
protected:
    void SetUp() override {
        MaterialFixture::SetUp();
        EventManager::OnChangeCurve.Subscribe(&log, &CurveLog::OnChangeCurve);
        engine::GameObject* materials = CreateInactive("Materials");
        auto* mm = materials->AddComponent<MaterialManager>();
        mm->materialCurveChange = {curve};
        materials->SetActive(true);
        curvedObject = Create("Curved");
        curved = curvedObject->AddComponent<CurvedManager>();
    }
    void TearDown() override {
        EventManager::OnChangeCurve.Unsubscribe(&log, &CurveLog::OnChangeCurve);
        MaterialFixture::TearDown();
    }
    glm::vec4 offset() const { return curve->GetVector("_QOffset", glm::vec4(-1.0f)); }
    double now() const { return engine::Time::realtimeSinceStartup(); }

    Material* curve = NewMaterial("Curve", "Curved");
    CurveLog log;
    engine::GameObject* curvedObject = nullptr;
    CurvedManager* curved = nullptr;
};

TEST_F(CurvedManagerTest, BeforeTheStartTheBendIsHeldAtZero) {
    Step();
    // Something else bends the tube meanwhile; the hold wins within a tenth of a second.
    EventManager::DOCurve(TCurve{100.0f, 50.0f});
    EXPECT_EQ(offset(), glm::vec4(100.0f, 50.0f, 0.0f, 0.0f));
    StepSeconds(CurvedManager::holdInterval + 2 * kFrame);
    EXPECT_EQ(offset(), glm::vec4(0.0f));
    log.curves.clear();
    StepSeconds(5.0);
    EXPECT_EQ(offset(), glm::vec4(0.0f));
    EXPECT_EQ(curved->x(), 0.0f);
    EXPECT_EQ(curved->y(), 0.0f);
    // The hold keeps writing (a zero bend every tenth of a second), and only zeros.
    EXPECT_GE(log.curves.size(), 40u);
    for (const TCurve& c : log.curves) EXPECT_EQ(c.GetVector(), glm::vec4(0.0f));
}

TEST_F(CurvedManagerTest, AfterTheStartEachAxisPausesThenMovesToItsTargetOnRealTime) {
    Step();
    SetTimeScale(0.25f);
    base::Utils::SetSeed(42);
    Move mx = DrawMove(0.0f);
    Move my = DrawMove(0.0f);
    base::Utils::SetSeed(42);
    EventManager::DOPlayerStartEvent();
    const double start = now();

    // Pausing: nothing moves, and the hold no longer writes.
    log.curves.clear();
    StepSeconds(std::min(mx.wait, my.wait) - 2 * kFrame);
    EXPECT_EQ(curved->x(), 0.0f);
    EXPECT_EQ(curved->y(), 0.0f);
    EXPECT_TRUE(log.curves.empty());

    // A second start in the same scene changes nothing.
    StepSeconds(mx.wait + mx.seconds / 2 - (now() - start));
    float midX = curved->x();
    EventManager::DOPlayerStartEvent();
    EXPECT_EQ(curved->x(), midX);

    // Moving: every frame publishes the bend, which reaches the materials.
    std::size_t before = log.curves.size();
    Step();
    EXPECT_GT(log.curves.size(), before);
    EXPECT_EQ(offset(), glm::vec4(curved->x(), curved->y(), 0.0f, 0.0f));
    EXPECT_NE(curved->x(), 0.0f);

    StepSeconds(mx.wait + mx.seconds - 2 * kFrame - (now() - start));
    EXPECT_NE(curved->x(), mx.target);
    StepSeconds(4 * kFrame);
    EXPECT_FLOAT_EQ(curved->x(), mx.target);

    StepSeconds(my.wait + my.seconds + 2 * kFrame - (now() - start));
    EXPECT_FLOAT_EQ(curved->y(), my.target);
    EXPECT_EQ(offset().y, curved->y());
}

TEST_F(CurvedManagerTest, EachAxisMovesAgainAndAgainBetweenPauses) {
    Step();
    base::Utils::SetSeed(3);
    EventManager::DOPlayerStartEvent();
    // A value that stays put for a second is a pause; a move takes at most 20 s with its pause,
    // so a minute holds at least three pauses per axis.
    std::vector<float> pausesX{0.0f};
    std::vector<float> pausesY{0.0f};
    float lastX = 0.0f;
    float lastY = 0.0f;
    int stillX = 0;
    int stillY = 0;
    auto track = [](float value, float& last, int& still, std::vector<float>& pauses) {
        still = value == last ? still + 1 : 0;
        last = value;
        if (still == 60 && value != pauses.back()) pauses.push_back(value);
    };
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Step();
        track(curved->x(), lastX, stillX, pausesX);
        track(curved->y(), lastY, stillY, pausesY);
    }
    EXPECT_GE(pausesX.size(), 3u);
    EXPECT_GE(pausesY.size(), 3u);
    for (float v : pausesX) {
        EXPECT_GE(v, CurvedManager::rangeMin);
        EXPECT_LT(v, CurvedManager::rangeMax);
    }
    EXPECT_TRUE(engine::Tweens::IsTweening(curved));
}

TEST_F(CurvedManagerTest, TheFailureFreezesTheBendOnceTheTweensAreStopped) {
    Step();
    EventManager::DOPlayerStartEvent();
    StepSeconds(15.0);
    glm::vec2 frozen(curved->x(), curved->y());
    ASSERT_NE(frozen, glm::vec2(0.0f));
    EventManager::DOAnimFailEvent(AnimFail::start);
    engine::Tweens::KillAll();
    EventManager::DOAnimFailEvent(AnimFail::end);
    StepSeconds(2.0);
    EXPECT_EQ(glm::vec2(curved->x(), curved->y()), frozen);
    EXPECT_EQ(offset(), glm::vec4(frozen, 0.0f, 0.0f));
}

TEST_F(CurvedManagerTest, DeactivatingOrDestroyingTheManagerStraightensTheTube) {
    Step();
    EventManager::DOPlayerStartEvent();
    StepSeconds(15.0);
    ASSERT_NE(offset(), glm::vec4(0.0f));
    curvedObject->SetActive(false);
    EXPECT_EQ(offset(), glm::vec4(0.0f));

    // Destroyed while inactive: only the destroy call is left to straighten it.
    EventManager::DOCurve(TCurve{7.0f, 8.0f});
    engine::Destroy(curvedObject);
    Step();
    EXPECT_EQ(offset(), glm::vec4(0.0f));
}

TEST_F(CurvedManagerTest, CreatingTheManagerStraightensALeftoverBend) {
    // Disabled, so only its creation runs when the object becomes active.
    engine::GameObject* second = CreateInactive("Second");
    second->AddComponent<CurvedManager>()->SetEnabled(false);
    EventManager::DOCurve(TCurve{300.0f, -300.0f});
    second->SetActive(true);
    EXPECT_EQ(offset(), glm::vec4(0.0f));
}
