/*
 * Paces frames on the steady clock: NextFrameDelta marks a frame's start and returns the time
 * since the last, and Present sleeps out the rest.
 */
#include "engine/platform/sdl/PacedPlatform.h"

#include <thread>

#include "engine/Application.h"

namespace engine::sdl {

PacedPlatform::PacedPlatform() : last_(std::chrono::steady_clock::now()), frameStart_(last_) {}

double PacedPlatform::NextFrameDelta() {
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    frameStart_ = now;
    // The first frame and frames after a stall count as one ordinary frame.
    return dt > 0.0 && dt < 1.0 ? dt : 1.0 / 60.0;
}

void PacedPlatform::Present() {
    int fps = Application::targetFrameRate();
    if (fps <= 0) fps = 60;
    // Counting from the frame's start absorbs its work: at 60 fps, 10 ms of work leaves about 6.7
    // ms.
    auto target = frameStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(1.0 / fps));
    std::this_thread::sleep_until(target);
}

}  // namespace engine::sdl
