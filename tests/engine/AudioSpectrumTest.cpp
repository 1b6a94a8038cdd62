#include <gtest/gtest.h>

#include <algorithm>
#include <complex>

#include "AudioFixture.h"
#include "engine/audio/RealFft.h"
#include "engine/audio/SpectrumReader.h"

using namespace engine;

TEST(RealFft, MatchesTheDirectTransform) {
    const std::size_t n = 64;
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i) x[i] = std::sin(0.37f * i) + 0.25f * std::cos(1.9f * i) + (i % 5 == 0 ? 1.0f : 0.0f);
    RealFft fft(n);
    std::vector<std::complex<float>> got(n / 2);
    fft.Transform(x.data(), got.data());
    for (std::size_t k = 0; k < n / 2; ++k) {
        std::complex<double> want = 0.0;
        for (std::size_t i = 0; i < n; ++i) want += static_cast<double>(x[i]) * std::polar(1.0, -2.0 * std::numbers::pi * k * i / n);
        EXPECT_NEAR(got[k].real(), want.real(), 1e-3) << k;
        EXPECT_NEAR(got[k].imag(), want.imag(), 1e-3) << k;
    }
}

TEST_F(AudioTest, FullScaleSineCentredOnABinReadsAboutHalfThere) {
    // Bin k of 1024 stands for k × 24000 / 1024 Hz; 100 bins up is 2343.75 Hz.
    struct Case {
        std::size_t bins;
        std::size_t bin;
        float amplitude;
    };
    for (Case c : {Case{1024, 100, 1.0f}, Case{1024, 7, 0.5f}, Case{256, 40, 1.0f}}) {
        AudioSource* s = MakeSource();
        double hz = c.bin * 24000.0 / c.bins;
        s->SetClip(Sine(hz, 48000, c.amplitude));
        s->Play();
        Step(4);
        std::vector<float> spectrum(c.bins);
        s->GetSpectrumData(spectrum, 0);
        auto peak = std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin();
        EXPECT_EQ(static_cast<std::size_t>(peak), c.bin);
        EXPECT_NEAR(spectrum[c.bin], 0.5f * c.amplitude, 0.01f * c.amplitude);
        // The window keeps the leak small a few bins away.
        EXPECT_LT(spectrum[c.bin + 5], 1e-3f);
        Destroy(s->gameObject());
        Step(1);
    }
}

TEST_F(AudioTest, SpectrumFollowsVolumeAndRejectsBadSizes) {
    AudioSource* s = MakeSource();
    s->SetClip(Sine(100 * 24000.0 / 1024, 48000));
    s->volume = 0.25f;
    s->Play();
    Step(4);
    std::vector<float> spectrum(1024);
    s->GetSpectrumData(spectrum, 1);
    EXPECT_NEAR(spectrum[100], 0.125f, 0.003f);
    std::vector<float> odd(1000, 7.0f);
    s->GetSpectrumData(odd, 0);
    EXPECT_TRUE(std::all_of(odd.begin(), odd.end(), [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(Logged(LogLevel::Warning, "power of two"));
}

TEST_F(AudioTest, SilentSourceHasAZeroSpectrum) {
    AudioSource* s = MakeSource();
    Step(3);
    std::vector<float> spectrum(1024, 1.0f);
    s->GetSpectrumData(spectrum, 0);
    EXPECT_TRUE(std::all_of(spectrum.begin(), spectrum.end(), [](float v) { return v == 0.0f; }));
}
