/*
 * Feeds raw finger events to the input model and checks which touches and phases a game sees in
 * the frames that follow. Events queue up until a frame is stepped; the model then applies them in
 * order but shows one phase of a finger per frame, so a lift right after a touch waits, together
 * with the events behind it. Several tests are tables of frames played by the fixture, with the
 * touches written as one short string.
 */
#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {
const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Cancelled:
            return "Cancelled";
    }
    return "?";
}

// The frame's fingers as "id:Phase" in order, e.g. "0:Began 3:Moved".
std::string Fingers() {
    std::string out;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (!out.empty()) out += " ";
        out += std::to_string(t.fingerId) + ":" + PhaseName(t.phase);
    }
    return out;
}
}  // namespace

class InputTouchModelTest : public TestWorld {
protected:
    struct FrameStep {
        // Raw events pushed before the frame.
        std::function<void()> before;
        // The fingers seen during the frame.
        std::string expected;
    };
    // Runs one step per frame: events first, then the frame, then the comparison. A null function
    // is a frame without events, and touches that stay down carry over from step to step.
    void Play(const std::vector<FrameStep>& steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].before) steps[i].before();
            Step();
            EXPECT_EQ(Fingers(), steps[i].expected) << "frame " << i + 1;
        }
    }
};

TEST_F(InputTouchModelTest, AFingerGoesThroughBeganStationaryMovedEnded) {
    Play({
        {[] {
             Input::FingerDown(0, {10, 20});
         },
         "0:Began"},
        {nullptr, "0:Stationary"},
        {[] {
             Input::FingerMove(0, {15, 20});
         },
         "0:Moved"},
        {nullptr, "0:Stationary"},
        // Moving back and forth within a frame to where it was is no move.
        {[] {
             Input::FingerMove(0, {40, 40});
             Input::FingerMove(0, {15, 20});
         },
         "0:Stationary"},
        {[] { Input::FingerUp(0); }, "0:Ended"},
        {nullptr, ""},
    });
}

TEST_F(InputTouchModelTest, PositionsAndDeltasArePixels) {
    Input::FingerDown(0, {100, 200});
    // Arrives in the frame of the touch itself, so it sets the position but gives no delta.
    Input::FingerMove(0, {110, 200});
    Step();
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.position, glm::vec2(110, 200));
    EXPECT_EQ(t.deltaPosition, glm::vec2(0, 0));
    Input::FingerMove(0, {130, 190});
    Step();
    t = Input::GetTouch(0);
    // (130, 190) minus last frame's (110, 200).
    EXPECT_EQ(t.deltaPosition, glm::vec2(20, -10));
    Input::FingerUp(0);
    Step();
    // A finger lifts where it last was.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(130, 190));
}

TEST_F(InputTouchModelTest, TapsWithinOneFrameAreNeverLost) {
    Play({
        {[] {
             Input::FingerDown(0, {1, 1});
             Input::FingerUp(0);
         },
         "0:Began"},
        {nullptr, "0:Ended"},
        {nullptr, ""},
        // Two whole taps of one finger before a frame: each phase gets its own frame.
        {[] {
             // Four events take four frames. Merging them would show one tap or none.
             Input::FingerDown(0, {1, 1});
             Input::FingerUp(0);
             Input::FingerDown(0, {2, 2});
             Input::FingerUp(0);
         },
         "0:Began"},
        {nullptr, "0:Ended"},
        {nullptr, "0:Began"},
        {nullptr, "0:Ended"},
        {nullptr, ""},
        // A lift and a new touch of the same finger before one frame.
        {[] {
             Input::FingerDown(0, {1, 1});
         },
         "0:Began"},
        {[] {
             // The lift is shown first, and the new touch begins a frame later; otherwise the
             // finger would seem never to have left.
             Input::FingerUp(0);
             Input::FingerDown(0, {5, 5});
         },
         "0:Ended"},
        {nullptr, "0:Began"},
    });
}

TEST_F(InputTouchModelTest, FingersKeepTheOrderOfFirstContact) {
    Play({
        {[] {
             Input::FingerDown(7, {1, 1});
             Input::FingerDown(2, {2, 2});
         },
         "7:Began 2:Began"},
        {[] {
             Input::FingerDown(4, {3, 3});
         },
         "7:Stationary 2:Stationary 4:Began"},
        {[] { Input::FingerUp(7); }, "7:Ended 2:Stationary 4:Stationary"},
        {[] {
             // A finger that comes back is new and goes to the end, whatever its id.
             Input::FingerDown(7, {1, 1});
         },
         "2:Stationary 4:Stationary 7:Began"},
        // Events behind a tap that must wait a frame wait with it, so the order holds.
        {[] {
             // Frame 5 takes only the down of 9. Its lift must wait, and so must the lift of 2
             // behind it, though 2 could have ended at once; frame 6 then ends both.
             Input::FingerDown(9, {1, 1});
             Input::FingerUp(9);
             Input::FingerUp(2);
         },
         "2:Stationary 4:Stationary 7:Stationary 9:Began"},
        {nullptr, "2:Ended 4:Stationary 7:Stationary 9:Ended"},
        {nullptr, "4:Stationary 7:Stationary"},
    });
}

TEST_F(InputTouchModelTest, CancelUnknownFingersAndBadIndexes) {
    Play({
        {[] {
             // Events for a finger that is not down are dropped, without creating a touch.
             Input::FingerMove(3, {1, 1});
             Input::FingerUp(3);
             Input::FingerCancel(3);
         },
         ""},
        {[] {
             Input::FingerDown(3, {1, 1});
         },
         "3:Began"},
        // A second down of a finger that is down only moves it.
        {[] {
             Input::FingerDown(3, {4, 4});
         },
         "3:Moved"},
        {[] { Input::FingerCancel(3); }, "3:Cancelled"},
        {nullptr, ""},
    });
    // The finger is gone, so index 0 is past the end: the caller gets a cancelled touch with id -1
    // and an error in the log.
    Touch none = Input::GetTouch(0);
    EXPECT_EQ(none.fingerId, -1);
    EXPECT_EQ(none.phase, TouchPhase::Cancelled);
    EXPECT_TRUE(Logged(LogLevel::Error, "index 0 is out of range (0 touches)"));
    EXPECT_TRUE(Input::touchSupported());
}

TEST_F(InputTouchModelTest, ClearingTheWorldDropsFingersEventsAndSources) {
    struct Counter : InputSource {
        int polls = 0;
        void Poll() override { ++polls; }
    };
    auto counter = std::make_shared<Counter>();
    Input::AddSource(counter);
    Input::FingerDown(0, {1, 1});
    Step();
    // Still queued when the world is cleared, so this checks the queue as well as finger 0, which
    // is already down.
    Input::FingerDown(1, {1, 1});
    World::Get().Clear();
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // One poll from the first step; the second finds no source.
    EXPECT_EQ(counter->polls, 1);
}
