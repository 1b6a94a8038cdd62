# The browser build (emcmake cmake -DKESTRUNE_ENTRY=web, driven by scripts/build-web.sh): what
# every target compiled by Emscripten 3.1.6 needs.
# - C++ exceptions are caught (Emscripten turns catching off by default).
# - Its libc++ lacks <coroutine>, std::bit_cast and the floating-point to_chars/from_chars:
#   src/engine/compat/ fills them in for every file (the tests check the replacements).
# - No threads: the page is plain static files, without the cross-origin isolation that shared
#   memory needs; the engine's tasks and streaming decoder run within the frames instead.
set(compat ${PROJECT_SOURCE_DIR}/src/engine/compat)
add_compile_options(-fexceptions "SHELL:-include ${compat}/Cxx20Compat.h" -Wno-deprecated-experimental-coroutine)
include_directories(SYSTEM ${compat}/include)
add_link_options(-fexceptions)
