#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/Permissions.h"

namespace engine::desktop {

/// The desktop's storage permission: a one-time yes/no question naming the music folder, the
/// answer remembered in the preferences ("STORAGE_READ_PERMISSION": "granted" or "denied"), and
/// a command-line answer that overrides both for the run. Other permissions are never granted.
class DesktopPermissions : public PermissionService {
public:
    /// Shows the question for the folder; true to allow, false to refuse, nothing when the
    /// question could not be shown.
    using Question = std::function<std::optional<bool>(const std::string& folder)>;

    /// The preference key that holds the remembered answer.
    static constexpr const char* PrefKey = "STORAGE_READ_PERMISSION";

    /// folder: the music folder that reading is asked for; given: the command line's answer;
    /// ask: the question Request shows, or none to leave the question to the game
    /// (PlayerQuestion and Answer), which draws it in its own style.
    DesktopPermissions(std::string folder, std::optional<bool> given, Question ask = AskWithMessageBox);

    bool IsGranted(const std::string& permission) override;
    /// Asks only when neither the command line nor the preferences hold an answer; the answer
    /// is saved at once. A question that cannot be shown leaves the permission refused and
    /// unremembered, so the next start asks again.
    void Request(const std::string& permission) override;

    /// The player allowed reading in the settings: remembered at once, and it holds for the rest
    /// of the run even over a command-line refusal.
    void Allow(const std::string& permission) override;
    /// The folder, while reading has no answer and the game asks the question.
    std::optional<std::string> PlayerQuestion(const std::string& permission) override;
    /// Remembers the game's answer as Request remembers the message box's.
    void Answer(const std::string& permission, bool granted) override;

    /// The SDL message box: "Allow" or "Don't allow"; closing it refuses.
    static std::optional<bool> AskWithMessageBox(const std::string& folder);

private:
    std::optional<bool> Known() const;
    void Remember(bool granted);
    std::string folder_;
    std::optional<bool> given_;
    Question ask_;
};

}  // namespace engine::desktop
