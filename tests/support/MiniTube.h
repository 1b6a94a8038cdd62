#pragma once
#include <vector>

#include "base/InputTouch.h"
#include "core/Player.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

/// A small run scene for tests: the touch input component, a pivot with the player (ground
/// check, shadow, burst) and a static floor of one box per sector, with chosen sectors open.
struct MiniTube {
    engine::GameObject* pivot = nullptr;
    core::Player* player = nullptr;
    base::InputTouch* input = nullptr;
    std::vector<engine::GameObject*> sectors;

    explicit MiniTube(std::vector<int> openSectors = {});
    /// Puts a finger down on the left or right half of the screen.
    static void Press(bool right, int finger = 0);
    /// Lifts a finger.
    static void Release(int finger = 0);
};
