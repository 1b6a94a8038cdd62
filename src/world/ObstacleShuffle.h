#pragma once
#include <vector>

namespace world {

/// Rearranges a ring's positions so that no circular run of obstacles is longer than allowed.
///
/// Static working state, main thread only: shuffles must not run at the same time or nest.
class ObstacleShuffle {
public:
    ObstacleShuffle() = delete;

    /// Rearranges the list in place so that no circular run of elements equal to obstacleValue is
    /// longer than desiredConsecutiveObstacles. False when skipped (no list, empty list, desired
    /// 0, no obstacles, only obstacles, or too many obstacles to spread), true when it ran.
    static bool Shuffle(std::vector<bool>* list, int desiredConsecutiveObstacles, bool obstacleValue);

    /// Length of the run of obstacles starting at indx and going forward, across the end of the
    /// list into its start; 0 when element indx is not an obstacle or no shuffle is running.
    static int CountConsecutiveObstacles(int indx, bool obstacleValue);
    /// Exchanges elements of the list being shuffled until no run is longer than desired.
    static void InternalShuffle(int desiredConsecutiveObstacles, bool obstacleValue);

    /// First index of the list being shuffled.
    static constexpr int FirstIndx = 0;
    /// Last index of the list being shuffled (-1 when none is).
    static int LastIndx();

private:
    static std::vector<bool>* _list;
    static int _consecutives;
};

}  // namespace world
