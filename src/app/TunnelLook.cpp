#include "app/TunnelLook.h"

#include <cmath>
#include <vector>

#include "app/SkyContent.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SoftShapes.h"
#include "engine/render/Texture.h"
#include "world/ColorManager.h"
#include "world/CurvedManager.h"
#include "world/MaterialManager.h"
#include "world/RoundedCube.h"
#include "world/TubeGeometry.h"

using namespace world;

namespace app {
namespace {
using namespace engine;

// Grid of the cubes' rounded mesh: cells across, through and along a cube, rounded by one cell.
// Kept coarse: the tube shows 240 cubes, and software GL is bound by triangles (~42k here).
constexpr int kGridX = 6;
constexpr int kGridY = 2;
constexpr int kGridZ = 4;
constexpr int kRoundness = 1;
// The ring colour of a first launch, before the colour scheme has stored one.
constexpr glm::vec4 kFirstPlatformColor{0.325f, 0.675f, 0.647f, 1.0f};

Material* Curved(const std::string& name, const glm::vec4& color, const std::string& shader = "Curved") {
    Material* m = Materials::Get(name, shader);
    m->SetColor(color);
    return m;
}

// One rounded box, generated once and shared by every cube of every ring so that the whole tube
// draws as a single instanced batch.
std::shared_ptr<Mesh> CubeMesh() {
    static std::shared_ptr<Mesh> mesh;
    if (mesh) return mesh;
    // The maker object wakes, builds its mesh (and colliders) and goes at the end of the frame.
    auto* maker = GameObject::Create("RoundedCubeMaker");
    maker->AddComponent<RoundedCube>(kGridX, kGridY, kGridZ, kRoundness);
    if (auto* filter = maker->GetComponent<MeshFilter>()) mesh = filter->mesh;
    Destroy(maker);
    return mesh;
}

// The player's ball: a deep indigo that no point colour comes near (points run from white to
// red) and that stays darker than every tube colour, lit or in fog, ringed in warm gold so that
// it stands out against dark tubes too.
constexpr glm::vec4 kPlayerColor{0.10f, 0.07f, 0.30f, 1.0f};
constexpr glm::vec4 kPlayerRimColor{1.0f, 0.80f, 0.15f, 1.0f};
// The ring: a shell this much larger than the ball, showing only its far side round the ball.
constexpr float kRimGrowth = 1.22f;

// A curved, see-through material whose texture is a soft round shadow of the given darkness.
Material* SoftShadow(const std::string& name, float darkness) {
    Material* m = Curved(name, {0.0f, 0.0f, 0.0f, 1.0f}, "CurvedUnlit");
    if (!m->GetTexture("_MainTex")) m->SetTexture("_MainTex", SoftShapes::Blob(64, darkness, name));
    m->SetFloat("_Transparent", 1.0f);
    return m;
}

void AddMesh(GameObject* go, std::shared_ptr<Mesh> mesh, Material* material) {
    go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
}
}  // namespace

TunnelLook TunnelLook::Make() {
    TunnelLook look;
    Material* platform = Curved("Tunnel/Platform", kFirstPlatformColor);
    // The mesh fills 0..grid cells; scaled to the cube's box and centred on the cube.
    const glm::vec3 box{TubeGeometry::cubeWidth, TubeGeometry::cubeThickness, TubeGeometry::cubeLength};
    const glm::vec3 cell = box / glm::vec3(kGridX, kGridY, kGridZ);
    look.cube = CubeLook{CubeMesh(), platform, cell, -0.5f * box};
    look.point = core::PointLook{Meshes::Sphere(16, 10), Curved("Tunnel/Point", {1, 1, 1, 1}), Meshes::Quad(),
                                 SoftShadow("Tunnel/PointShadow", 0.30f)};
    look.player = Curved("Tunnel/Player", kPlayerColor);
    look.playerRim = Curved("Tunnel/PlayerRim", kPlayerRimColor, "CurvedUnlit");
    look.playerRim->SetFloat("_Cull", 1.0f);
    look.shadow = SoftShadow("Tunnel/Shadow", 0.45f);
    look.sparks = Curved("Tunnel/Sparks", {1.0f, 0.7f, 0.25f, 1.0f}, "CurvedUnlit");
    look.sky = Materials::Get("Tunnel/Sky", "Unlit");
    if (!look.sky->GetTexture("_MainTex")) {
        look.sky->SetTexture("_MainTex", PaleSkyTexture("Tunnel sky"));
        look.sky->SetTextureScale("_MainTex", {4.0f, 2.0f});
    }
    return look;
}

void TunnelLook::DressPlayer(Transform* player, Transform* shadowObject, ParticleSystem* burst) const {
    auto* ball = GameObject::Create("Ball", player);
    ball->transform()->SetLocalScale(glm::vec3(TubeGeometry::playerRadius * 2.0f));
    AddMesh(ball, Meshes::Sphere(), this->player);
    auto* rim = GameObject::Create("BallRim", ball->transform());
    rim->transform()->SetLocalScale(glm::vec3(kRimGrowth));
    AddMesh(rim, Meshes::Sphere(), playerRim);
    AddMesh(shadowObject->gameObject(), Meshes::Quad(), shadow);
    burst->material = sparks;
    burst->startColor = {1.0f, 0.7f, 0.25f, 1.0f};
    burst->startSize = 0.25f;
}

void TunnelLook::BuildSky(Transform* follow) const {
    // The sky travels with the rig, so the run never reaches its edge.
    auto* sphere = GameObject::Create("Background", follow);
    sphere->transform()->SetLocalScale(glm::vec3(1200.0f));
    AddMesh(sphere, Meshes::Sphere(32, 16, true), sky);
    SetUpPaleDaylight(25.0f, 110.0f);
    if (Camera* camera = Camera::main()) camera->backgroundColor = {1.0f, 1.0f, 1.0f, 1.0f};
}

void TunnelLook::BuildManagers() const {
    GameObject::Create("CurvedManager")->AddComponent<CurvedManager>();
    // Both managers act the moment they wake: fill their lists first.
    auto* materials = GameObject::Create("MaterialManager", nullptr, false);
    auto* mm = materials->AddComponent<MaterialManager>();
    for (Material* m :
         {cube.material.get(), point.material.get(), point.shadowMaterial.get(), player, playerRim, shadow, sparks})
        mm->materialCurveChange.emplace_back(m);
    mm->materialPointColorChange.emplace_back(point.material);
    materials->SetActive(true);
    auto* colours = GameObject::Create("ColorManager", nullptr, false);
    auto* cm = colours->AddComponent<ColorManager>();
    cm->defaultColor = kFirstPlatformColor;
    cm->materialColorChange.emplace_back(cube.material);
    colours->SetActive(true);
}

}  // namespace app
