#pragma once
#include <optional>
#include <string_view>

namespace engine::sdl {

/// The kind of OpenGL context the window asks for: desktop OpenGL 3.3 core, or OpenGL ES 3.0
/// (what phones offer; Mesa offers both). The renderer uses the subset the two share, and
/// writes its shaders for the one it runs on.
enum class GlProfile { Core, Es };

/// "core" or "es".
constexpr const char* GlProfileName(GlProfile profile) {
    return profile == GlProfile::Es ? "es" : "core";
}

/// The profile named "core" or "es"; nothing for any other text.
constexpr std::optional<GlProfile> ParseGlProfile(std::string_view name) {
    if (name == "core") return GlProfile::Core;
    if (name == "es") return GlProfile::Es;
    return std::nullopt;
}

/// What people call the profile's API: "OpenGL 3.3" or "OpenGL ES 3.0".
constexpr const char* GlProfileTitle(GlProfile profile) {
    return profile == GlProfile::Es ? "OpenGL ES 3.0" : "OpenGL 3.3";
}

/// How to get going when a context of the profile cannot be had.
constexpr const char* GlProfileFix(GlProfile profile) {
    return profile == GlProfile::Es
               ? "run with --gl core or --headless, or start it on a desktop/X server with OpenGL ES 3.0"
               : "run with --headless, or start it on a desktop/X server with OpenGL 3.3";
}

}  // namespace engine::sdl
