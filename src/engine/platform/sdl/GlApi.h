#pragma once
// The OpenGL entry points: libepoxy's loader where the build links it (the desktop: OpenGL 3.3
// core or OpenGL ES 3.0 on one binary), else the platform's own OpenGL ES 3.0 headers
// (KESTRUNE_GL_ES_ONLY: a browser's WebGL 2, whose entry points need no loader).
#if defined(KESTRUNE_GL_ES_ONLY)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::sdl {

/// The current context's version as major × 10 + minor (33 for 3.3); 0 when it cannot be read.
int GlContextVersion();
/// Whether the current context is desktop OpenGL (false: OpenGL ES).
bool GlContextIsDesktop();

}  // namespace engine::sdl
