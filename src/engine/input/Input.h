#pragma once
#include <glm/glm.hpp>
#include <memory>

#include "engine/input/InputSource.h"
#include "engine/input/Touch.h"

namespace engine {

/// The touch model: the fingers on the screen, each with a phase per frame.
///
/// Platform code and input sources push raw finger events at any time before a frame (main
/// thread only). At the start of each frame (the Poll step, before the clocks advance) the model
/// takes the queued events in: a finger that went down shows Began in that frame; in later frames
/// Moved when it moved since the last frame, else Stationary; in the first frame after it was
/// lifted it shows Ended (Cancelled when cancelled) and it is gone in the frame after that. A
/// finger shows each of Began and Ended in a frame of its own, so a down and an up that arrive
/// before the same frame are seen as Began in one frame and Ended in the next, and events behind
/// them wait a frame. Clearing the world drops every finger, queued event and source.
class Input {
public:
    /// Number of fingers in the current frame (ended and cancelled ones included).
    static int touchCount();
    /// The index-th finger in order of first contact; an index out of range logs an error and
    /// gives a touch with finger id -1 in the Cancelled phase.
    static Touch GetTouch(int index);
    /// True when the platform delivers touches (phones, and the desktop through its mappings).
    static bool touchSupported();

    /// A finger touched the screen at a pixel position (origin top-left, y down). A down for a
    /// finger already down moves it.
    static void FingerDown(int fingerId, const glm::vec2& position);
    /// A finger moved; ignored for a finger that is not down.
    static void FingerMove(int fingerId, const glm::vec2& position);
    /// A finger was lifted where it last was; ignored for a finger that is not down.
    static void FingerUp(int fingerId);
    /// The system took a finger away; ignored for a finger that is not down.
    static void FingerCancel(int fingerId);

    /// Adds a source polled at the start of every frame, in the order added.
    static void AddSource(std::shared_ptr<InputSource> source);
    /// Removes a source added by AddSource.
    static void RemoveSource(const InputSource* source);
};

}  // namespace engine
