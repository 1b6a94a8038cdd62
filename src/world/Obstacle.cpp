/*
 * Generates a ring's pattern of cubes and holes from its sequence number. The constructor draws a
 * hole count, turns that many random positions into holes, has ObstacleShuffle spread them, and
 * finally compares the result with the reference ring so that no cube there faces three holes in a
 * row. The steps edit the same list in place, and the comparison comes last because spreading
 * moves cubes about.
 */
#include "world/Obstacle.h"

#include <numeric>
#include <string>

#include "base/Constant.h"
#include "base/Utils.h"
#include "engine/Log.h"
#include "world/ObstacleShuffle.h"

using namespace base;

namespace world {

Obstacle::Obstacle(const Obstacle* lastObstacle, int num) : cubes(size, true) {
    if (!lastObstacle) return;
    DisableSome(HoleCount(num));
    // Holes (false) are what gets spread here, with runs of at most 1. Four holes among four cubes
    // still fit; five among three are refused and stay as drawn.
    ObstacleShuffle::Shuffle(&cubes, 1, false);
    KeepReferenceCubeReachable(*lastObstacle);
}

// The first matching test decides, so with rising steps they must stay ordered from the highest
// down. A num below step2 gives 0, a full ring.
int Obstacle::HoleCount(int num) {
    if (num > Constant::step9) return base::Utils::RandomRange(3, 5);
    if (num > Constant::step8) return base::Utils::RandomRange(2, 5);
    if (num > Constant::step7) return base::Utils::RandomRange(1, 5);
    if (num > Constant::step6) return base::Utils::RandomRange(0, 5);
    if (num > Constant::step5) return base::Utils::RandomRange(2, 4);
    if (num > Constant::step4) return base::Utils::RandomRange(2, 4);
    if (num > Constant::step3) return base::Utils::RandomRange(0, 4);
    if (num > Constant::step2) return base::Utils::RandomRange(1, 3);
    if (num == Constant::step2) return base::Utils::RandomRange(0, 3);
    return 0;
}

void Obstacle::KeepReferenceCubeReachable(const Obstacle& lastObstacle) {
    const int n = GetSize();
    for (int i = 0; i < n; ++i) {
        // The ring is closed: with n = 8, position 0 has 7 before it and position 7 has 0 after
        // it.
        const int before = (i + n - 1) % n;
        const int after = (i + 1) % n;
        if (!lastObstacle.IsActivate(i) || IsActivate(before) || IsActivate(i) || IsActivate(after)) continue;
        // Three holes in a row under a cube of the reference ring: put two cubes back.
        switch (base::Utils::RandomRange(0, 3)) {
            case 0:
                Activate(i);
                Activate(after);
                break;
            case 1:
                Activate(before);
                Activate(after);
                break;
            default:
                Activate(i);
                Activate(before);
                break;
        }
    }
}

bool Obstacle::IsActivate(int n) const {
    return cubes.at(static_cast<size_t>(n));
}

void Obstacle::Activate(int n) {
    cubes.at(static_cast<size_t>(n)) = true;
}

void Obstacle::Desactivate(int n) {
    cubes.at(static_cast<size_t>(n)) = false;
}

int Obstacle::GetSize() const {
    return static_cast<int>(cubes.size());
}

std::vector<bool>& Obstacle::GetList() {
    return cubes;
}

void Obstacle::DisableSome(int num) {
    if (num > GetSize()) {
        engine::Log::Warning("Obstacle: " + std::to_string(num) + " holes asked of a ring of " +
                             std::to_string(GetSize()) + " positions; every position becomes a hole");
        num = GetSize();
    }
    // Taking the first num entries of a shuffled index list gives distinct positions without
    // redrawing.
    std::vector<int> indices(static_cast<size_t>(GetSize()));
    std::iota(indices.begin(), indices.end(), 0);
    base::Utils::Shuffle(indices);
    for (int k = 0; k < num; ++k) Desactivate(indices[static_cast<size_t>(k)]);
}

}  // namespace world
