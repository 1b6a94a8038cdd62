# The browser's own backends, built into kestrune_platform: the page's storage, music folder,
# visibility and address opener (engine/platform/web). The GL entry points come with
# Emscripten's OpenGL ES 3.0 headers (WebGL 2), so the GL loader is left out.
set(KESTRUNE_BACKEND_DIRS engine/platform/web)
set(KESTRUNE_BACKEND_DEPS)
set(KESTRUNE_UNUSED_DEPS EPOXY)
