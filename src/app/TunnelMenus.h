#pragma once

namespace app {

/// The run's interface: the HUD (score, speed, speed pop-up), the hold hints that swing in for
/// the run, the start menu and the game-over menu with its buttons. The bottom 50 units of the
/// 320-unit-wide canvas stay free for a banner.
void BuildTunnelMenus();

}  // namespace app
