#pragma once
#include <string>

namespace engine::desktop {

/// The running program's own file: the kernel's record of it (/proc/self/exe), so a program
/// started through PATH or a symbolic link still finds what is installed beside it; argv0 when
/// that record cannot be read.
std::string ExecutablePath(const std::string& argv0);

}  // namespace engine::desktop
