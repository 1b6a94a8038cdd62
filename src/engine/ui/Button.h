#pragma once
#include "engine/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A clickable element: its events fire while it and every canvas group above are interactable.
class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    UiEvent onClick;
    UiEvent onPointerEnter;
    UiEvent onPointerExit;

    /// True when the button, and every canvas group above it, is interactable.
    bool IsInteractable() const;

    void OnPointerClick() override;
    void OnPointerEnter() override;
    void OnPointerExit() override;
};

}  // namespace engine
