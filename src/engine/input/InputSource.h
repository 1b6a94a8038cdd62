#pragma once

namespace engine {

/// Something that feeds fingers to the touch model once per frame (a script, a bot).
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Pushes the finger events due before this frame; runs at the start of the frame, right
    /// before the model takes the frame's events in.
    virtual void Poll() = 0;
};

}  // namespace engine
