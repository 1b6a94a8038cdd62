#pragma once
#include <functional>
#include <string>

namespace engine {

/// Kind of platform the game runs on.
/// WebGLPlayer: a browser page (WebGL 2, Web Audio), on any device.
enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WebGLPlayer, Headless };

/// Application-wide services: platform kind, data folder, frame rate, address opener, quit.
class Application {
public:
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform platform);
    /// True on phones and tablets.
    static bool isMobilePlatform();
    /// True inside a development environment (an editor); never in a shipped desktop build.
    static bool isEditor();
    /// True when the platform delivers touches: phones, and the desktop, where the mouse,
    /// touch screens and arrow keys are mapped onto fingers.
    static bool deliversTouches();

    /// The folder for the game's own files (preferences, library, thumbnails).
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);

    /// Target frame rate; -1 for the platform default.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    /// Opens a web address with the platform's handler (traced as "url").
    static void OpenURL(const std::string& url);
    /// Replaces the address opener (the desktop spawns xdg-open; headless runs only trace).
    static void SetUrlOpener(std::function<void(const std::string&)> opener);

    /// Asks the runner to stop after the current frame.
    static void Quit();
    static bool quitRequested();
    /// Whether the window has the input focus (true until the platform reports otherwise;
    /// always true headless).
    static bool isFocused();
    /// For the platform: the window gained or lost the input focus.
    static void ReportFocus(bool focused);
    /// Clears the quit request and settings (tests, new runs).
    static void Reset();
};

}  // namespace engine
