/*
 * Drives InputTouch with simulated fingers and checks that a press reports its half of the screen
 * and the release reports none, whatever a second finger does meanwhile.
 */
#include <vector>

#include "TestWorld.h"
#include "base/InputTouch.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

using namespace base;
using namespace engine;

namespace {
// Subscribes its own address for its whole lifetime, so it must stay where it was built.
struct Reports {
    std::vector<TouchDirection> seen;
    void OnTouch(TouchDirection td) { seen.push_back(td); }
    Reports() { InputTouch::OnTouched.Subscribe(this, &Reports::OnTouch); }
    ~Reports() { InputTouch::OnTouched.Unsubscribe(this, &Reports::OnTouch); }
};
}  // namespace

TEST_F(TestWorld, InputTouchReportsTheFirstFingerOnly) {
    Create("input")->AddComponent<InputTouch>();
    Reports reports;
    const float w = static_cast<float>(Screen::width());
    struct Case {
        float x;
        // The middle belongs to the right: on a screen 800 wide, 399 is left and 400 is right.
        TouchDirection began;
    } cases[] = {{0.0f, TouchDirection::left},
                 {w / 2 - 1, TouchDirection::left},
                 {w / 2, TouchDirection::right},
                 {w - 1, TouchDirection::right}};
    for (const auto& c : cases) {
        reports.seen.clear();
        Input::FingerDown(0, {c.x, 10.0f});
        Step();
        // Moving and resting report nothing; a second finger is not looked at.
        Input::FingerMove(0, {c.x + 1.0f, 20.0f});
        // Mirrored into the other half, so reading this finger would report the opposite side.
        Input::FingerDown(1, {w - c.x - 1, 10.0f});
        Step(3);
        Input::FingerUp(1);
        Step(2);
        Input::FingerUp(0);
        Step(2);
        EXPECT_EQ(reports.seen, (std::vector<TouchDirection>{c.began, TouchDirection::none})) << c.x;
    }
}
