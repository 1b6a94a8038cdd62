#include "app/TunnelScene.h"

#include <glm/glm.hpp>

#include "ads/AddAdsManager.h"
#include "app/BeatBackground.h"
#include "app/Options.h"
#include "app/RestartOnLoss.h"
#include "app/TunnelLook.h"
#include "app/TunnelMenus.h"
#include "audio/AnimateSphereTexture.h"
#include "audio/BackgroundAnim.h"
#include "audio/ComboMeterBuilder.h"
#include "audio/SoundManager.h"
#include "audio/Spectrum.h"
#include "base/InputTouch.h"
#include "base/ObjectPooling.h"
#include "core/GameManager.h"
#include "core/MoveForward.h"
#include "core/Player.h"
#include "core/PointBuilder.h"
#include "engine/GameObject.h"
#include "engine/Scenes.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "libraryui/LibraryNavigation.h"
#include "ui/CameraLogic.h"
#include "ui/PauseMenu.h"
#include "world/RingBuilder.h"
#include "world/TubeGeometry.h"

using namespace audio;
using namespace base;
using namespace core;
using namespace world;

namespace app {
namespace {
using namespace engine;

// Camera's playing pose: behind and above the player, tilted down so the player sits at the
// bottom of the screen. As a child of the pivot, the view turns with the player.
constexpr glm::vec3 kCameraPosition{0.0f, -0.7f, -3.4f};
constexpr glm::vec3 kCameraRotation{14.0f, 0.0f, 0.0f};

Transform* BuildPlayerRig(const TunnelLook* look) {
    auto* rig = GameObject::Create("PlayerRig");
    rig->AddComponent<MoveForward>();
    auto* pivot = GameObject::Create("Pivot", rig->transform());

    auto* shadow = GameObject::Create("Shadow", pivot->transform());
    shadow->transform()->SetLocalPosition({0.0f, -TubeGeometry::floorRadius + 0.02f, 4.371f});
    shadow->transform()->SetLocalScale({0.9f, 0.02f, 0.9f});

    // Built inactive so that Player wakes with every reference in place.
    auto* playerObject = GameObject::Create("Player", pivot->transform(), false);
    playerObject->SetTag("Player");
    auto* groundCheck = GameObject::Create("GroundCheck", playerObject->transform());
    groundCheck->transform()->SetLocalPosition({0.0f, -TubeGeometry::playerRadius, 0.0f});
    auto* burst = GameObject::Create("ParticleExplosion", playerObject->transform());
    auto* particles = burst->AddComponent<ParticleSystem>();
    auto* player = playerObject->AddComponent<Player>();
    player->groundCheck = groundCheck->transform();
    player->shadow = shadow->transform();
    player->particleExplosion = particles;
    if (look) look->DressPlayer(playerObject->transform(), shadow->transform(), particles);
    playerObject->SetActive(true);

    auto* cameraObject = GameObject::Create("Main Camera", pivot->transform(), false);
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetLocalPosition(kCameraPosition);
    cameraObject->transform()->SetEulerAngles(kCameraRotation);
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 70.0f;
    auto* logic = cameraObject->AddComponent<ui::CameraLogic>();
    logic->originalPosition1 = kCameraPosition;
    logic->originalRotation1 = kCameraRotation;
    cameraObject->SetActive(true);
    return rig->transform();
}

// Scene values of the run. 30 rings are laid out over the first ~45 s (ring k after
// 0.05·k·(k+1) s), about nine of them during the intro; every ring left behind is replaced at
// the far end, so the tube ahead never runs empty.
constexpr float kStartSpeed = 0.0f;
constexpr int kRingsAtStart = 30;
constexpr int kRingsInPool = 34;
constexpr int kPointsInPool = 16;
// The scene's own ring sits under the player's start.
constexpr float kFirstRingZ = 4.371f;

// A long static floor of eight boxes, one per sector, with one sector left open: hops, falls
// and the failure sequence can be played end to end on it.
void BuildTestFloor(int openSector) {
    auto* floor = GameObject::Create("TestFloor");
    for (int k = 0; k < TubeGeometry::sectors; ++k) {
        if (k == openSector) continue;
        auto* strip = GameObject::Create("FloorSector" + std::to_string(k), floor->transform());
        strip->transform()->SetLocalPosition(TubeGeometry::SectorCentre(k, TubeGeometry::floorRadius + 0.5f, 1000.0f));
        strip->transform()->SetLocalEulerAngles({0.0f, 0.0f, TubeGeometry::SectorAngle(k)});
        auto* box = strip->AddComponent<BoxCollider>();
        box->size = {TubeGeometry::cubeWidth, 1.0f, 2000.0f};
    }
}

// The run proper: the pool manager with the ring and point templates, the scene's own first
// ring under the player, the session that lays the tube out, and the combo meter.
void BuildRun(const TunnelLook& look) {
    auto* templates = GameObject::Create("Templates", nullptr, false);
    GameObject* ringTemplate = RingBuilder::CreateTemplate(templates->transform(), &look.cube);
    GameObject* pointTemplate = CreatePointPrefab(templates->transform(), &look.point);
    std::vector<ObjectPoolClass> pools{{ringTemplate, kRingsInPool}, {pointTemplate, kPointsInPool}};
    GameObject::Create("PoolManager")->AddComponent<ObjectPooling>(std::move(pools));

    // The session comes before the first ring (which takes its length from the session's speed)
    // and before the combo meter, so a collected point lowers the speed by the combo reached
    // before that point.
    GameObject::Create("GameManager")->AddComponent<GameManager>(kStartSpeed, kRingsAtStart);
    auto* firstRing = GameObject::Create("PlatformParent", nullptr, false);
    firstRing->transform()->SetPosition({0.0f, 0.0f, kFirstRingZ});
    RingBuilder::Build(*firstRing, &look.cube);
    firstRing->SetActive(true);
    auto* meter = GameObject::Create("ComboMeter", nullptr, false);
    BuildComboMeter(*meter);
    meter->SetActive(true);
}

// The --spectrum debug view: 254 unlit bars in a row low in the camera's view, following the
// music's spectrum.
void BuildSpectrum(AudioSource* music) {
    Camera* camera = Camera::main();
    auto* viewObject = GameObject::Create("Spectrum", camera ? camera->transform() : nullptr, false);
    viewObject->transform()->SetLocalPosition({-1.02f, -1.6f, 4.0f});
    // Narrow bars side by side across the view; music magnitudes are small, so heights are stretched.
    viewObject->transform()->SetLocalScale({0.008f, 0.05f, 0.008f});
    auto* bar = GameObject::Create("SpectrumBar", viewObject->transform());
    bar->SetBuilder([](GameObject& copy) {
        copy.AddComponent<MeshFilter>()->mesh = Meshes::Box();
        copy.AddComponent<MeshRenderer>()->SetSharedMaterial(Materials::Get("Tunnel/SpectrumBar", "Unlit"));
    });
    auto* view = viewObject->AddComponent<Spectrum>();
    view->asource = music;
    view->enem = bar;
    // The logged value: the bin near 70 Hz, where the song's kick sits.
    view->freq = 3;
    viewObject->SetActive(true);
}
}  // namespace

// The music and effects of the run, and the beat reaction: three background glows behind the
// tube pulsing on beats (the points read their pulse too) and the scrolling sky.
void BuildMusic(const TunnelLook& look) {
    auto* soundObject = GameObject::Create("SoundManager", nullptr, false);
    auto* sound = soundObject->AddComponent<SoundManager>();
    sound->audioSourceMusic = soundObject->AddComponent<AudioSource>();
    sound->audioSourceFX = soundObject->AddComponent<AudioSource>();
    sound->audioSourceFXPoint = soundObject->AddComponent<AudioSource>();
    // The built-in song streams as a selected one does; the effects are held whole.
    sound->musicGame = AudioLoader::StreamResource("audio/Kelpwater - Duskline.mp3");
    sound->soundJump = AudioLoader::LoadResource("audio/jump.mp3");
    sound->soundFail = AudioLoader::LoadResource("audio/fail.mp3");
    sound->soundCoin = AudioLoader::LoadResource("audio/coin.mp3");
    soundObject->SetActive(true);

    auto* backgroundObject = GameObject::Create("BackgroundAnim", nullptr, false);
    BeatImages images = BuildBeatBackground(backgroundObject);
    auto* background = backgroundObject->AddComponent<BackgroundAnim>();
    background->imageBorder = images.border;
    background->imageMid = images.mid;
    background->imageCenter = images.center;
    background->audioSource = sound->audioSourceMusic;
    backgroundObject->SetActive(true);

    auto* sphere = GameObject::Create("SphereTexture", nullptr, false);
    sphere->AddComponent<AnimateSphereTexture>()->m_material = look.sky;
    sphere->SetActive(true);

    if (CurrentOptions().spectrum) BuildSpectrum(sound->audioSourceMusic.get());
}

// The run's physics steps at its frame rate, and a long frame never counts for more than three
// steps.
void UseRunTimeSteps() {
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    Time::SetMaximumDeltaTime(3.0f / 60.0f);
}

void RegisterTunnelScene() {
    Scenes::Register("Tunnel", [] {
        UseRunTimeSteps();
        auto* input = GameObject::Create("InputTouch");
        input->AddComponent<InputTouch>();
        // Escape (the phone's back button) pauses a run that is on and otherwise goes back to
        // the song list, as does the game-over menu's Songs button; P, a pad's Start or the
        // window losing the focus pause the run too.
        GameObject::Create("BackKey")->AddComponent<libraryui::RunBackKey>();
        GameObject::Create("Pause")->AddComponent<ui::PauseMenu>()->toSongs = [] {
            libraryui::LibraryNavigation::BackToLibrary();
        };
        TunnelLook look = TunnelLook::Make();
        Transform* rig = BuildPlayerRig(&look);
        look.BuildSky(rig);
        look.BuildManagers();
        BuildRun(look);
        BuildMusic(look);
        BuildTunnelMenus();
        if (CurrentOptions().restartOnLoss) GameObject::Create("RestartOnLoss")->AddComponent<RestartOnLoss>();
        ads::AddAdsManager();
    });
    // The rig on a static floor with sector 2 open: hops, falls and the failure sequence without
    // the rings, for tests and for trying the controls.
    Scenes::Register("TunnelTest", [] {
        auto* input = GameObject::Create("InputTouch");
        input->AddComponent<InputTouch>();
        BuildPlayerRig(nullptr);
        BuildTestFloor(2);
    });
}

}  // namespace app
