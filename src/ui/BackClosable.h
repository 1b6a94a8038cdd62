#pragma once
#include <functional>

#include "engine/Component.h"

namespace ui {

/// Marks a panel that the back key (Escape, a phone's back button) closes: the screens ask
/// CloseTopmost before they act on the key themselves, so Escape closes the topmost panel
/// (Settings over the flashing note, say) before it leaves a screen or quits.
class BackClosable : public engine::Component {
public:
    /// What closing means for this panel (close it, resume the run...).
    std::function<void()> close;
    /// Panels are ordered by the drawing order of their root canvas; the highest is topmost.
    int order = 0;

    /// Closes the topmost open panel; false when no panel is open.
    static bool CloseTopmost();
};

}  // namespace ui
