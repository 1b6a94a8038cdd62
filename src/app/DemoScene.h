#pragma once

namespace app {

/// Registers the small start-up scene "Demo" that shows the runtime at work.
void RegisterDemoScene();

}  // namespace app
