/*
 * Two events drive a scroll loop: the speed event only stores a new half period, while the start
 * event launches the first cycle, and each finished cycle launches the next. A speed change
 * therefore shows from the next cycle on.
 */
#include "audio/AnimateSphereTexture.h"

#include <algorithm>

#include "base/EventManager.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialTweens.h"
#include "engine/tween/Ease.h"

namespace audio {

void AnimateSphereTexture::OnEnable() {
    _speedSub = base::EventManager::OnSetSpeed.Connect(this, &AnimateSphereTexture::TextureSphereSpeed);
    _startSub = base::EventManager::OnPlayerStartEvent.Connect(this, &AnimateSphereTexture::OnPlayerStartEvent);
}

void AnimateSphereTexture::TextureSphereSpeed(float pointSpeed) {
    // Speed 100 gives 0.5; from 140 up the floor of 0.3 holds, a cycle of 0.6 seconds.
    _textureSphereSpeed = std::max(1.0f - pointSpeed / 200.0f, 0.3f);
}

void AnimateSphereTexture::OnPlayerStartEvent() {
    // Released first, so a repeated start event cannot run a second loop beside this one.
    _startSub.Release();
    AnimTexture();
}

void AnimateSphereTexture::AnimTexture() {
    if (!m_material) return;
    m_material->SetTextureOffset("_MainTex", glm::vec2(0.0f));
    engine::DOOffset(m_material.get(), glm::vec2(1.0f, 0.0f), _textureSphereSpeed * 2.0f)
        .SetEase(engine::Ease::Linear)
        // The material outlives the scene: a cycle that ends after this component is gone stops there.
        .OnComplete([this, life = life()] {
            if (life->alive) AnimTexture();
        });
}

}  // namespace audio
