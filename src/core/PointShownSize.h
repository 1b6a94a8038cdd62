#pragma once
#include "engine/Component.h"

namespace core {

/// Maps the size a point's trigger gives its mesh to the size the point is drawn at, so that a
/// point stays a collectible at every combo and beat: on the drawn child of the scaled mesh
/// object, it rescales itself after the trigger has run so that its diameter in its parent's
/// parent is `Diameter(parent scale)`.
///
/// The trigger's size runs from its rest value (`restScale`, the point's `defaultScale`) to
/// `largestScale` (a full combo meter and a beat pulse at its peak); the drawn size grows in
/// proportion with it, from `restDiameter` to `largestDiameter`, and never beyond.
class PointShownSize : public engine::Component {
public:
    /// Trigger size of a point at rest (no combo, no beat).
    static constexpr float restScale = 0.2f;
    /// Largest trigger size: ten times the meter's largest scale bonus (0.8), the rest size and
    /// five times the beat pulse's peak (1).
    static constexpr float largestScale = 10.0f * 0.8f + restScale + 5.0f * 1.0f;

    /// Diameter of the drawn shape, in the point's units, at rest and at the largest size.
    float restDiameter = 0.5f;
    float largestDiameter = 1.9f;

    /// Drawn diameter for a trigger size: in proportion below the rest size (the points grow in
    /// at the start), then rising linearly to `largestDiameter`, where it stays.
    float Diameter(float triggerScale) const;

    void LateUpdate() override;
};

}  // namespace core
