/*
 * Records what the combo meter raises on the event bus and builds a world holding one meter, so
 * that a test can set the meter's events against the clocks and the fill of its images.
 * ComboEvents listens from construction to destruction, and each handler appends to its own list
 * in the order of arrival. A test calls MakeMeter before the fill helpers, because they reach the
 * images through a pointer that is null until then.
 */
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "TestWorld.h"
#include "audio/ComboMeterBuilder.h"
#include "audio/SlowMotionLogic.h"
#include "base/EventManager.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"

/// Everything the combo meter tells the bus, with the clocks at the moment it was said.
struct ComboEvents {
    struct Blur {
        float f;
        bool enabled;
        /// The engine's time scale inside the handler.
        float timeScale;
        double realTime;
    };
    std::vector<Blur> blurs;
    std::vector<std::int32_t> comboCounts;
    std::vector<glm::vec4> colors;
    std::vector<float> scales;

    void OnBlur(float f, bool enabled) {
        // Both clocks are read here, inside the raise, so the entry keeps the scale in force at
        // that moment even if the raiser changes it right after.
        blurs.push_back({f, enabled, engine::Time::timeScale(), engine::Time::realtimeSinceStartup()});
    }
    void OnCombo(std::int32_t c) { comboCounts.push_back(c); }
    void OnColor(glm::vec4 c) { colors.push_back(c); }
    void OnScale(float s) { scales.push_back(s); }

    ComboEvents() {
        base::EventManager::OnMotionBlur.Subscribe(this, &ComboEvents::OnBlur);
        base::EventManager::OnSetComboCount.Subscribe(this, &ComboEvents::OnCombo);
        base::EventManager::OnChangePointColor.Subscribe(this, &ComboEvents::OnColor);
        base::EventManager::OnPointScale.Subscribe(this, &ComboEvents::OnScale);
    }
    ~ComboEvents() {
        // The bus is static and outlives this object, so each object and method pair subscribed
        // above is taken off again.
        base::EventManager::OnMotionBlur.Unsubscribe(this, &ComboEvents::OnBlur);
        base::EventManager::OnSetComboCount.Unsubscribe(this, &ComboEvents::OnCombo);
        base::EventManager::OnChangePointColor.Unsubscribe(this, &ComboEvents::OnColor);
        base::EventManager::OnPointScale.Unsubscribe(this, &ComboEvents::OnScale);
    }
};

/// A world with a combo meter built as the run scene builds it.
class SlowMotionTest : public TestWorld {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    ComboEvents events;
    audio::SlowMotionLogic* meter = nullptr;

    audio::SlowMotionLogic* MakeMeter(int images = audio::kComboMeterImages) {
        meter = audio::BuildComboMeter(*Create("ComboMeter"), images);
        return meter;
    }
    // at() throws on an index outside the meter's images instead of reading past them.
    engine::Image* Img(int i) const { return meter->images.at(static_cast<size_t>(i)).get(); }
    float Fill(int i) const { return Img(i)->fillAmount(); }
    void SetFills(const std::vector<float>& fills) {
        // A list shorter than the images leaves the remaining ones as they were.
        for (size_t i = 0; i < fills.size(); ++i) Img(static_cast<int>(i))->SetFillAmount(fills[i]);
    }
    void FillAll() { SetFills(std::vector<float>(meter->images.size(), 1.0f)); }
    /// A point collected, as the bus delivers it.
    static void CollectPoint() { base::EventManager::DOAddOnePoint(nullptr); }
};
