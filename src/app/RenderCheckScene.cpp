/*
 * Builds a fixed test scene out of the run's own tube measurements and keeps it moving without any
 * game logic. Build sets up the camera, light and materials, then the tube, sky, ball, shadow and
 * particle emitter. It finally hands the materials and emitter to RenderCheckMotion, which changes
 * them as time passes. The curved materials share one bend value, so whatever is drawn with them
 * shifts together while the objects stay where they were placed.
 */
#include "app/RenderCheckScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/SkyContent.h"
#include "engine/GameObject.h"
#include "engine/Scenes.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "world/RoundedCube.h"
#include "world/TubeGeometry.h"

using namespace world;

namespace app {
namespace {
using namespace engine;

// The run's tube shape (TubeGeometry), laid out as a fixed row of rings.
constexpr int kSectors = TubeGeometry::sectors;
constexpr float kFloorRadius = TubeGeometry::floorRadius;
constexpr float kCubeWidth = TubeGeometry::cubeWidth;
constexpr float kCubeThickness = TubeGeometry::cubeThickness;
constexpr float kCubeLength = TubeGeometry::cubeLength;
constexpr float kPlayerRadius = TubeGeometry::playerRadius;
constexpr int kRings = 19;
constexpr float kRingLength = 2.0f;
constexpr float kFirstRing = 1.0f;
// Grid of a cube's rounded mesh and the world size of one cell along each axis.
constexpr int kGridX = 8;
constexpr int kGridY = 3;
constexpr int kGridZ = 6;
constexpr int kRoundness = 1;
// The length is multiplied by kRingLength because the rings here are unscaled, so a cube's share
// of its ring must be turned into world units.
const glm::vec3 kCellSize{kCubeWidth / kGridX, kCubeThickness / kGridY, kRingLength* kCubeLength / kGridZ};

// Looked up by name, so a rebuilt scene can get back a material that still holds its last bend;
// zeroing _QOffset makes it start straight again.
Material* CurvedMaterial(const std::string& name, const glm::vec4& color, const std::string& shader = "Curved") {
    Material* m = Materials::Get(name, shader);
    m->SetColor(color);
    m->SetFloat("_Dist", 300.0f);
    m->SetVector("_QOffset", glm::vec4(0.0f));
    return m;
}

GameObject* MeshObject(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh, Material* material) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

// Sways the bend, scrolls the sky and bursts the particles, so frames differ over time.
class RenderCheckMotion : public Component {
public:
    std::vector<Material*> curved;
    Material* sky = nullptr;
    ParticleSystem* burst = nullptr;

    void Start() override { StartCoroutine(Bursts()); }

    void Update() override {
        float t = Time::time();
        // At time 0 both parts are 0 (60 * 1 - 60 for y), matching the straight start set in
        // CurvedMaterial. Afterwards x swings between -120 and 120, while y stays between -120 and
        // 0.
        glm::vec4 bend(120.0f * std::sin(t * 0.4f), 60.0f * std::cos(t * 0.3f) - 60.0f, 0.0f, 0.0f);
        for (Material* m : curved) m->SetVector("_QOffset", bend);
        sky->SetTextureOffset("_MainTex", {t * 0.01f, 0.0f});
    }

private:
    // Particles live 0.8 s and a burst comes every 0.6 s, so two bursts overlap for about 0.2 s
    // and both fresh and ageing particles are in view.
    Routine Bursts() {
        for (;;) {
            burst->Emit(40);
            co_await WaitForSeconds(0.6f);
        }
    }
};

void BuildTube(Transform* parent, Material* material) {
    for (int i = 0; i < kRings; ++i) {
        auto* ring = GameObject::Create("Ring" + std::to_string(i), parent);
        ring->transform()->SetLocalPosition({0.0f, 0.0f, kFirstRing + kRingLength * static_cast<float>(i)});
        // The hole test drops at most one cube per ring: ring 6 loses cube 3, since 6 * 3 + 3 * 5
        // = 33 divides by 11, while ring 5 has no match among its eight sectors. Rings 0 to 4 stay
        // whole.
        for (int k = 0; k < kSectors; ++k) {
            // A few holes further in, as the run has.
            if (i > 4 && (i * 3 + k * 5) % 11 == 0) continue;
            auto* cube = GameObject::Create("Cube" + std::to_string(k), ring->transform());
            cube->transform()->SetLocalPosition(TubeGeometry::SectorCentre(k, TubeGeometry::cubeCentreRadius, 0.0f));
            cube->transform()->SetLocalEulerAngles({0.0f, 0.0f, 45.0f * static_cast<float>(k)});
            // Created inactive and switched on last, so that the scale, offset, mesh builder and
            // material are all in place when its components wake.
            auto* body = GameObject::Create("Body", cube->transform(), false);
            body->transform()->SetLocalScale(kCellSize);
            // The mesh grows from a corner, filling 0 to the grid size in cells; moving it back by
            // half its scaled size (half of kCubeWidth in x) centres it on the cube object.
            body->transform()->SetLocalPosition(-0.5f * kCellSize * glm::vec3(kGridX, kGridY, kGridZ));
            body->AddComponent<RoundedCube>(kGridX, kGridY, kGridZ, kRoundness);
            body->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
            body->SetActive(true);
        }
    }
}

void Build() {
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetLocalEulerAngles({6.0f, 0.0f, 0.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 70.0f;
    camera->backgroundColor = {1.0f, 1.0f, 1.0f, 1.0f};

    // The last ring sits at z = 1 + 2 * 18 = 37, inside the 14 to 42 fog range, so the far end is
    // fading but not yet at the fog's limit.
    SetUpPaleDaylight(14.0f, 42.0f);

    Material* platform = CurvedMaterial("RenderCheck/Platform", {0.325f, 0.675f, 0.647f, 1.0f});
    Material* player = CurvedMaterial("RenderCheck/Player", {0.9f, 0.3f, 0.25f, 1.0f});
    Material* shadow = CurvedMaterial("RenderCheck/Shadow", {0.0f, 0.0f, 0.0f, 0.35f}, "CurvedUnlit");
    Material* sparks = CurvedMaterial("RenderCheck/Sparks", {1.0f, 1.0f, 1.0f, 1.0f}, "CurvedUnlit");
    Material* sky = Materials::Get("RenderCheck/Sky", "Unlit");
    sky->SetTexture("_MainTex", PaleSkyTexture("RenderCheck sky"));
    sky->SetTextureScale("_MainTex", {4.0f, 2.0f});

    auto* world = GameObject::Create("Tube");
    BuildTube(world->transform(), platform);

    auto* background = MeshObject("Background", nullptr, Meshes::Sphere(32, 16, true), sky);
    background->transform()->SetLocalScale(glm::vec3(1200.0f));

    const float floor = -kFloorRadius;
    auto* ball = MeshObject("Player", nullptr, Meshes::Sphere(), player);
    // One radius above the floor makes the ball just touch it. Depth 5.5 falls on ring 2, centred
    // at z = 5, which is among the rings that never have holes.
    ball->transform()->SetLocalPosition({0.0f, floor + kPlayerRadius, 5.5f});
    ball->transform()->SetLocalScale(glm::vec3(kPlayerRadius * 2.0f));
    auto* dark = MeshObject("Shadow", nullptr, Meshes::Quad(), shadow);
    // Raised slightly off the floor so that the quad doesn't fight the cube tops for the same
    // depth.
    dark->transform()->SetLocalPosition({0.0f, floor + 0.02f, 5.5f});
    dark->transform()->SetLocalScale({0.7f, 1.0f, 0.7f});

    auto* burstObject = GameObject::Create("Burst");
    burstObject->transform()->SetLocalPosition({0.0f, floor + kPlayerRadius, 5.5f});
    auto* burst = burstObject->AddComponent<ParticleSystem>();
    burst->startColor = {1.0f, 0.65f, 0.2f, 1.0f};
    burst->startSpeed = 5.0f;
    burst->startLifetime = 0.8f;
    burst->startSize = 0.3f;
    burst->material = sparks;

    auto* motion = GameObject::Create("Motion")->AddComponent<RenderCheckMotion>();
    // These fields must be filled before the first Start and Update, which use sky and burst
    // without a null check. The sky is left out of the curved list because it only scrolls.
    motion->curved = {platform, player, shadow, sparks};
    motion->sky = sky;
    motion->burst = burst;
}
}  // namespace

void RegisterRenderCheckScene() {
    Scenes::Register("RenderCheck", Build);
}

}  // namespace app
