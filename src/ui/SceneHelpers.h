#pragma once
#include "base/MonoBehaviorHelper.h"
#include "engine/Component.h"

namespace ui {

/// Hides its object on its first frame when `activate` is set, and keeps it hidden.
class DesactivateIf : public engine::Component {
public:
    bool activate = false;
    void Update() override;
};

/// Keeps its object unrotated in the world, whatever its parents do.
class DontRotate : public engine::Component {
public:
    void Update() override;
};

/// Marks the player's shadow; the run's cached lookups come with the base.
class ShadowColor : public base::MonoBehaviorHelper {};

}  // namespace ui
