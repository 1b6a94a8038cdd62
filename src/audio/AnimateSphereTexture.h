#pragma once
#include "base/Event.h"
#include "base/MonoBehaviorHelper.h"
#include "engine/Object.h"

namespace engine {
class Material;
}

namespace audio {

/// Scrolls the background sphere's texture endlessly from the run start, faster as the game
/// speed rises.
class AnimateSphereTexture : public base::MonoBehaviorHelper {
public:
    /// The sphere's material; its "_MainTex" offset is scrolled.
    engine::Handle<engine::Material> m_material;

    void OnEnable() override;
    /// Half the scroll period for a game speed: max(1 − speed / 200, 0.3) seconds.
    void TextureSphereSpeed(float pointSpeed);
    /// One scroll cycle from offset (0, 0) to (1, 0); the next starts when it completes.
    void AnimTexture();
    /// Half the scroll period in seconds.
    float textureSphereSpeed() const { return _textureSphereSpeed; }

private:
    void OnPlayerStartEvent();
    float _textureSphereSpeed = 0.0f;
    // Released right after each OnDisable.
    base::Subscription _speedSub, _startSub;
};

}  // namespace audio
