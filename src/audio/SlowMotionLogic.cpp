/*
 * Turns point events into a filling combo meter and, once it is full, into a spell of slow motion.
 * Awake gathers the child images, and later steps work on that list, smallest first. Each accepted
 * point restarts one named coroutine, which fills up to the next empty image and then drains them
 * all unless the meter is full. A full meter hands over to two chained tweens: down to half speed,
 * then, after a hold, back up while the images empty. The fills themselves hold the progress;
 * combo count and point colour are derived from them.
 */
#include "audio/SlowMotionLogic.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/EventManager.h"
#include "base/RunTimeScale.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageTweens.h"

using namespace base;

namespace audio {

namespace {
const char* const kCoUpdate = "CoUpdate";
constexpr float kSlowestTimeScale = 0.5f;
constexpr float kDescentSeconds = 2.0f;
constexpr float kHoldSeconds = 10.0f;
constexpr float kAscentSeconds = 10.0f;
// Matches the one-second step between the delays in DrainImages, so one image is empty as the next
// starts to drain.
constexpr float kImageDrainSeconds = 1.0f;
constexpr float kBlurOffAmount = 0.3f;
constexpr float kColorPeriod = 0.1f;
// The colour curve's divisor stays 10 whatever the number of images.
constexpr float kFullMeterFill = 10.0f;

// Progress of e over d; an empty duration is complete at once.
float Progress(float e, float d) {
    return d > 0.0f ? std::min(e / d, 1.0f) : 1.0f;
}
}  // namespace

void SlowMotionLogic::Awake() {
    images.clear();
    for (engine::Transform* child : transform()->children())
        if (auto* image = child->gameObject()->GetComponentInChildren<engine::Image>(true)) images.emplace_back(image);
    if (images.size() < 2)
        engine::Log::Warning("SlowMotionLogic on " + gameObject()->name() + " found " + std::to_string(images.size()) +
                             " meter images; the meter needs at least two");
    // Sizes and colours go by child order, largest first, so this loop has to run before the list
    // is reversed.
    for (int k = 0; k < imageCount(); ++k) {
        float side = defaultSize * (1.0f - _ratio * static_cast<float>(k));
        images[static_cast<size_t>(k)]->size = {side, side};
        SetImageColor(k, {GetRatio(k), 0.0f, 0.0f, 1.0f});
    }
    // The smallest image, the last child, fills first.
    std::reverse(images.begin(), images.end());
    for (int k = 0; k < imageCount(); ++k) SetFill(k, 0.0f);
    EventManager::DOPointColor({1.0f, 1.0f, 1.0f, 1.0f});
}

void SlowMotionLogic::Start() {
    StartCoroutine(_CoUpdate());
}

void SlowMotionLogic::OnEnable() {
    _addPointSub = EventManager::OnAddOnePoint.Connect(this, &SlowMotionLogic::AddCombo);
}

void SlowMotionLogic::OnDisable() {
    _t1.Kill();
    _t2.Kill();
}

// Counts the leading images with any fill, so a partly filled one counts in full: fills of 1, 0.3,
// 0 give 2.
std::int32_t SlowMotionLogic::comboCount() const {
    std::int32_t count = 0;
    while (count < imageCount() && FillOf(count) != 0.0f) ++count;
    return count;
}

float SlowMotionLogic::GetRatio(int i) const {
    int n = imageCount();
    // A single image has no range to spread over: it takes the colour of the first one.
    if (n < 2) return 1.0f;
    // Falls evenly from 1 at the first index to 0 at the last: with ten images, index 3 gives 6/9,
    // about 0.67.
    return static_cast<float>((n - 1) - i) / static_cast<float>(n - 1);
}

engine::Routine SlowMotionLogic::_CoUpdate() {
    for (;;) {
        _UpdatePointColor();
        co_await engine::WaitForSeconds(kColorPeriod);
    }
}

void SlowMotionLogic::_UpdatePointColor() {
    float s = 0.0f;
    for (int i = 0; i < imageCount(); ++i) s += FillOf(i);
    float q = s / kFullMeterFill;
    // The tint grows with the square of the fill: five full images give q = 0.5 and a = 0.75, so
    // green and blue drop to 0.75 and the scale gains a quarter of its ratio.
    float a = 1.0f - q * q;
    pointScaleAdd = (1.0f - a) * _pointScaleAddRatio;
    if (pointScaleAdd != _lastPointScale) {
        EventManager::DOPointScale(pointScaleAdd);
        _lastPointScale = pointScaleAdd;
    }
    glm::vec4 c{1.0f, a, a, 1.0f};
    if (c != _lastColor) {
        EventManager::DOPointColor(c);
        _lastColor = c;
    }
}

void SlowMotionLogic::AddCombo(engine::GameObject* /*o*/) {
    if (engine::Time::timeScale() != 1.0f) return;
    // The interrupted run leaves its fills where they were, and the new one reads them as its
    // starting values, so a point during the drain resumes from there.
    StopCoroutine(kCoUpdate);
    StartCoroutine(kCoUpdate, CoUpdate());
}

engine::Routine SlowMotionLogic::CoUpdate() {
    const int n = imageCount();
    // Without images there is no meter to complete.
    if (n == 0) co_return;
    for (int i = 0; i < n; ++i) {
        EventManager::DOSetComboCount(comboCount());
        float v = FillOf(i);
        // Time shrinks with what is left to fill. A full image gives d = 0, yet the loop still
        // runs once and costs one frame.
        float d = defaultTimeFillAmountIn * (1.0f - v);
        float e = 0.0f;
        while (e <= d) {
            e += engine::Time::deltaTime();
            float f = v + (1.0f - v) * Progress(e, d);
            SetImageColor(i, {f, 0.0f, 0.0f, 1.0f});
            SetFill(i, f);
            co_await engine::NextFrame();
        }
        EventManager::DOSetComboCount(comboCount());
        SetFill(i, 1.0f);
        // An image that began empty is the one this point earns, so filling stops there. Fills of
        // 1, 0.4, 0, 0 become 1, 1, 1, 0: the partly drained image is topped up on the way.
        if (v == 0.0f) break;
    }
    // Also reached without the break above, when a point arrives while the last image is still
    // draining. The return skips the drain below, which DrainImages takes over.
    if (comboCount() == n) {
        DoMotionBlur();
        co_return;
    }
    for (int i = n - 1; i >= 0; --i) {
        EventManager::DOSetComboCount(comboCount());
        float v = FillOf(i);
        float d = defaultTimeFillAmountOut * v;
        float e = 0.0f;
        while (e <= d) {
            e += engine::Time::deltaTime();
            float f = v * (1.0f - Progress(e, d));
            SetImageColor(i, {f, 0.0f, 0.0f, 1.0f});
            SetFill(i, f);
            co_await engine::NextFrame();
        }
        SetFill(i, 0.0f);
        EventManager::DOSetComboCount(comboCount());
    }
}

void SlowMotionLogic::DoMotionBlur() {
    EventManager::DOSetComboCount(comboCount());
    if (engine::Time::timeScale() != 1.0f) return;
    EventManager::DOMotionBlur(0.0f, true);
    EventManager::DOSetComboCount(comboCount());
    // The tweened value lives as long as the tween's callbacks that share it.
    auto f = std::make_shared<float>(1.0f);
    _t1 = engine::Tweens::To(
              this, [f] { return *f; }, [f](float x) { *f = x; }, kSlowestTimeScale, kDescentSeconds)
              .SetEase(engine::Ease::OutQuad)
              .SetUpdate(true)
              .OnUpdate([this, f] { ApplySlowMotion(*f); })
              .OnComplete([this] { StartAscent(); });
}

void SlowMotionLogic::ApplySlowMotion(float f) {
    // Listeners of the blur see the time scale of the previous step, as they always have.
    EventManager::DOMotionBlur((1.0f - f) * _slowMotion * 2.0f, true);
    RunTimeScale::SlowMotion(f);
    EventManager::DOSetComboCount(comboCount());
}

void SlowMotionLogic::StartAscent() {
    auto f = std::make_shared<float>(kSlowestTimeScale);
    _t2 = engine::Tweens::To(
              this, [f] { return *f; }, [f](float x) { *f = x; }, 1.0f, kAscentSeconds)
              .SetEase(engine::Ease::OutQuad)
              .SetUpdate(true)
              .SetDelay(kHoldSeconds)
              .OnStart([this] { DrainImages(); })
              .OnUpdate([this, f] { ApplySlowMotion(*f); })
              .OnComplete([this] { EndSlowMotion(); });
}

void SlowMotionLogic::DrainImages() {
    const int n = imageCount();
    for (int k = n - 1; k >= 0; --k) {
        engine::Image* image = images[static_cast<size_t>(k)].get();
        if (!image) continue;
        engine::DOFillAmount(image, 0.0f, kImageDrainSeconds)
            .SetEase(engine::Ease::OutQuad)
            .SetUpdate(true)
            .SetDelay(static_cast<float>(n - 1 - k));
    }
    EventManager::DOSetComboCount(comboCount());
}

void SlowMotionLogic::EndSlowMotion() {
    EventManager::DOMotionBlur(kBlurOffAmount, false);
    RunTimeScale::EndSlowMotion();
    EventManager::DOSetComboCount(comboCount());
}

// A missing image reads as empty, which also ends the count in comboCount. The index is not
// checked, so callers keep it below imageCount().
float SlowMotionLogic::FillOf(int i) const {
    const engine::Image* image = images[static_cast<size_t>(i)].get();
    return image ? image->fillAmount() : 0.0f;
}

void SlowMotionLogic::SetFill(int i, float f) {
    if (engine::Image* image = images[static_cast<size_t>(i)].get()) image->SetFillAmount(f);
}

void SlowMotionLogic::SetImageColor(int i, const glm::vec4& c) {
    if (engine::Image* image = images[static_cast<size_t>(i)].get()) image->color = c;
}

}  // namespace audio
