#pragma once

namespace app {

/// "kestrune VERSION", with the checkout's `git describe` in brackets when the program was built
/// from a git checkout (what `kestrune --version` prints).
const char* VersionText();

}  // namespace app
