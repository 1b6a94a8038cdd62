/*
 * Turns event payloads into JSON values for tracing, with both phase enums sharing one
 * number-to-name helper.
 */
#include "base/EventPayloads.h"

#include <nlohmann/json.hpp>

namespace base {

namespace {
nlohmann::json PhaseName(std::int32_t phase) {
    if (phase == 0) return "start";
    if (phase == 1) return "end";
    // A value outside the two named phases, such as 2, is traced as the bare number.
    return phase;
}
}  // namespace

nlohmann::json TraceArg(AnimIntro phase) {
    return PhaseName(static_cast<std::int32_t>(phase));
}

nlohmann::json TraceArg(AnimFail phase) {
    return PhaseName(static_cast<std::int32_t>(phase));
}

nlohmann::json TraceArg(const AddSpeed& addSpeed) {
    return {{"decrease", addSpeed.decrease}, {"sign", addSpeed.sign}};
}

nlohmann::json TraceArg(const TCurve& curve) {
    return {{"x", curve.x}, {"y", curve.y}};
}

}  // namespace base
