#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

/// Progress of a scene loaded in the background.
struct SceneLoad {
    /// True once the new scene has replaced the old one.
    bool isDone = false;
    /// 0 until the switch, 1 after it.
    float progress = 0.0f;
};

/// Scenes registered by name and build index, and the switch between them.
///
/// A load never happens in the middle of a frame: it is applied at the end of the frame
/// (after deferred destruction), so every component of the old scene finishes its frame.
class Scenes {
public:
    /// Fills a freshly emptied world with the scene's objects.
    using Builder = std::function<void()>;

    /// Registers a scene; its build index is the registration order, from 0.
    static int Register(const std::string& name, Builder builder);
    /// Forgets every scene (tests).
    static void Reset();

    /// Build index of a scene by name, or -1.
    static int BuildIndex(const std::string& name);
    /// Number of registered scenes.
    static int count();

    /// Loads the scene at the end of this frame; false (with an error line) for an unknown name.
    static bool Load(const std::string& name);
    static bool Load(int buildIndex);
    /// Loads the scene in the background: the switch happens at the end of the next frame.
    static std::shared_ptr<SceneLoad> LoadAsync(const std::string& name);
    /// Loads the current scene again.
    static bool Reload();
    /// Loads a scene right now (start-up, tests): unloads the current one first.
    static bool LoadImmediately(const std::string& name);

    /// Name and build index of the current scene ("" and -1 before the first load).
    static const std::string& activeName();
    static int activeIndex();

    /// Applies a pending switch (called by the world at the end of each frame).
    static void ApplyPending();
};

}  // namespace engine
