#pragma once
#include <vector>

namespace world {

/// The hole pattern of one ring: for each of its eight positions, a cube (true) or a hole.
///
/// Positions are circular (7 and 0 are neighbours); position k is the ring's cube in sector k.
class Obstacle {
public:
    /// Number of positions of a ring.
    static constexpr int size = 8;

    /// Builds the pattern of the ring with sequence number num. Without a reference pattern the
    /// ring is full; otherwise it gets a number of holes that grows with num, spread so that no
    /// two holes are neighbours.
    Obstacle(const Obstacle* lastObstacle, int num);

    /// True when position n holds a cube; std::out_of_range outside 0..size-1.
    bool IsActivate(int n) const;
    /// Puts a cube at position n.
    void Activate(int n);
    /// Makes position n a hole.
    void Desactivate(int n);
    /// Number of positions.
    int GetSize() const;
    /// The positions themselves (not a copy).
    std::vector<bool>& GetList();
    /// Turns num distinct random positions into holes.
    void DisableSome(int num);

    /// One flag per position: true for a cube, false for a hole.
    std::vector<bool> cubes;

private:
    static int HoleCount(int num);
    void KeepReferenceCubeReachable(const Obstacle& lastObstacle);
};

}  // namespace world
