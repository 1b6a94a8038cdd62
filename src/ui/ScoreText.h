#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

#include "base/Event.h"
#include "ui/UIHelper.h"

namespace ui {

/// The live point count on the HUD; each new count above 0 shakes the text.
class ScoreText : public UIHelper {
public:
    /// The count shown.
    std::int32_t point = 0;
    /// The text's local position when the component woke; shakes return there.
    glm::vec3 defaultPosition{0.0f};

    void OnSetPoint(std::int32_t p);
    void OnPlayerStartEvent();

    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    // Released right after each OnDisable.
    base::Subscription _startSub, _pointSub;
};

}  // namespace ui
