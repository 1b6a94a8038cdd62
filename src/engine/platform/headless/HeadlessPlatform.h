#pragma once
#include "engine/Platform.h"

namespace engine::headless {

/// No window, no sound card: every frame covers a fixed 1/60 s and runs as fast as it can.
class HeadlessPlatform : public Platform {
public:
    bool Poll() override { return true; }
    double NextFrameDelta() override { return 1.0 / 60.0; }
    void Present() override {}
    bool headless() const override { return true; }
};

}  // namespace engine::headless
