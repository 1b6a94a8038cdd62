#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "audio/TempoType.h"

namespace engine {
class AudioSource;
}

/// The analysis half of the background animator: band energies of the music's spectrum, an
/// onset decision per band against its recent history, and the pass's beat kinds.
///
/// Kept apart from the component so that a run and the offline analyser share one loop.
class BeatDetector {
public:
    static constexpr int kBands = 50;
    static constexpr int kCells = 500;

    /// Set-up at creation: sizes, the band layout for the output rate, and every band's last
    /// onset at `now` so that none fires during the first 0.05 s.
    void Setup(float rate, float now);
    /// The band layout for the output rate, and a cleared history.
    void setUptufuency();
    /// Samples the spectra and waveforms of both channels of the source (zeros without one).
    void DoAudioStuff(const engine::AudioSource* source);
    /// Band energies of the current spectra into moy: the louder channel of each band.
    void Agregate();
    /// Mean magnitude of hyre between the bins of two frequencies.
    float gerg(float ltuf, float hituf, const float* hyre) const;
    /// Running statistics of the band energies.
    void Organise();
    /// Onset decision of bands 1 .. sfg − 1 at game clock `now`, and the history update.
    void Finalise(float now);
    /// The TempoType flags of the latest pass.
    int Result() const;
    /// One full pass over the source at game clock `now`; returns its flags.
    int Pass(const engine::AudioSource* source, float now);
    /// The passes of one frame: passes repeat while each gives exactly one kind, which is
    /// reported (and traced as a "beat" record) before the next pass; returns the passes run.
    int RunFrame(const engine::AudioSource* source, float now, const std::function<void(TempoType)>& onBeat);

    int nh = 0;
    int ch = 0;
    std::array<float, kCells> eh{};
    std::array<float, kCells> mh{};
    int sommeur = 0;
    std::array<float, kBands> jyiu{};
    std::array<float, kBands> jyiv{};
    int ctr = 0;
    int sfg = 0;
    float tauxDEchantillonnage = 48000.0f;
    int moyenO = 3;
    std::vector<float> sp0, sp1, f0, f1;
    std::array<std::array<float, kCells>, kBands> fh{};
    std::array<std::array<float, kCells>, kBands> mdh{};
    std::array<float, kBands> moy{};
    std::array<bool, kBands> ees{};
    int jte = 43;
    int dza = 1024;
    int kg = 0;
    std::array<float, kBands> regG{};
};
