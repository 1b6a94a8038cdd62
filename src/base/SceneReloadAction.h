#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

namespace base {

/// Reloads the current scene after a delay of real time, so slow motion does not stretch it.
///
/// Lives on a hidden object that survives scene loads: the delay it is waiting out must not end
/// with the scene it is about to reload. Created on first use and reused afterwards.
class SceneReloadAction final : public engine::Component {
public:
    /// Reloads, after the given real seconds, the scene that is loaded at that moment.
    static void Schedule(float realSeconds);

private:
    engine::Routine ReloadAfter(float realSeconds);
};

}  // namespace base
