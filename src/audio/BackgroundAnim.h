#pragma once
#include "core/MonoBehaviorHelper.h"

/// The run scene's background animator, from which the points read the music's beat pulse.
class BackgroundAnim : public MonoBehaviorHelper {
public:
    // The beat reaction that drives this value is added with the beat detector.
    /// The point pulse value, from 0 to 1.
    float scaleBeatPoint = 0.0f;
};
