#pragma once
#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class Button;
}

namespace library {
class Blackboard;
}  // namespace library

namespace libraryui {

/// The Play button: switched on by any song selection, off while no song is selected; a tap
/// loads the run scene in the background (also while it is off: the run then plays its own
/// built-in song).
class PlayBtnUI : public engine::Component, public engine::PointerHandler {
public:
    /// The button on the same object.
    engine::Button* _button = nullptr;
    std::shared_ptr<library::Blackboard> _blackboard;

    /// Makes the button interactable.
    void Activate();
    /// Makes the button not interactable.
    void Deactivate();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnPointerClick() override;

private:
    std::uint64_t _selectedId = 0;
};

}  // namespace libraryui
