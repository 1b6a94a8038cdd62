#include "app/TunnelScene.h"

#include <glm/glm.hpp>

#include "app/TunnelGeometry.h"
#include "core/InputTouch.h"
#include "core/MoveForward.h"
#include "core/Player.h"
#include "engine/GameObject.h"
#include "engine/Scenes.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "ui/CameraLogic.h"

namespace app {
namespace {
using namespace engine;

// Camera's playing pose: behind and above the player, tilted down so the player sits at the
// bottom of the screen. As a child of the pivot, the view turns with the player.
constexpr glm::vec3 kCameraPosition{0.0f, -1.1f, -1.6f};
constexpr glm::vec3 kCameraRotation{12.0f, 0.0f, 0.0f};

void BuildPlayerRig() {
    auto* rig = GameObject::Create("PlayerRig");
    rig->AddComponent<MoveForward>();
    auto* pivot = GameObject::Create("Pivot", rig->transform());

    auto* shadow = GameObject::Create("Shadow", pivot->transform());
    shadow->transform()->SetLocalPosition({0.0f, -tunnel::kFloorRadius + 0.02f, 4.371f});
    shadow->transform()->SetLocalScale({0.6f, 0.02f, 0.6f});

    // Built inactive so that Player wakes with every reference in place.
    auto* playerObject = GameObject::Create("Player", pivot->transform(), false);
    playerObject->SetTag("Player");
    auto* groundCheck = GameObject::Create("GroundCheck", playerObject->transform());
    groundCheck->transform()->SetLocalPosition({0.0f, -tunnel::kPlayerRadius, 0.0f});
    auto* burst = GameObject::Create("ParticleExplosion", playerObject->transform());
    auto* particles = burst->AddComponent<ParticleSystem>();
    auto* player = playerObject->AddComponent<Player>();
    player->groundCheck = groundCheck->transform();
    player->shadow = shadow->transform();
    player->particleExplosion = particles;
    playerObject->SetActive(true);

    auto* cameraObject = GameObject::Create("Main Camera", pivot->transform(), false);
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetLocalPosition(kCameraPosition);
    cameraObject->transform()->SetEulerAngles(kCameraRotation);
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 70.0f;
    auto* logic = cameraObject->AddComponent<CameraLogic>();
    logic->originalPosition1 = kCameraPosition;
    logic->originalRotation1 = kCameraRotation;
    cameraObject->SetActive(true);
}

// A long static floor of eight boxes, one per sector, with one sector left open: hops, falls
// and the failure sequence can be played end to end on it.
void BuildTestFloor(int openSector) {
    auto* floor = GameObject::Create("TestFloor");
    for (int k = 0; k < tunnel::kSectors; ++k) {
        if (k == openSector) continue;
        auto* strip = GameObject::Create("FloorSector" + std::to_string(k), floor->transform());
        strip->transform()->SetLocalPosition(tunnel::SectorCentre(k, tunnel::kFloorRadius + 0.5f, 1000.0f));
        strip->transform()->SetLocalEulerAngles({0.0f, 0.0f, tunnel::SectorAngle(k)});
        auto* box = strip->AddComponent<BoxCollider>();
        box->size = {tunnel::kCubeWidth, 1.0f, 2000.0f};
    }
}
}  // namespace

void RegisterTunnelScene() {
    Scenes::Register("Tunnel", [] {
        auto* input = GameObject::Create("InputTouch");
        input->AddComponent<InputTouch>();
        BuildPlayerRig();
        BuildTestFloor(2);
    });
    // The rig on a static floor with sector 2 open: hops, falls and the failure sequence without
    // the rings, for tests and for trying the controls.
    Scenes::Register("TunnelTest", [] {
        auto* input = GameObject::Create("InputTouch");
        input->AddComponent<InputTouch>();
        BuildPlayerRig();
        BuildTestFloor(2);
    });
}

}  // namespace app
