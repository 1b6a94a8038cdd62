/*
 * Decides whether the music folder may be read on the desktop, where one storage permission stands
 * for that right. An answer fixed at construction outranks the one saved in Prefs, and reads go
 * through that order each time. A missing answer comes either from the question callback inside
 * Request, or, without a callback, from a caller that shows the folder from PlayerQuestion and
 * hands the reply to Answer. Allow can overturn an earlier refusal.
 */
#include "engine/platform/desktop/DesktopPermissions.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/Prefs.h"

namespace engine::desktop {
namespace {
constexpr const char* kGranted = "granted";
constexpr const char* kDenied = "denied";

bool IsStorage(const std::string& permission) {
    return permission == Permissions::ReadExternalStorage;
}
}  // namespace

DesktopPermissions::DesktopPermissions(std::string folder, std::optional<bool> given, Question ask)
    : folder_(std::move(folder)), given_(given), ask_(std::move(ask)) {}

// A saved string other than the two constants counts as unanswered. With given_ false and
// "granted" saved, the result is false.
std::optional<bool> DesktopPermissions::Known() const {
    if (given_) return given_;
    std::string remembered = Prefs::GetString(PrefKey);
    if (remembered == kGranted) return true;
    if (remembered == kDenied) return false;
    return std::nullopt;
}

// No answer yet reads as refused.
bool DesktopPermissions::IsGranted(const std::string& permission) {
    return IsStorage(permission) && Known().value_or(false);
}

void DesktopPermissions::Request(const std::string& permission) {
    if (!IsStorage(permission)) {
        Log::Warning("The permission '" + permission + "' is not known on the desktop; it stays refused");
        return;
    }
    // A known refusal also returns here, so the player is not asked again after saying no.
    if (Known() || !ask_) return;
    std::optional<bool> answer = ask_(folder_);
    // Nothing is saved in this case, so a later Request asks again.
    if (!answer) {
        Log::Warning("The question to read '" + folder_ + "' could not be shown; reading stays refused");
        return;
    }
    Remember(*answer);
}

void DesktopPermissions::Remember(bool granted) {
    Prefs::SetString(PrefKey, granted ? kGranted : kDenied);
    Prefs::Save();
    Log::Info(std::string("Reading the music folder '") + folder_ + "' was " + (granted ? "allowed" : "refused"));
}

std::optional<std::string> DesktopPermissions::PlayerQuestion(const std::string& permission) {
    if (!IsStorage(permission) || ask_ || Known()) return std::nullopt;
    return folder_;
}

// The first answer stands: a late or repeated call cannot change a known one.
void DesktopPermissions::Answer(const std::string& permission, bool granted) {
    if (!IsStorage(permission) || Known()) return;
    Remember(granted);
}

void DesktopPermissions::Allow(const std::string& permission) {
    if (!IsStorage(permission)) {
        Log::Warning("The permission '" + permission + "' is not known on the desktop; it stays refused");
        return;
    }
    // The button the player pressed is the answer: no second question.
    if (given_) given_ = true;
    // Saved even when given_ is set, so later runs without a fixed answer find it.
    Prefs::SetString(PrefKey, kGranted);
    Prefs::Save();
    Log::Info("Reading the music folder '" + folder_ + "' was allowed in the settings");
}

std::optional<bool> DesktopPermissions::AskWithMessageBox(const std::string& folder) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Don't allow"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Allow"},
    };
    std::string text = "Kestrune lists the audio files of your music folder so that you can play them:\n\n" + folder +
                       "\n\nAllow Kestrune to read this folder?";
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.title = "Read your music folder?";
    // Only a pointer is stored, so text must live until the box has closed.
    box.message = text.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        Log::Warning(std::string("No message box: ") + SDL_GetError());
        return std::nullopt;
    }
    // Closing the box without a button is a refusal, as on a phone.
    return pressed == 1;
}

}  // namespace engine::desktop
