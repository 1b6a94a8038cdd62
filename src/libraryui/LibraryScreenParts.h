#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace libraryui {

/// Dims a button's plate and label while the button is switched off.
class InteractableTint : public engine::Component {
public:
    engine::Image* image = nullptr;
    engine::Text* label = nullptr;
    /// Opacity of the plate and label while the button is off.
    float dimmed = 0.35f;

    void Start() override;
    void LateUpdate() override;

private:
    float _imageAlpha = 1.0f;
    float _labelAlpha = 1.0f;
};

/// Turns its object steadily (real time), for the loading panel's ring.
class LoadingSpinner : public engine::Component {
public:
    /// Turns per second, clockwise on screen.
    float turnsPerSecond = 0.9f;
    void Update() override;
};

/// The back key on the library screen closes the topmost panel, or else empties the search when
/// there is one, or else asks whether to quit ("Quit Kestrune?": Quit or Cancel; the back key
/// again cancels).
class LibraryBackKey : public engine::Component {
public:
    /// The name of the quit question's panel.
    static constexpr const char* QuitQuestion = "QuitQuestion";
    void Update() override;
    /// Shows the quit question (once).
    static void AskToQuit();
};

/// The loading panel's text: while the library's first refresh runs, "Scanning…" and then
/// "Reading tags i / n" as its records fill in; once the screen lists songs, "Loading…" (the run
/// scene is being loaded).
class LoadingProgressUI : public engine::Component {
public:
    /// The text for a library of n slots of which the first `filled` hold records (n = 0: the
    /// scan has not returned yet); listing: the screen shows entries.
    static std::string Describe(int filled, int n, bool listing);
    void Update() override;
};

/// The Rescan control: scans the device again and adds the songs not yet in the library, and
/// keeps the header's status line ("3 songs", "2 of 3 songs" during a search, "Scanning…",
/// "Reading tags i / n", and for ResultSeconds after a rescan what it changed: "2 added,
/// 1 removed").
class LibraryRescanUI : public engine::Component {
public:
    engine::Text* status = nullptr;

    /// Asks for a rescan as soon as a Rescan control lists a loaded library (now, or when the
    /// list shows next): reading the music folder was just allowed.
    static void RequestRescan();
    /// The status line after a rescan, and how long it stays (real seconds).
    static std::string ResultText(int added, int removed);
    static constexpr double ResultSeconds = 5.0;

    void Awake() override;
    void Update() override;

private:
    engine::Routine Rescan();
    bool _running = false;
    std::string _progress;
    std::string _result;
    double _resultUntil = 0.0;
};

}  // namespace libraryui
