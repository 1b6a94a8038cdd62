/*
 * Raw finger events, which may arrive at any moment between frames, become one steady set of
 * touches per frame. The Finger calls only append to a queue; BeginFrame, run by the World in its
 * Poll phase, polls the sources, drops the fingers that ended, applies queued events in order and
 * then works out deltas and phases. Everything shares the one InputState behind S, so touchCount
 * and GetTouch report what the latest BeginFrame left.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {
struct Finger {
    Touch touch;
    // Position when the frame began, for Moved and the delta.
    glm::vec2 frameStart{0.0f};
};

enum class EventKind { Down, Move, Up, Cancel };

struct RawEvent {
    EventKind kind;
    int fingerId;
    glm::vec2 position;
};

struct InputState {
    std::vector<Finger> fingers;
    std::vector<RawEvent> queue;
    std::vector<std::shared_ptr<InputSource>> sources;
    std::vector<std::shared_ptr<InputSource>> polling;
};

void BeginFrame();

// The first call also registers the frame system and the clear hook. The flag lives outside
// InputState, so resetting the state on a clear does not register them twice.
InputState& S() {
    static InputState state;
    static bool registered = false;
    if (!registered) {
        registered = true;
        World& world = World::Get();
        world.AddSystem(FramePhase::Poll, [] { BeginFrame(); });
        world.AddClearHook([] { state = InputState{}; });
    }
    return state;
}

bool Over(const Finger& f) {
    return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Cancelled;
}

// The pointer goes stale once the vector grows or is erased from.
Finger* Find(InputState& s, int fingerId) {
    for (auto& f : s.fingers)
        if (f.touch.fingerId == fingerId) return &f;
    return nullptr;
}

// Applies one event to this frame's fingers; false when it must wait for the next frame because
// the finger already shows a phase that has to be seen first.
bool Apply(InputState& s, const RawEvent& e) {
    Finger* f = Find(s, e.fingerId);
    switch (e.kind) {
        case EventKind::Down:
            if (!f) {
                Finger fresh;
                fresh.touch = {e.fingerId, e.position, glm::vec2(0.0f), TouchPhase::Began};
                fresh.frameStart = e.position;
                s.fingers.push_back(fresh);
                return true;
            }
            // A new contact reusing the id waits until the ended one has been shown and erased.
            if (Over(*f)) return false;
            f->touch.position = e.position;
            return true;
        case EventKind::Move:
            // A finger that began this frame keeps Began and only its position changes.
            if (f && !Over(*f)) f->touch.position = e.position;
            return true;
        case EventKind::Up:
        case EventKind::Cancel:
            if (!f || Over(*f)) return true;
            // A down and an up queued together: the down shows Began, the up stays queued, and the
            // next frame resets the phase to Stationary, so the up then gives Ended.
            if (f->touch.phase == TouchPhase::Began) return false;
            f->touch.phase = e.kind == EventKind::Up ? TouchPhase::Ended : TouchPhase::Cancelled;
            return true;
    }
    return true;
}

void BeginFrame() {
    InputState& s = S();
    // Sources may add or remove sources: poll a snapshot, kept in a reused buffer so that the
    // frame allocates nothing.
    s.polling.assign(s.sources.begin(), s.sources.end());
    for (auto& source : s.polling) source->Poll();
    s.polling.clear();
    // This must precede the queue, or a waiting down would find its old finger still there and
    // never be applied.
    std::erase_if(s.fingers, Over);
    for (auto& f : s.fingers) {
        f.frameStart = f.touch.position;
        f.touch.phase = TouchPhase::Stationary;
    }
    // Stopping at the first event that must wait keeps the order across all fingers, at the price
    // of delaying the other fingers' later events too.
    size_t used = 0;
    while (used < s.queue.size() && Apply(s, s.queue[used])) ++used;
    s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(used));
    for (auto& f : s.fingers) {
        // A finger that just arrived has no earlier frame to have moved from.
        bool began = f.touch.phase == TouchPhase::Began;
        // Several moves in one frame add up: from x = 10 to 12 and then 15 gives a delta of 5. A
        // finger moved and lifted in the same frame keeps Ended along with its delta.
        f.touch.deltaPosition = began ? glm::vec2(0.0f) : f.touch.position - f.frameStart;
        if (f.touch.phase == TouchPhase::Stationary && f.touch.deltaPosition != glm::vec2(0.0f))
            f.touch.phase = TouchPhase::Moved;
    }
}

void Push(EventKind kind, int fingerId, const glm::vec2& position) {
    S().queue.push_back({kind, fingerId, position});
}
}  // namespace

int Input::touchCount() {
    return static_cast<int>(S().fingers.size());
}

Touch Input::GetTouch(int index) {
    const auto& fingers = S().fingers;
    if (index < 0 || index >= static_cast<int>(fingers.size())) {
        Log::Error("Input::GetTouch: index " + std::to_string(index) + " is out of range (" +
                   std::to_string(fingers.size()) + " touches)");
        return Touch{};
    }
    return fingers[static_cast<size_t>(index)].touch;
}

bool Input::touchSupported() {
    return Application::deliversTouches();
}

void Input::FingerDown(int fingerId, const glm::vec2& position) {
    Push(EventKind::Down, fingerId, position);
}
void Input::FingerMove(int fingerId, const glm::vec2& position) {
    Push(EventKind::Move, fingerId, position);
}
void Input::FingerUp(int fingerId) {
    Push(EventKind::Up, fingerId, glm::vec2(0.0f));
}
void Input::FingerCancel(int fingerId) {
    Push(EventKind::Cancel, fingerId, glm::vec2(0.0f));
}

void Input::AddSource(std::shared_ptr<InputSource> source) {
    if (source) S().sources.push_back(std::move(source));
}

void Input::RemoveSource(const InputSource* source) {
    std::erase_if(S().sources, [source](const std::shared_ptr<InputSource>& s) { return s.get() == source; });
}

}  // namespace engine
