#pragma once
#include <glm/vec4.hpp>
#include <vector>

#include "base/Event.h"
#include "base/MonoBehaviorHelper.h"
#include "engine/Object.h"
#include "engine/render/Material.h"

namespace world {

/// The tube's platform colour: restored from the preferences at the scene's start, then, from
/// the player's start, faded again and again to random colours, each stored once it is reached.
///
/// Every change is published on the bus (for MaterialManager's materials) and written into the
/// main colour of this component's own materials.
class ColorManager : public base::MonoBehaviorHelper {
public:
    /// Preferences key of the stored colour.
    static constexpr const char* LAST_COLOR_USED = "LAST_COLOR_USED";
    /// Seconds of a fade.
    static constexpr float fadeDuration = 3.0f;
    /// Bounds of the pause before each fade, in seconds.
    static constexpr float fadeDelayMin = 3.0f;
    static constexpr float fadeDelayMax = 20.0f;

    /// Colour used when none is stored (the very first launch).
    glm::vec4 defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Materials whose main colour follows the platform colour.
    std::vector<engine::Handle<engine::Material>> materialColorChange;

    /// Starts the next fade: a random pause, then three seconds to a new random colour.
    void ChangeColor();

    /// Bus handler: the run starts, so the fades start (once).
    void OnPlayerStartEvent();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    glm::vec4 _currentPlatformColor{0.0f};

    glm::vec4 currentPlatformColor() const { return _currentPlatformColor; }
    // Stores the colour, publishes it and writes it into materialColorChange.
    void SetCurrentPlatformColor(const glm::vec4& c);
    // Released right after each OnDisable.
    base::Subscription _startSub;
};

}  // namespace world
