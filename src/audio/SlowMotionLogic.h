#pragma once
#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

#include "base/Event.h"
#include "base/MonoBehaviorHelper.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace audio {

/// Turns collected points into a combo and a complete combo into slow motion.
///
/// The meter is one UI image per combo step, one on each direct child of the component's object.
/// Each point collected at normal speed fills the next empty image; without new points the meter
/// drains image by image. Once every image holds some fill the time scale glides down to 0.5,
/// holds and glides back while the meter empties. Points are recoloured from white to red and
/// grow as the meter fills.
class SlowMotionLogic : public base::MonoBehaviorHelper {
public:
    /// The meter in combo order: images[0] fills first.
    std::vector<engine::Handle<engine::Image>> images;
    /// Colours set up with the scene; no operation reads them.
    std::vector<glm::vec4> colors;

    /// Size step between the meter images, as a share of the largest.
    static constexpr float sizeStep = 0.1f;
    /// Side length the images get by default, in UI units.
    static constexpr float defaultSide = 200.0f;

private:
    float _ratio = sizeStep;

public:
    /// Side length of the largest image, in UI units.
    float defaultSize = defaultSide;
    /// The current point scale bonus (also raised as OnPointScale).
    float pointScaleAdd = 0.0f;

private:
    float _pointScaleAddRatio = 0.8f;
    glm::vec4 _lastColor{1.0f, 1.0f, 1.0f, 1.0f};
    float _lastPointScale = 0.0f;

public:
    /// Seconds to fill one empty image.
    float defaultTimeFillAmountIn = 0.2f;
    /// Seconds to drain one full image.
    float defaultTimeFillAmountOut = 1.0f;

private:
    engine::Tween _t1;
    engine::Tween _t2;
    float _slowMotion = 0.7f;

public:
    /// Images counted from images[0] before the first one whose fill is exactly 0.
    std::int32_t comboCount() const;

    /// Handler of every collected point: at time scale 1 restarts the fill routine.
    void AddCombo(engine::GameObject* o);
    /// Starts slow motion (at time scale 1 only).
    void DoMotionBlur();

    /// The point colour loop: the colour and scale update every 0.1 s of game time.
    engine::Routine _CoUpdate();
    /// Fill and drain of the meter, started and stopped under the name "CoUpdate".
    engine::Routine CoUpdate();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float GetRatio(int i) const;
    void _UpdatePointColor();
    /// Applies one step of the slow-motion curve: blur amount, then time scale.
    void ApplySlowMotion(float f);
    void StartAscent();
    void DrainImages();
    void EndSlowMotion();
    /// Fill of images[i]; a destroyed image reads as empty.
    float FillOf(int i) const;
    void SetFill(int i, float f);
    void SetImageColor(int i, const glm::vec4& c);
    int imageCount() const { return static_cast<int>(images.size()); }
    // Released right after each OnDisable.
    base::Subscription _addPointSub;
};

}  // namespace audio
