/*
 * Builds a small tube of eight floor boxes around a player so that tests can run it without a full
 * level. The constructor creates the touch input, the pivot with the player's parts, and the
 * sectors; Press and Release then feed finger events to the engine's input.
 */
#include "MiniTube.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

MiniTube::MiniTube(std::vector<int> openSectors) {
    input = GameObject::Create("InputTouch")->AddComponent<base::InputTouch>();
    pivot = GameObject::Create("Pivot");
    auto* shadow = GameObject::Create("Shadow", pivot->transform());
    shadow->transform()->SetLocalPosition({0.0f, -3.68f, 4.371f});
    // The player stays inactive until its references are set, and only then wakes.
    auto* playerObject = GameObject::Create("Player", pivot->transform(), false);
    auto* ground = GameObject::Create("GroundCheck", playerObject->transform());
    ground->transform()->SetLocalPosition({0.0f, -0.3f, 0.0f});
    auto* burst = GameObject::Create("Burst", playerObject->transform())->AddComponent<ParticleSystem>();
    player = playerObject->AddComponent<core::Player>();
    player->groundCheck = ground->transform();
    player->shadow = shadow->transform();
    player->particleExplosion = burst;
    playerObject->SetActive(true);
    for (int k = 0; k < 8; ++k) {
        auto* strip = GameObject::Create("Sector" + std::to_string(k));
        // Sector 0 lies at the bottom and each next one is 45 degrees further round: sector 2 sits
        // at (4.2, 0), turned by 90 degrees.
        float a = glm::radians(45.0f * static_cast<float>(k));
        strip->transform()->SetPosition({4.2f * std::sin(a), -4.2f * std::cos(a), 0.0f});
        strip->transform()->SetEulerAngles({0.0f, 0.0f, 45.0f * static_cast<float>(k)});
        strip->AddComponent<BoxCollider>()->size = {2.6f, 1.0f, 200.0f};
        // An open sector is only switched off and still stored, so an index into sectors is always
        // the sector's number.
        if (std::find(openSectors.begin(), openSectors.end(), k) != openSectors.end()) strip->SetActive(false);
        sectors.push_back(strip);
    }
}

void MiniTube::Press(bool right, int finger) {
    // Aims at the middle of the chosen half: on a screen 800 wide, x is 600 or 200.
    float x = static_cast<float>(Screen::width()) * (right ? 0.75f : 0.25f);
    Input::FingerDown(finger, {x, static_cast<float>(Screen::height()) * 0.5f});
}

void MiniTube::Release(int finger) {
    Input::FingerUp(finger);
}
