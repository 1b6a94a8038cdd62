#pragma once
#include <cstdint>

#include "base/Event.h"
#include "engine/Component.h"

namespace base {

/// What a touch report says: a touch ended, or a touch began on the left or right half.
enum class TouchDirection : std::int32_t { none = 0, left = 1, right = 2 };

/// Turns the first finger on the screen into touch reports: began on the left half, began on
/// the right half, ended.
class InputTouch : public engine::Component {
public:
    using OnTouch = Delegate<TouchDirection>;
    /// Raised with each report, in subscription order, like the run's bus events.
    static Event<TouchDirection> OnTouched;

    void Update() override;
};

/// Traced as "none", "left" or "right".
nlohmann::json TraceArg(TouchDirection td);

}  // namespace base
