#pragma once
#include "engine/Component.h"

namespace libraryui {

/// The panel shown over the song list while the library loads and while the run scene loads.
class LoadingPanelUI : public engine::Component {
public:
    /// Shows the panel (activates its object).
    void Open();
    /// Hides the panel (deactivates its object).
    void Close();
};

}  // namespace libraryui
