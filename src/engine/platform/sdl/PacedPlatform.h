#pragma once
#include <chrono>

#include "engine/Platform.h"

namespace engine::sdl {

/// Frames in real time without a window: measures each frame and waits for the target rate.
class PacedPlatform : public Platform {
public:
    PacedPlatform();
    bool Poll() override { return true; }
    double NextFrameDelta() override;
    void Present() override;
    bool headless() const override { return false; }

private:
    std::chrono::steady_clock::time_point last_;
    std::chrono::steady_clock::time_point frameStart_;
};

}  // namespace engine::sdl
