#pragma once
#include <cstdint>

#include "base/MonoBehaviorHelper.h"

namespace base {

/// What the parts of the run below the session read of it. The session (GameManager) is one;
/// the tube's rings find it in the scene like any other component, without knowing its class.
class RunSession : public MonoBehaviorHelper {
public:
    /// The speed value that rings take their length from.
    virtual float pointSpeed() const = 0;
    /// Rings spawned so far in this run.
    virtual std::int32_t ringsSpawned() const = 0;
};

/// What the parts of the run below the player read of it. The player (Player) is one.
class RunRider : public MonoBehaviorHelper {
public:
    /// The sector the rider is in, 0 to 7 round the tube.
    virtual std::int32_t GetPlayerPosition() const = 0;
};

}  // namespace base
