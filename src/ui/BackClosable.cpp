#include "ui/BackClosable.h"

#include "engine/World.h"

namespace ui {

bool BackClosable::CloseTopmost() {
    BackClosable* top = nullptr;
    for (BackClosable* b : engine::World::Get().FindObjectsOfType<BackClosable>())
        if (b->isActiveAndEnabled() && b->close && (!top || b->order >= top->order)) top = b;
    if (!top) return false;
    // Closing may destroy the panel, and the function with it.
    auto close = top->close;
    close();
    return true;
}

}  // namespace ui
