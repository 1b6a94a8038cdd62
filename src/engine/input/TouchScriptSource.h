#pragma once
#include <cstddef>

#include "engine/input/InputSource.h"
#include "engine/input/TouchScript.h"

namespace engine {

/// Plays a touch script into the touch model.
///
/// A command due at time t is pushed at the start of the first frame whose real time before the
/// frame advances (`Time::realtimeSinceStartup()` in the Poll step, the sum of the earlier
/// frames' real durations) has reached t, within a microsecond; the finger then shows its phase
/// in that frame. With 1/60 s frames, "1.0 down" is Began in frame 61, whose trace `rt` is 61/60.
/// Positions are turned into pixels with the screen size of that moment.
class TouchScriptSource : public InputSource {
public:
    explicit TouchScriptSource(TouchScript script);

    void Poll() override;
    /// True once every command has been pushed.
    bool finished() const { return next_ >= script_.commands().size(); }

private:
    TouchScript script_;
    std::size_t next_ = 0;
};

}  // namespace engine
