#include "core/PointShownSize.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/Transform.h"

namespace core {

float PointShownSize::Diameter(float triggerScale) const {
    // The negated comparison also sends NaN to 0.
    if (!(triggerScale > 0.0f)) return 0.0f;
    if (triggerScale < restScale) return restDiameter * triggerScale / restScale;
    // With the default diameters a scale of 6.7 gives t = 6.5 / 13 = 0.5, hence 1.2.
    const float t = std::min((triggerScale - restScale) / (largestScale - restScale), 1.0f);
    return restDiameter + (largestDiameter - restDiameter) * t;
}

void PointShownSize::LateUpdate() {
    engine::Transform* self = transform();
    engine::Transform* scaled = self->parent();
    if (!scaled) return;
    // The trigger scales its mesh object uniformly; this child undoes that and applies the map.
    const float s = scaled->localScale().x;
    const float own = s > 0.0f ? Diameter(s) / s : restDiameter / restScale;
    self->SetLocalScale(glm::vec3(own));
}

}  // namespace core
