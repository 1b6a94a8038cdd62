#pragma once
#include <memory>

#include "audio/BeatDetector.h"
#include "base/MonoBehaviorHelper.h"
#include "engine/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
class Image;
}  // namespace engine

namespace audio {

/// The run scene's background animator: finds beats in the music every frame and answers them
/// with pulses of three background images and of the points' size (scaleBeatPoint).
///
/// Set the three images before the object first becomes active; the music source is taken from
/// the scene's SoundManager.
class BackgroundAnim : public base::MonoBehaviorHelper {
public:
    /// Rest scale of the three images.
    float originalScale = 1.0f;
    /// Outer image, first choice for a pulse.
    engine::Handle<engine::Image> imageBorder;
    /// Middle image, second choice.
    engine::Handle<engine::Image> imageMid;
    /// Inner image, third choice.
    engine::Handle<engine::Image> imageCenter;
    /// Alpha step of a forced reset (the reset dims by half of it).
    float aDefault = 0.3f;
    /// The analysed source: the music source of the scene's SoundManager.
    engine::Handle<engine::AudioSource> audioSource;
    /// The point pulse value, from 0 to 1.
    float scaleBeatPoint = 0.0f;
    /// The running tween of scaleBeatPoint, if any.
    engine::Tween tweenerScaleBeatPoint;
    /// Which image the last forced reset hit: 0 border, 1 mid, 2 center.
    int lastForceDisable = 0;

    /// The analysis state (band layout, history, flags).
    const BeatDetector& detector() const { return *_detector; }

    void Awake() override;
    void Start() override;

    /// Starts a point pulse (called on a bass beat).
    void DoBeatScalePoint();
    /// Pulses a free image, or forces a reset of a busy one.
    void DoBeat();

private:
    engine::Routine AnalysisLoop();
    void AnimateMaterial(engine::Image* image);
    void ResetAndAnimateMaterial(engine::Image* image);
    void AnimMaterialIN(engine::Image* image, std::function<void()> callback);
    void AnimMaterialOUT(engine::Image* image);
    static bool Busy(const engine::Image* image);

    std::unique_ptr<BeatDetector> _detector = std::make_unique<BeatDetector>();
};

}  // namespace audio
