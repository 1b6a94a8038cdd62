#pragma once
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "base/Event.h"
#include "base/TCurve.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Material.h"

namespace world {

/// Writes the run's bend and colours from the bus into the materials the scene gives it.
///
/// Materials are shared and keep their values across scene loads, so the bend offset of the
/// curve materials is zeroed when the manager is created.
class MaterialManager : public engine::Component {
public:
    /// Materials whose main colour is the platform colour.
    std::vector<engine::Handle<engine::Material>> materialMainColorChange;
    /// Materials whose "_Color" is the point colour.
    std::vector<engine::Handle<engine::Material>> materialPointColorChange;
    /// Materials whose shaders bend the geometry by "_QOffset" over "_Dist".
    std::vector<engine::Handle<engine::Material>> materialCurveChange;

    /// Distance over which the bend reaches its full offset, written into every curve material.
    static constexpr float dist = 300.0f;

    /// Bus handler: the bend becomes the curve materials' "_QOffset" (x, y, 0, 0).
    void OnChangeCurve(base::TCurve c);
    /// Bus handler: the platform colour becomes the main colour of its materials.
    void OnChangePlatformColor(glm::vec4 c);
    /// Bus handler: the point colour becomes "_Color" of its materials.
    void OnChangePointColor(glm::vec4 c);

    void Awake() override;
    void OnEnable() override;

private:
    // Logs each empty slot of a list once, so a scene mistake is visible without spamming.
    void WarnEmptySlots(const std::vector<engine::Handle<engine::Material>>& list, const std::string& listName) const;
    // Released right after each OnDisable.
    base::Subscription _curveSub, _platformColorSub, _pointColorSub;
};

}  // namespace world
