#pragma once
#include "engine/Component.h"

namespace engine {

/// Whether a fitter drives one axis of the size.
enum class FitMode { Unconstrained, PreferredSize };

/// Sets its element's size to the preferred size of what it holds (its layout group or text).
class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;

    /// Resizes the element now.
    void Apply();
};

}  // namespace engine
