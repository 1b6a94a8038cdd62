#include "ui/StartKey.h"

#include "base/EventManager.h"
#include "engine/input/Input.h"
#include "engine/input/PointerInput.h"
#include "engine/input/Screen.h"

namespace ui {

void StartKey::OnEnable() {
    _startSub = base::EventManager::OnPlayerStartEvent.Connect(this, &StartKey::OnPlayerStartEvent);
}

void StartKey::Update() {
    if (_started) return;
    if (!engine::PointerInput::TakeKey(engine::NavKey::Enter) && !engine::PointerInput::TakeKey(engine::NavKey::Space))
        return;
    const glm::vec2 middle(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
    // A tap: the touch model shows the down and the up in frames of their own.
    engine::Input::FingerDown(TapFinger, middle);
    engine::Input::FingerUp(TapFinger);
}

}  // namespace ui
