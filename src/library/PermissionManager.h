#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"

namespace library {

/// Queries and requests the permission to read the device's shared storage, which the scan of
/// the music library needs ("android.permission.READ_EXTERNAL_STORAGE").
class PermissionManager : public engine::Component {
public:
    /// Whether the platform reports the permission as granted now; never asks the user.
    bool StorageReadPermissionGranted() const;
    /// Asks the platform's permission service; shows the question if needed and returns only
    /// once the user has answered (it blocks the calling thread). Query the answer afterwards
    /// with StorageReadPermissionGranted.
    void RequestReadPermission();
    /// The player asks to allow reading after refusing it; true when it is granted now.
    bool AllowReadPermission();
    /// Asks for the permission without blocking: when the platform leaves the question to the
    /// game and a player question is set up (SetPlayerQuestion), shows it and records the answer
    /// when the player gives it; otherwise as RequestReadPermission. asked() turns true once
    /// the question is answered.
    void RequestReadPermissionAsync();
    /// True once the request has returned (the question, if any, is answered).
    bool asked() const { return _asked; }

    /// Shows the game's own question about reading `folder` and calls `answer` once with the
    /// player's choice (true: allow).
    using PlayerQuestion = std::function<void(const std::string& folder, std::function<void(bool)> answer)>;
    static void SetPlayerQuestion(PlayerQuestion question);

private:
    bool _asked = false;
};

}  // namespace library
