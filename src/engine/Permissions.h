#pragma once
#include <memory>
#include <optional>
#include <string>

namespace engine {

/// The platform's runtime-permission service: a query and a blocking request for a named
/// permission. Desktop and headless backends implement it; phones will ask the system.
class PermissionService {
public:
    virtual ~PermissionService() = default;
    /// Whether the permission is granted now. Never asks the user.
    virtual bool IsGranted(const std::string& permission) = 0;
    /// Asks for the permission if needed and returns once the user has answered (it blocks the
    /// calling thread). The answer is read afterwards with IsGranted.
    virtual void Request(const std::string& permission) = 0;
    /// The user asked, in the game's own settings, to allow a permission refused before: asks
    /// the system where it must (a phone shows its question again) and remembers the answer as
    /// Request does. Blocks like Request; the answer is read afterwards with IsGranted.
    virtual void Allow(const std::string& permission) = 0;
    /// For a service that leaves the question to the game (which draws it in its own style):
    /// what to ask the player about (the folder to read) while the permission has no answer;
    /// nothing when the service asks itself in Request, or the answer is known.
    virtual std::optional<std::string> PlayerQuestion(const std::string& /*permission*/) { return std::nullopt; }
    /// The player's answer to the game's question: remembered as Request remembers its own.
    virtual void Answer(const std::string& /*permission*/, bool /*granted*/) {}
};

/// The service the game asks; without one installed nothing is granted and requests return at once.
class Permissions {
public:
    /// The permission to read the device's shared storage (the music files).
    static constexpr const char* ReadExternalStorage = "android.permission.READ_EXTERNAL_STORAGE";

    /// Installs the service (an empty pointer removes it).
    static void SetService(std::shared_ptr<PermissionService> service);
    static bool IsGranted(const std::string& permission);
    static void Request(const std::string& permission);
    static void Allow(const std::string& permission);
    static std::optional<std::string> PlayerQuestion(const std::string& permission);
    static void Answer(const std::string& permission, bool granted);
};

}  // namespace engine
