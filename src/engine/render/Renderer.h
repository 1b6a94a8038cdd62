#pragma once
#include "engine/Component.h"

namespace engine {

/// Base of everything drawn for an object; its enabled flag decides whether it is drawn.
/// The mesh renderer, particle renderer and UI graphics derive from it.
class Renderer : public Component {
public:
    /// Drawn only while enabled and active; the flag is what game code switches.
    bool isVisible() const { return isActiveAndEnabled(); }
};

}  // namespace engine
