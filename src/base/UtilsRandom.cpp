#include <chrono>
#include <random>

#include "base/Utils.h"

namespace base {

namespace {
struct SharedRandom {
    std::mt19937 generator;
    bool seeded = false;
};

SharedRandom& Shared() {
    static SharedRandom shared;
    return shared;
}

std::mt19937& Generator() {
    SharedRandom& s = Shared();
    if (!s.seeded) {
        auto ticks =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
        s.generator.seed(static_cast<std::uint32_t>(ticks.count()));
        s.seeded = true;
    }
    return s.generator;
}
}  // namespace

void Utils::SetSeed(std::uint32_t seed) {
    Shared().generator.seed(seed);
    Shared().seeded = true;
}

int Utils::RandomRange(int min, int max) {
    if (max <= min) return min;
    const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely and the sequence the same on every platform.
    const std::uint64_t limit = ((std::uint64_t{1} << 32) / range) * range;
    std::uint64_t draw = Generator()();
    while (draw >= limit) draw = Generator()();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % range));
}

float Utils::RandomValue() {
    // The top 24 bits fill a float's mantissa exactly, so 1.0 is never reached.
    return static_cast<float>(Generator()() >> 8) * (1.0f / 16777216.0f);
}

float Utils::RandomRange(float min, float max) {
    return min + (max - min) * RandomValue();
}

}  // namespace base
