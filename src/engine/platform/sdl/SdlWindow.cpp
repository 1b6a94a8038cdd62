/*
 * Opens an SDL window with its OpenGL context and owns both until destruction. Open works in a
 * fixed order: video subsystem, context attributes, window, context, a check of what the driver
 * really gave, then a second fit to the GL's limits and the swap interval. When the display,
 * window or context cannot be had, it fills error and returns nullptr, and the destructor releases
 * whatever the half-built object holds. The GL version and kind come from libepoxy, or from the
 * version string in an ES-only build.
 */
#include "engine/platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"
#include "engine/platform/sdl/GlApi.h"

namespace engine::sdl {
namespace {
// SDL falls back to drivers that draw nowhere when no display server answers; a windowed run
// only accepts them when they were asked for by name.
bool IsInvisibleDriver(const char* driver) {
    if (!driver) return true;
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return false;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // The variable may hold a list of names, so the driver is searched for within it: "x11,dummy"
    // counts as asking for dummy.
    return !(asked && std::strstr(asked, driver));
}

// Usable bounds of 1280x720 give a height of 612 (85%) and a width of 344. On a narrow display the
// width decides instead: 300x1000 first gives 478x850, which is too wide, and ends as 300x533.
void DefaultSize(int& width, int& height) {
    SDL_Rect usable{0, 0, 1280, 720};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0 || usable.w <= 0) usable = {0, 0, 1280, 720};
    height = static_cast<int>(std::lround(usable.h * 0.85));
    width = static_cast<int>(std::lround(height * 9.0 / 16.0));
    if (width > usable.w) {
        width = usable.w;
        height = static_cast<int>(std::lround(width * 16.0 / 9.0));
    }
    width = std::max(width, 90);
    height = std::max(height, 160);
}
// Scales a size down, keeping its shape, so that it fits within maxWidth × maxHeight; false
// when it already fits.
bool FitSize(int& width, int& height, int maxWidth, int maxHeight) {
    // A limit of zero or less counts as unknown and leaves the size alone.
    if (maxWidth <= 0 || maxHeight <= 0 || (width <= maxWidth && height <= maxHeight)) return false;
    // The tighter side sets the scale for both: 1080x1920 within 1920x1080 scales by 0.5625 to
    // 607x1080. Rounding down keeps the result within the limits, and the clamp keeps a very thin
    // shape at least 1 pixel wide.
    const double scale = std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height);
    width = std::clamp(static_cast<int>(std::floor(width * scale)), 1, maxWidth);
    height = std::clamp(static_cast<int>(std::floor(height * scale)), 1, maxHeight);
    return true;
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const Config& config, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string(kNoDisplay) + " (" + SDL_GetError() + ")";
        return nullptr;
    }
    // Created only once SDL_InitSubSystem has succeeded, because the destructor always calls
    // SDL_QuitSubSystem: the two stay paired on every return below.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    if (IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        error = std::string(kNoDisplay) + " (only SDL's '" + SDL_GetCurrentVideoDriver() + "' video driver answered)";
        return nullptr;
    }
    const bool es = config.profile == GlProfile::Es;
    // SDL applies these attributes while creating the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    int width = config.width;
    int height = config.height;
    // One missing dimension is enough to replace both.
    if (width <= 0 || height <= 0) DefaultSize(width, height);
    // A window larger than the display would only cost memory for pixels nobody sees (its
    // buffers, a screenshot of it): it opens as large as the display allows, in its shape.
    SDL_Rect display{};
    const int asked[2] = {width, height};
    if (SDL_GetDisplayBounds(0, &display) == 0 && FitSize(width, height, display.w, display.h))
        Log::Warning("The window asked for, " + SizeText(asked[0], asked[1]) + ", is larger than the display (" +
                     SizeText(display.w, display.h) + "): it opens at " + SizeText(width, height));
    w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        error = std::string(kNoDisplay) + " (cannot open a window: " + SDL_GetError() + ")";
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("cannot create an ") + GlProfileTitle(config.profile) + " context (" + SDL_GetError() +
                "): " + GlProfileFix(config.profile);
        return nullptr;
    }
    const int version = GlContextVersion();
    // The two sides are equal exactly when the kinds differ: a desktop context with ES asked for
    // (true, true) or an ES one with desktop asked for (false, false). This comes before the
    // version check, whose minimum depends on the kind.
    if (GlContextIsDesktop() == es) {
        error = std::string("the display gave ") + (es ? "desktop OpenGL" : "OpenGL ES") + " when " +
                GlProfileTitle(config.profile) + " was asked for: " + GlProfileFix(config.profile);
        return nullptr;
    }
    // Versions are major * 10 + minor: a core context of 3.1 reads as 31, is below 33 and is
    // refused, and the message splits it back into 3 and 1.
    if (version < (es ? 30 : 33)) {
        error = std::string("the display offers ") + (es ? "OpenGL ES " : "OpenGL ") + std::to_string(version / 10) +
                "." + std::to_string(version % 10) + ", " + (es ? "3.0" : "3.3") +
                " is needed: " + GlProfileFix(config.profile);
        return nullptr;
    }
    w->profile_ = config.profile;
    // Nor may it be larger than the GL draws (a display of many screens, a high-density one).
    GLint viewport[2] = {0, 0};
    GLint renderbuffer = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    // A drawn frame has to respect both limits, so the smaller one counts on each axis.
    const int glWidth = std::min(viewport[0], renderbuffer);
    const int glHeight = std::min(viewport[1], renderbuffer);
    int drawnWidth = w->drawableWidth();
    int drawnHeight = w->drawableHeight();
    if (FitSize(drawnWidth, drawnHeight, glWidth, glHeight)) {
        // Window points to drawn pixels may differ (high density): scaled alike.
        const int fittedWidth = std::max(1, width * drawnWidth / std::max(1, w->drawableWidth()));
        // Multiplying before dividing keeps the integer ratio: 1000 points drawn as 2000 pixels
        // and limited to 1500 become 1000 * 1500 / 2000 = 750 points.
        const int fittedHeight = std::max(1, height * drawnHeight / std::max(1, w->drawableHeight()));
        Log::Warning("The window, " + SizeText(width, height) + ", is larger than OpenGL draws (" +
                     SizeText(glWidth, glHeight) + "): it is made " + SizeText(fittedWidth, fittedHeight));
        width = fittedWidth;
        height = fittedHeight;
        SDL_SetWindowSize(w->window_, width, height);
    }
    // Adaptive sync first (late frames tear instead of waiting a whole refresh), then plain sync.
    w->vsync_ = config.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    // Switched off explicitly, since the driver's default interval may be to wait.
    if (!config.vsync) SDL_GL_SetSwapInterval(0);
    Log::Info(std::string("Window ") + std::to_string(width) + "x" + std::to_string(height) + " on '" +
              SDL_GetCurrentVideoDriver() + "', " + (es ? "" : "OpenGL ") +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + (w->vsync_ ? ", vsync" : ", no vsync"));
    return w;
}

#if defined(KESTRUNE_GL_ES_ONLY)
int GlContextVersion() {
    // "OpenGL ES 3.0 (WebGL 2.0 ...)": the version follows "OpenGL ES ".
    const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    int minor = 0;
    // Both numbers must be read; otherwise the answer is 0, which fails the minimum version check
    // in Open.
    if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}

// An ES-only build has no desktop GL, so asking it for the core profile ends in Open's mismatch
// error.
bool GlContextIsDesktop() {
    return false;
}
#else
int GlContextVersion() {
    return epoxy_gl_version();
}

bool GlContextIsDesktop() {
    return epoxy_is_desktop_gl();
}
#endif

// The context goes before the window it was made for, and the video subsystem last. Either pointer
// may still be null when Open gave up early.
SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::drawableWidth() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void SdlWindow::ToggleFullscreen() {
    SetFullscreen(!fullscreen_);
}

bool SdlWindow::SetFullscreen(bool on) {
    if (on == fullscreen_) return true;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Full screen could not be switched: ") + SDL_GetError());
        return false;
    }
    // Recorded only after SDL accepted the switch, so after a refusal ToggleFullscreen, which
    // negates this flag, tries the same direction again.
    fullscreen_ = on;
    return true;
}

void SdlWindow::Resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    // A negative index means SDL could not tell the window's display; the first display is asked
    // instead.
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0 || mode.refresh_rate <= 0) return 60;
    return mode.refresh_rate;
}

}  // namespace engine::sdl
