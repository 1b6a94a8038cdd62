#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

namespace audio {

/// A debug view of a source's live spectrum: a row of bars whose heights and colours follow the
/// first 254 magnitudes, and a log line each frame with the magnitude at index freq.
///
/// Set the fields before the object first becomes active. The bars are copies of enem placed
/// under this object at (i, 0, 0), so the object's pose and scale place the row.
class Spectrum : public engine::Component {
public:
    /// Number of bars, one per spectrum value from index 0.
    static constexpr int kBars = 254;

    /// The source to display.
    engine::Handle<engine::AudioSource> asource;
    /// Output channel to sample.
    int channel = 0;
    /// The last spectrum read.
    std::vector<float> spectrum;
    /// The last waveform samples read.
    std::vector<float> volume;
    /// Values per read: a power of two from 256 to 1024.
    int numSamples = 1024;
    /// Template of one bar; its renderer's material takes each bar's colour.
    engine::Handle<engine::GameObject> enem;
    /// Not used by the view.
    engine::Handle<engine::Transform> ball;
    /// The bars, "sp1" to "sp254".
    std::vector<engine::GameObject*> list;
    /// Index of the spectrum value logged every frame.
    int freq = 0;

    void Awake() override;
    void Update() override;
};

}  // namespace audio
