/*
 * Checks interactability anew at each pointer event, so switching the button or a group above
 * takes effect from the next event.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(*transform());
}

void Button::OnPointerClick() {
    if (IsInteractable()) onClick.Invoke();
}
void Button::OnPointerEnter() {
    if (IsInteractable()) onPointerEnter.Invoke();
}
void Button::OnPointerExit() {
    if (IsInteractable()) onPointerExit.Invoke();
}

}  // namespace engine
