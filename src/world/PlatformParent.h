#pragma once
#include <memory>
#include <vector>

#include "base/MonoBehaviorHelper.h"
#include "base/RunState.h"
#include "engine/Object.h"
#include "world/Obstacle.h"

namespace world {

class CubePlatform;

/// A pooled ring of the tube: eight cubes round the axis, cube k in sector k.
///
/// When it becomes active its length along the tube follows the session's speed value. The
/// session places it and hands it a hole pattern with Set; the ring shows the pattern, may put
/// points on cubes next to the player, and despawns itself once the player has left it behind.
class PlatformParent : public base::MonoBehaviorHelper {
public:
    /// Name of the pool template of the rings.
    static constexpr const char* ringTemplate = "PlatformParentPrefab";
    /// Cubes a complete ring has, one per position of a hole pattern.
    static constexpr int cubeCount = 8;

    /// The pattern currently shown.
    std::shared_ptr<Obstacle> obstacle;
    /// The ring's cubes in hierarchy order, collected when the ring is created; index = sector.
    std::vector<engine::Handle<CubePlatform>> CubePlatforms;
    /// Candidates for points, made anew on every Set.
    std::vector<CubePlatform*> cubeActiveAroundPlayer;

    /// Shows the pattern on the cubes and may place points next to the player. Does nothing
    /// without a player in the scene.
    void Set(std::shared_ptr<Obstacle> obstacle);
    /// True when the player is more than 2 × length − 1 past the ring along its axis.
    bool IsBehind();
    /// Reports the ring as fallen behind (while still active), then returns it to the pool.
    void DoDestroy();
    /// A sector index taken round the ring: pos − 8 above 7, pos + 8 below 0.
    static int NormalizePosition(int pos);
    /// Adds the cube to the point candidates when it is present.
    void AddToListCubeActive(CubePlatform* cube);
    /// Draws whether this ring gets points and on which candidates.
    void DoActivePoint();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    /// Cube at a position, or nullptr when the ring has no cube there.
    CubePlatform* CubeAt(int index) const;
    /// The run's session and rider as the ring reads them (cached like the base's lookups).
    base::RunSession* runSession();
    base::RunRider* runRider();
    void CollectCubes(engine::Transform* node);

    engine::Handle<base::RunSession> _session;
    engine::Handle<base::RunRider> _rider;
};

}  // namespace world
