/*
 * Shows an audio source's spectrum as a row of bars. Awake checks the read size, sizes both
 * buffers and clones the template into list; Update then refills the buffers each frame and
 * rescales and recolours the bars. An empty spectrum buffer means Awake refused the settings, and
 * Update does nothing.
 */
#include "audio/Spectrum.h"

#include <charconv>
#include <glm/glm.hpp>
#include <span>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RealFft.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace audio {

namespace {
// Shortest decimal text that reads back as the same float.
std::string FloatText(float value) {
    char buffer[32];
    // to_chars writes no terminating null, so the string is built from the range up to end.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}
}  // namespace

void Spectrum::Awake() {
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    auto n = static_cast<std::size_t>(numSamples < 0 ? 0 : numSamples);
    // Fewer values than bars, or a read size the source refuses, would leave bars without data.
    if (n < static_cast<std::size_t>(kBars) || !engine::IsPowerOfTwo(n) || n > engine::AudioSource::kMaxRead / 2) {
        engine::Log::Error("Spectrum: numSamples " + std::to_string(numSamples) +
                           " is not a power of two from 256 to 1024; no bars are shown");
        SetEnabled(false);
        return;
    }
    volume.assign(n, 0.0f);
    spectrum.assign(n, 0.0f);
    // The buffers are already sized here, so without a template Update still reads the source and
    // logs freq.
    if (!enem) {
        engine::Log::Error("Spectrum: no bar template; no bars are shown");
        return;
    }
    for (int i = 1; i <= kBars; ++i) {
        engine::GameObject* bar = engine::GameObject::Instantiate(*enem, transform());
        bar->SetName("sp" + std::to_string(i));
        // Names and positions count from 1 but list from 0: "sp1" at x = 1 shows spectrum[0].
        bar->transform()->SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
        bar->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        list.push_back(bar);
    }
}

void Spectrum::Update() {
    if (!asource || spectrum.empty()) return;
    asource->GetOutputData(std::span<float>(volume), channel);
    asource->GetSpectrumData(std::span<float>(spectrum), channel);
    for (std::size_t k = 0; k < list.size(); ++k) {
        float s = spectrum[k];
        // A magnitude of 0.05 gives height 10, red 5 and green and blue 1; louder values shift the
        // colour towards red.
        list[k]->transform()->SetLocalScale({1.0f, s * 200.0f, 1.0f});
        if (auto* renderer = list[k]->GetComponent<engine::MeshRenderer>())
            if (engine::Material* material = renderer->material())
                material->SetColor(glm::vec4(s * 100.0f, 1.0f / (s * 20.0f), 1.0f / (s * 20.0f), 1.0f));
    }
    // A freq outside the buffer, such as -1, turns the log line off.
    if (freq >= 0 && static_cast<std::size_t>(freq) < spectrum.size())
        engine::Log::Info("freq " + std::to_string(freq) + " = " + FloatText(spectrum[static_cast<std::size_t>(freq)]));
}

}  // namespace audio
