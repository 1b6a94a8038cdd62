#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "base/TCurve.h"

namespace base {

/// Phase of the intro camera flight.
enum class AnimIntro : std::int32_t { start = 0, end = 1 };

/// Phase of the failure sequence: the moment the run is lost, and the end of the player's fall.
enum class AnimFail : std::int32_t { start = 0, end = 1 };

/// A speed change to display: its magnitude and its direction (-1 for a decrease).
struct AddSpeed {
    AddSpeed(float decrease, std::int32_t sign) : decrease(decrease), sign(sign) {}
    /// Magnitude of the change.
    float decrease;
    /// -1 for a decrease; any other value is shown as an increase.
    std::int32_t sign;
};

/// Traced as "start" or "end".
nlohmann::json TraceArg(AnimIntro phase);
/// Traced as "start" or "end".
nlohmann::json TraceArg(AnimFail phase);
/// Traced as {"decrease": d, "sign": s}.
nlohmann::json TraceArg(const AddSpeed& addSpeed);
/// Traced as {"x": x, "y": y}.
nlohmann::json TraceArg(const TCurve& curve);

}  // namespace base
