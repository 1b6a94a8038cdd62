/*
 * Checks the spectrum path at two levels: the bare FFT against a directly summed transform, and
 * what an AudioSource reports after its output has been mixed. The tests with sound share one
 * order: set a clip and play it, step the world so the recording device pulls 800 frames a step,
 * then read the bins. Their expected heights follow one rule: a sine centred on a bin reads half
 * its amplitude there, times the source's volume.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>

#include "AudioFixture.h"
#include "engine/audio/RealFft.h"
#include "engine/audio/SpectrumReader.h"

using namespace engine;

// Every stage layout: the smallest sizes (no vector stages), a few with one to three of them,
// and the spectrum's own size; the split step's four-at-a-time path and its single-bin tail.
TEST(RealFft, TransformAndMagnitudesMatchTheDirectTransform) {
    for (std::size_t n : {4u, 8u, 16u, 32u, 64u, 128u, 2048u}) {
        std::vector<float> x(n), window(n);
        for (std::size_t i = 0; i < n; ++i) {
            x[i] = 0.5f * std::sin(0.37f * i) + 0.25f * std::cos(1.9f * i) + (i % 5 == 0 ? 0.2f : 0.0f);
            window[i] = 0.5f + 0.4f * std::cos(0.01f * i);
        }
        RealFft fft(n);
        // Bins 0 to n/2 - 1 only: the Nyquist bin has no slot, and bin 0 must come out with a zero
        // imaginary part.
        std::vector<std::complex<float>> got(n / 2);
        std::vector<float> magnitudes(n / 2);
        fft.Transform(x.data(), got.data());
        fft.Magnitudes(x.data(), window.data(), 0.5f, magnitudes.data());
        // Each bin is a sum of n terms, so the allowed error grows with n: 4e-5 for 4 samples,
        // about 0.02 for 2048.
        const double tolerance = 1e-5 * static_cast<double>(n);
        for (std::size_t k = 0; k < n / 2; ++k) {
            std::complex<double> plain = 0.0, windowed = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                std::complex<double> turn = std::polar(1.0, -2.0 * std::numbers::pi * k * i / n);
                plain += static_cast<double>(x[i]) * turn;
                windowed += static_cast<double>(x[i]) * static_cast<double>(window[i]) * turn;
            }
            EXPECT_NEAR(got[k].real(), plain.real(), tolerance) << n << " bin " << k;
            EXPECT_NEAR(got[k].imag(), plain.imag(), tolerance) << n << " bin " << k;
            EXPECT_NEAR(magnitudes[k], 0.5 * std::abs(windowed), tolerance) << n << " bin " << k;
        }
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
        // Four steps mix 4 × 800 = 3200 frames, enough to fill the 2048 samples that 1024 bins are
        // made from.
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
    // Half the sine's amplitude of 1, times the volume of 0.25.
    EXPECT_NEAR(spectrum[100], 0.125f, 0.003f);
    // 1000 is no power of two; the 7s show that a refused read still overwrites the caller's
    // buffer with zeros.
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
