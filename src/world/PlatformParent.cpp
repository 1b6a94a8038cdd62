/*
 * Runs a pooled ring through its life: it collects its cubes on waking, takes its length from the
 * session's speed when enabled, shows the pattern handed to Set, and leaves play once the rider is
 * far enough ahead. Set also gathers present cubes around the player as candidates, from which
 * DoActivePoint draws the ones that get a point. Cube index, pattern position and player sector
 * share one numbering from 0 to 7, which the cube order in the hierarchy must match.
 */
#include "world/PlatformParent.h"

#include <string>
#include <utility>

#include "base/EventManager.h"
#include "base/RunState.h"
#include "base/Utils.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/Renderer.h"
#include "world/CubePlatform.h"

using namespace base;

namespace world {

namespace {
// The first rings of a run (sequence numbers 0 to 10) never carry points.
constexpr int kFirstRingWithPoints = 11;
// From this speed the player's own sector is a candidate, and the chance of a point grows
// one step per this much speed.
constexpr float kOwnSectorSpeed = 30.0f;
constexpr int kChanceStepSpeed = 30;
// From this speed the player's cube counts twice; above it a second point may be drawn.
constexpr float kDoubleSpeed = 100.0f;
}  // namespace

void PlatformParent::Awake() {
    CubePlatforms.clear();
    CollectCubes(transform());
    if (static_cast<int>(CubePlatforms.size()) < cubeCount) {
        engine::Log::Error("PlatformParent: ring '" + gameObject()->name() + "' has " +
                           std::to_string(CubePlatforms.size()) + " cubes instead of " + std::to_string(cubeCount) +
                           "; its missing positions stay empty");
    }
}

// Walks depth first, a node's own cubes before those of its children, so sibling order decides
// each cube's index. Reordering the cubes in the hierarchy would show patterns on the wrong
// sectors.
void PlatformParent::CollectCubes(engine::Transform* node) {
    for (CubePlatform* cube : node->gameObject()->GetComponents<CubePlatform>()) CubePlatforms.emplace_back(cube);
    for (engine::Transform* child : node->children()) CollectCubes(child);
}

void PlatformParent::OnEnable() {
    // Without a session (a ring on its own) the ring keeps the length it has.
    if (RunSession* session = runSession()) {
        transform()->SetLocalScale({1.0f, 1.0f, base::Utils::GetZScaleCube(session->pointSpeed())});
    }
}

void PlatformParent::OnDisable() {
    StopAllCoroutines();
}

void PlatformParent::Update() {
    if (IsBehind()) DoDestroy();
}

CubePlatform* PlatformParent::CubeAt(int index) const {
    if (index < 0 || index >= static_cast<int>(CubePlatforms.size())) return nullptr;
    return CubePlatforms[static_cast<size_t>(index)].get();
}

void PlatformParent::Set(std::shared_ptr<Obstacle> pattern) {
    // Without a rider nothing is touched: the ring keeps its former pattern and candidates.
    RunRider* rider = runRider();
    if (!rider) return;
    if (!pattern) {
        engine::Log::Error("PlatformParent: ring '" + gameObject()->name() + "' was given no pattern");
        return;
    }
    obstacle = std::move(pattern);
    // The pattern goes onto the cubes before candidates are gathered, because AddToListCubeActive
    // reads the renderers' enabled state.
    for (int i = 0; i < obstacle->GetSize(); ++i) {
        CubePlatform* cube = CubeAt(i);
        if (!cube) continue;
        if (obstacle->IsActivate(i)) {
            cube->ActivatedRendererAndCollider();
        } else {
            cube->DeactivateRendererAndCollider();
        }
    }
    // Cleared ahead of the early return below, so a reused ring does not keep candidates from its
    // previous pattern.
    cubeActiveAroundPlayer.clear();

    const int p = rider->GetPlayerPosition();
    // The neighbours wrap round the ring: for p = 0 the previous sector is 7, and for p = 7 the
    // next one is 0.
    const int prev = NormalizePosition(p - 1);
    const int cur = NormalizePosition(p);
    const int next = NormalizePosition(p + 1);

    RunSession* session = runSession();
    if (!session || session->ringsSpawned() < kFirstRingWithPoints) return;
    const float speed = session->pointSpeed();
    // Below 30 only the two neighbouring sectors can be candidates. From 30 the player's own cube
    // joins them, and from 100 its second entry makes it likelier to be drawn.
    if (speed >= kOwnSectorSpeed) {
        AddToListCubeActive(CubeAt(cur));
        if (speed >= kDoubleSpeed) AddToListCubeActive(CubeAt(cur));
    }
    AddToListCubeActive(CubeAt(prev));
    AddToListCubeActive(CubeAt(next));
    DoActivePoint();
}

// Corrects by one turn only, so the result is a valid sector just for pos from -8 to 15.
int PlatformParent::NormalizePosition(int pos) {
    if (pos > cubeCount - 1) return pos - cubeCount;
    if (pos < 0) return pos + cubeCount;
    return pos;
}

void PlatformParent::AddToListCubeActive(CubePlatform* cube) {
    if (!cube) return;
    engine::Renderer* r = cube->m_renderer.get();
    if (r && r->enabled()) cubeActiveAroundPlayer.push_back(cube);
}

void PlatformParent::DoActivePoint() {
    // Random order makes the first entries a random pick, so the code below can simply take slots
    // 0 and 1.
    base::Utils::Shuffle(cubeActiveAroundPlayer);
    RunSession* session = runSession();
    const float speed = session ? session->pointSpeed() : 0.0f;
    // The speed is cut to a whole number and divided as an integer: 65 gives 2 + 2 = 4, and 100
    // gives 3 + 2 = 5. A draw of 0 leaves the ring without points, which a larger n makes rarer.
    const int n = static_cast<int>(speed) / kChanceStepSpeed + 2;
    if (base::Utils::RandomRange(0, n) == 0) return;
    if (!cubeActiveAroundPlayer.empty()) cubeActiveAroundPlayer[0]->ActivatePoint();
    if (speed > kDoubleSpeed) {
        const bool second = base::Utils::RandomRange(0, 4) != 0;
        if (second && cubeActiveAroundPlayer.size() >= 2) cubeActiveAroundPlayer[1]->ActivatePoint();
    }
}

RunSession* PlatformParent::runSession() {
    return FindCached(_session);
}

RunRider* PlatformParent::runRider() {
    return FindCached(_rider);
}

bool PlatformParent::IsBehind() {
    RunRider* runner = runRider();
    engine::Transform* rider = runner ? runner->transform() : nullptr;
    if (!rider) return false;
    // The dot product measures how far the rider is ahead along the ring's forward axis, ignoring
    // any sideways offset. With a z scale of 10 the ring counts as behind beyond 19. Without a
    // rider it is never behind and stays in place.
    const glm::vec3 f = transform()->forward();
    const glm::vec3 d = rider->position() - transform()->position();
    const float sz = transform()->localScale().z;
    return glm::dot(f, d) > 2.0f * sz - 1.0f;
}

void PlatformParent::DoDestroy() {
    EventManager::DODespawnPlatformEvent();
    gameObject()->SetActive(false);
}

}  // namespace world
