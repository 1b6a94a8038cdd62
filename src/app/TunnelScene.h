#pragma once

namespace app {

/// Registers the run scene "Tunnel".
void RegisterTunnelScene();

}  // namespace app
