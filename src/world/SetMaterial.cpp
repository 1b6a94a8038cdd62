/*
 * Hands the component's chosen material to the mesh renderer beside it once, at start; if the
 * renderer or the material is absent, it logs an error and changes nothing.
 */
#include "world/SetMaterial.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/MeshRenderer.h"

namespace world {

void SetMaterial::Start() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) {
        engine::Log::Error("SetMaterial on " + gameObject()->name() + ": the object has no mesh renderer");
        return;
    }
    if (!m) {
        engine::Log::Error("SetMaterial on " + gameObject()->name() + ": no material to set");
        return;
    }
    renderer->SetSharedMaterial(m.get());
}

}  // namespace world
