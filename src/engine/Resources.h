#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

namespace engine {

/// Built-in resources by name, read from the assets folder.
class Resources {
public:
    /// Sets the assets folder (the runner finds it at start-up).
    static void SetRoot(const std::string& folder);
    static const std::string& root();
    /// Finds the assets folder: $KESTRUNE_ASSETS, the installed share folder beside the
    /// executable, or the source tree's assets folder.
    static std::string Locate(const std::string& executablePath);

    /// Full path of a resource; the name is a relative path inside the assets folder.
    /// Names that would leave the folder ("..", absolute paths) give nothing.
    static std::optional<std::string> PathOf(const std::string& name);
    /// The bytes of a resource, or nothing (with an error line) when it is absent.
    static std::optional<std::string> Load(const std::string& name);

    /// A data object carried as a resource under a name: the first load makes it (default
    /// state), and every load yields that same live object for as long as anyone holds it.
    /// Main thread only.
    template <class T>
    static std::shared_ptr<T> LoadObject(const std::string& name) {
        auto& slot = Objects()[name];
        if (slot.type == std::type_index(typeid(T)))
            if (auto held = slot.object.lock()) return std::static_pointer_cast<T>(held);
        auto made = std::make_shared<T>();
        slot = {std::type_index(typeid(T)), made};
        return made;
    }

private:
    struct ObjectSlot {
        std::type_index type = std::type_index(typeid(void));
        std::weak_ptr<void> object;
    };
    static std::map<std::string, ObjectSlot>& Objects();
};

}  // namespace engine
