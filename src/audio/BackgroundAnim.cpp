/*
 * Turns detected beats into motion. Awake takes the music source, the rest scale and the colour
 * and sets up the detector; Start launches a coroutine that runs it once a frame and gets each
 * beat back through a callback. A bass beat restarts the point pulse, and every beat, bass
 * included, also asks for an image pulse. The scale tweens double as the state of that pulse: an
 * image whose transform is being tweened counts as busy.
 */
#include "audio/BackgroundAnim.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "base/Utils.h"
#include "engine/Time.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageTweens.h"
#include "settings/FlashLimiter.h"
#include "settings/PlayerSettings.h"

namespace audio {

using engine::Image;
using engine::Tweens;

void BackgroundAnim::Awake() {
    if (auto* sound = engine::World::Get().FindObjectOfType<SoundManager>()) audioSource = sound->audioSourceMusic;
    if (imageBorder) {
        originalScale = imageBorder->transform()->localScale().x;
        glm::vec4 c = imageBorder->color;
        // The mid and center images take the border's colour, and alpha 0 hides all three until a
        // pulse fades them in.
        for (Image* image : {imageBorder.get(), imageMid.get(), imageCenter.get()})
            if (image) image->color = glm::vec4(c.r, c.g, c.b, 0.0f);
    }
    if (auto* camera = engine::Camera::main()) camera->backgroundColor = glm::vec4(1.0f);
    _detector->Setup(static_cast<float>(engine::AudioMixer::Get().outputSampleRate()), engine::Time::time());
}

void BackgroundAnim::Start() {
    StartCoroutine(AnalysisLoop());
}

engine::Routine BackgroundAnim::AnalysisLoop() {
    while (true) {
        // A SoundManager added after this component is picked up as soon as it exists.
        if (!audioSource)
            if (auto* sound = engine::World::Get().FindObjectOfType<SoundManager>())
                audioSource = sound->audioSourceMusic;
        // The player's beat choices apply from the next frame after a change in Settings.
        const settings::PlayerSettings& chosen = settings::PlayerSettings::Applied();
        _detector->mode = chosen.beatSync;
        _detector->beatOffsetSeconds = static_cast<float>(chosen.beatOffsetMs) / 1000.0f;
        _detector->RunFrame(audioSource.get(), engine::Time::time(), [this](TempoType kind) {
            if (kind == TempoType::bass) DoBeatScalePoint();
            DoBeat();
        });
        co_await engine::NextFrame();
    }
}

void BackgroundAnim::DoBeatScalePoint() {
    // The old tween must go before the value is reset, or it would keep writing scaleBeatPoint
    // against the new one. The handle covers both halves of a pulse, because the completion below
    // stores the falling tween in it too.
    tweenerScaleBeatPoint.Kill();
    scaleBeatPoint = 0.0f;
    auto get = [this] { return scaleBeatPoint; };
    auto set = [this](float v) { scaleBeatPoint = v; };
    tweenerScaleBeatPoint = Tweens::To(this, get, set, 1.0f, 0.05f).OnComplete([this, get, set] {
        tweenerScaleBeatPoint = Tweens::To(this, get, set, 0.0f, 0.3f);
    });
}

bool BackgroundAnim::Busy(const Image* image) {
    // Only the transform is asked, so an image is free again after about 0.35 seconds (0.05 up,
    // 0.3 back), while its 1.5 second fade may still be running.
    return Tweens::IsTweening(image->transform());
}

void BackgroundAnim::DoBeat() {
    if (!imageBorder || !imageMid || !imageCenter) return;
    if (!Busy(imageBorder.get())) return AnimateMaterial(imageBorder.get());
    if (!Busy(imageMid.get())) return AnimateMaterial(imageMid.get());
    if (!Busy(imageCenter.get())) return AnimateMaterial(imageCenter.get());
    // All three images are busy here. Mid is hit every other time, with a random choice of center
    // or border between, for example mid, center, mid, border.
    if (lastForceDisable == 0 || lastForceDisable == 2) {
        lastForceDisable = 1;
        ResetAndAnimateMaterial(imageMid.get());
    } else if (base::Utils::RandomRange(0, 2) == 1) {
        lastForceDisable = 2;
        ResetAndAnimateMaterial(imageCenter.get());
    } else {
        lastForceDisable = 0;
        ResetAndAnimateMaterial(imageBorder.get());
    }
}

void BackgroundAnim::AnimateMaterial(Image* image) {
    // Even an image that counts as free can still be fading out, so its fade is stopped along with
    // its scale before new tweens start.
    Tweens::Kill(image);
    Tweens::Kill(image->transform());
    // With "Reduce flashing" on, a pulse over the limit lets the image settle instead.
    if (!settings::FlashLimiter::AllowPulse()) return AnimMaterialOUT(image);
    AnimMaterialIN(image, [this, image] { AnimMaterialOUT(image); });
}

void BackgroundAnim::AnimMaterialIN(Image* image, std::function<void()> callback) {
    // The peak varies inversely with the time scale: 1.1 times the rest scale at 1, 2.2 times at
    // 0.5.
    float target = originalScale * 1.1f / engine::Time::timeScale();
    Tweens::DOScale(image->transform(), target, 0.05f).SetUpdate(true).OnComplete([callback] {
        if (callback) callback();
    });
    engine::DOFade(image, settings::FlashLimiter::PeakAlpha(), 0.05f).SetUpdate(true);
}

void BackgroundAnim::AnimMaterialOUT(Image* image) {
    Tweens::DOScale(image->transform(), originalScale, 0.3f).SetUpdate(true);
    engine::DOFade(image, 0.0f, 1.5f).SetUpdate(true);
}

void BackgroundAnim::ResetAndAnimateMaterial(Image* image) {
    Tweens::Kill(image);
    Tweens::Kill(image->transform());
    // With aDefault 0.3, alpha 1 dims to 0.85; an alpha below 0.15 stops at 0.
    float a = std::max(image->color.a - aDefault * 0.5f, 0.0f);
    Tweens::DOScale(image->transform(), originalScale, 0.3f);
    // The new pulse waits for the dimming to end, and AnimateMaterial consults the flash limiter
    // at that later moment.
    engine::DOFade(image, a, 0.3f).SetUpdate(true).OnComplete([this, image] { AnimateMaterial(image); });
}

}  // namespace audio
