/*
 * Holds the current platform colour and sends each change through one setter, which informs the
 * event bus and this component's own materials. Start restores the stored colour or stores the
 * default; the player's start event then begins a chain in which each finished fade calls
 * ChangeColor again.
 */
#include "world/ColorManager.h"

#include "base/EventManager.h"
#include "base/Utils.h"
#include "engine/Prefs.h"
#include "engine/tween/Tweens.h"
#include "world/PlayerPrefsX.h"
#include "world/UtilsColor.h"

namespace world {

void ColorManager::SetCurrentPlatformColor(const glm::vec4& c) {
    _currentPlatformColor = c;
    base::EventManager::DOPlatformColor(c);
    for (const auto& handle : materialColorChange)
        if (engine::Material* m = handle.get()) m->SetColor(c);
}

void ColorManager::ChangeColor() {
    glm::vec4 target = Utils::GetRandomColor();
    // Drawn after the target, so a seeded source repeats the same colours and pauses.
    float delay = base::Utils::RandomRange(fadeDelayMin, fadeDelayMax);
    engine::Tweens::To(
        this, [this] { return currentPlatformColor(); }, [this](glm::vec4 c) { SetCurrentPlatformColor(c); }, target,
        fadeDuration)
        .SetDelay(delay)
        // Slow motion must not slow the fades.
        .SetUpdate(true)
        .OnComplete([this] {
            // Only a colour that was reached is stored, so a fade cut short leaves the previous
            // one for the next Start.
            PlayerPrefsX::SetColor(LAST_COLOR_USED, currentPlatformColor());
            ChangeColor();
        });
}

void ColorManager::OnPlayerStartEvent() {
    // Releasing the subscription keeps a repeated start event from launching a second chain that
    // would write the same colour.
    _startSub.Release();
    ChangeColor();
}

void ColorManager::OnEnable() {
    _startSub = base::EventManager::OnPlayerStartEvent.Connect(this, &ColorManager::OnPlayerStartEvent);
}

void ColorManager::Start() {
    if (engine::Prefs::HasKey(LAST_COLOR_USED)) {
        SetCurrentPlatformColor(PlayerPrefsX::GetColor(LAST_COLOR_USED));
    } else {
        SetCurrentPlatformColor(defaultColor);
        PlayerPrefsX::SetColor(LAST_COLOR_USED, defaultColor);
    }
}

void ColorManager::OnDisable() {
    engine::Prefs::Save();
}

}  // namespace world
