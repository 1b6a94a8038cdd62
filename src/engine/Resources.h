#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>

namespace engine {

/// Where the game's packaged assets are read from, as the platform packs them: plain files in a
/// folder on the desktop, an archive inside the application's package on a phone. Names are
/// relative paths that stay inside the assets ("audio/coin.mp3"). Any thread.
class AssetReader {
public:
    virtual ~AssetReader() = default;
    /// The bytes of an asset; nothing when it is absent or cannot be read.
    virtual std::optional<std::string> Read(const std::string& name) const = 0;
    /// A plain file that holds the asset, for readers that open files by path (the audio
    /// decoder); nothing when the asset has none (a reader over a package may extract it first).
    virtual std::optional<std::string> FileOf(const std::string& name) const = 0;
    /// Where the assets come from, for the log ("/usr/share/kestrune/assets").
    virtual std::string Origin() const = 0;
};

/// The desktop's assets: plain files below a folder.
class AssetFolder : public AssetReader {
public:
    explicit AssetFolder(std::string folder) : folder_(std::move(folder)) {}
    std::optional<std::string> Read(const std::string& name) const override;
    std::optional<std::string> FileOf(const std::string& name) const override;
    std::string Origin() const override { return folder_; }

private:
    std::string folder_;
};

/// Built-in resources by name, read through the reader that the platform installed.
class Resources {
public:
    /// Installs the platform's reader (nullptr: no assets at all).
    static void SetReader(std::shared_ptr<const AssetReader> reader);
    /// Reads plain files below the folder (installs an AssetFolder over it).
    static void SetRoot(const std::string& folder);
    /// The folder given to SetRoot, else the installed reader's origin.
    static const std::string& root();
    /// Finds the assets folder: $KESTRUNE_ASSETS, the installed share folder beside the
    /// executable, or the source tree's assets folder.
    static std::string Locate(const std::string& executablePath);

    /// Full path of a resource's plain file; the name is a relative path inside the assets.
    /// Names that would leave them ("..", absolute paths) give nothing.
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
