#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Material.h"

namespace world {

/// Gives the mesh renderer of its object a chosen material before the first frame.
class SetMaterial : public engine::Component {
public:
    /// The material to draw the object with; shared, so later changes to it show.
    engine::Handle<engine::Material> m;

    void Start() override;
};

}  // namespace world
