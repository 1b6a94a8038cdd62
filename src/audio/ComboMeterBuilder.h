#pragma once

namespace engine {
class GameObject;
}

namespace audio {

class SlowMotionLogic;

/// Images of the combo meter the run scene shows.
inline constexpr int kComboMeterImages = 10;

/// Fills an object with the combo meter: one child per combo step, each carrying one UI image,
/// then the SlowMotionLogic that sets their sizes, colours and fills up and drives them.
SlowMotionLogic* BuildComboMeter(engine::GameObject& meter, int imageCount = kComboMeterImages);

}  // namespace audio
