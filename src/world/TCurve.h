#pragma once

/// The tube's bend: horizontal and vertical offset of the far end.
struct TCurve {
    float x = 0.0f;
    float y = 0.0f;
};
