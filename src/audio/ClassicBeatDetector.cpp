/*
 * Runs an analysis pass as a chain of stages that hand their results on through members: Pass
 * fills the two spectra, ComputeBandEnergies reduces them to bandEnergy, DetectOnsets compares
 * that with each band's history and writes fired, and BeatFlags applies the rules to fired. Each
 * stage reads what the one before it left, so their order is fixed. Setup has to run first,
 * because it sizes the spectra and sets how many bands the stages visit.
 */
#include "audio/ClassicBeatDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"

namespace audio {

const std::array<ClassicBeatDetector::BeatRule, 3> ClassicBeatDetector::kRules{{
    {1, [](int) { return 1; }, [](int bands) { return std::min(bands, 6); }, [](int, int) { return 2; }},
    {2, [](int bands) { return std::min(bands, 8); }, [](int bands) { return bands - 5; },
     [](int first, int last) { return (last - first) / 3; }},
    {4, [](int bands) { return std::max(bands - 6, 0); }, [](int bands) { return bands - 1; },
     [](int, int) { return 1; }},
}};

void ClassicBeatDetector::Setup(float rate, float now) {
    spectrumLeft.assign(kSpectrumSize, 0.0f);
    spectrumRight.assign(kSpectrumSize, 0.0f);
    _rate = rate;
    filledCells = 0;
    historyCursor = 0;
    _octaveCount = 1;
    _bandCount = kBandsPerOctave;
    // At 48000 Hz the halving runs from 12000 down to 93.75, eight steps, which with the starting
    // octave makes 9 octaves and 27 bands.
    for (float top = rate * 0.5f * 0.5f; top > kLowestOctaveHz; top *= 0.5f) {
        _bandCount += kBandsPerOctave;
        _octaveCount += 1;
    }
    // Both counts are raised together: energies are computed by octave but onsets are judged by
    // band, so bands must stay three times octaves.
    if (_bandCount < kMinBands) {
        _bandCount = kMinBands;
        _octaveCount = kMinOctaves;
    }
    for (auto& row : _energyHistory) row.fill(0.0f);
    _lastOnset.fill(now);
}

int ClassicBeatDetector::Pass(const engine::AudioSource* source, float now, std::int64_t windowEndShift) {
    if (source) {
        source->GetSpectrumDataAt(spectrumLeft, 0, windowEndShift);
        source->GetSpectrumDataAt(spectrumRight, 1, windowEndShift);
    } else {
        // Without a source the pass still runs, on silence: zero energy exceeds no floor, so
        // nothing fires, while zeros enter the history.
        std::fill(spectrumLeft.begin(), spectrumLeft.end(), 0.0f);
        std::fill(spectrumRight.begin(), spectrumRight.end(), 0.0f);
    }
    ComputeBandEnergies();
    DetectOnsets(now);
    return BeatFlags();
}

int ClassicBeatDetector::BinOfFrequency(float rate, int size, float hz) {
    const float halfBin = (rate / static_cast<float>(size)) * 0.5f;
    // The two limits keep the result within 0 to size / 2 - 1. With 1024 bins at 48000 Hz, 1000 Hz
    // falls at 21.33 and gives bin 21, and anything under 23.4 Hz gives bin 0.
    if (hz < halfBin) return 0;
    if (hz > rate * 0.5f - halfBin) return size / 2 - 1;
    return static_cast<int>((hz / rate) * static_cast<float>(size));
}

bool ClassicBeatDetector::AtLeastFired(const bool* flags, int first, int last, int needed) {
    int count = 0;
    for (int band = first; band <= last; ++band)
        if (flags[band]) ++count;
    return count >= needed;
}

float ClassicBeatDetector::MeanMagnitude(float fromHz, float toHz, const std::vector<float>& spectrum) const {
    const int first = BinOfFrequency(_rate, kSpectrumSize, fromHz);
    const int last = BinOfFrequency(_rate, kSpectrumSize, toHz);
    float sum = 0.0f;
    for (int bin = first; bin <= last; ++bin) sum += spectrum[static_cast<std::size_t>(bin)];
    // Both end bins are included, so a band narrower than a bin still averages one value, and
    // neighbouring bands may share their edge bin.
    return sum / static_cast<float>(last - first + 1);
}

void ClassicBeatDetector::ComputeBandEnergies() {
    const float nyquist = _rate * 0.5f;
    for (int octave = 0; octave < _octaveCount; ++octave) {
        // The lowest octave reaches down to 0 instead of half its top. At 48000 Hz it spans 0 to
        // 93.75 Hz, in bands of 31.25 Hz.
        const float low = octave == 0 ? 0.0f : nyquist / std::pow(2.0f, static_cast<float>(_octaveCount - octave));
        const float high = nyquist / std::pow(2.0f, static_cast<float>(_octaveCount - octave - 1));
        const float width = (high - low) / static_cast<float>(kBandsPerOctave);
        float from = low;
        for (int j = 0; j < kBandsPerOctave; ++j) {
            const int band = octave * kBandsPerOctave + j;
            if (band >= kMaxBands) return;
            const float left = MeanMagnitude(from, from + width, spectrumLeft);
            const float right = MeanMagnitude(from, from + width, spectrumRight);
            bandEnergy[static_cast<std::size_t>(band)] = left > right ? left : right;
            from += width;
        }
    }
}

const ClassicBeatDetector::OnsetThreshold& ClassicBeatDetector::ThresholdOf(int band) {
    // The first matching row wins, so the rows must stay in rising order of lastBand: band 6 takes
    // the first, band 7 the second, band 20 the third.
    for (const OnsetThreshold& threshold : kOnsetThresholds)
        if (band <= threshold.lastBand) return threshold;
    return kOnsetThresholds.back();
}

void ClassicBeatDetector::DetectOnsets(float now) {
    for (int band = 1; band < _bandCount; ++band) {
        const auto b = static_cast<std::size_t>(band);
        const float energy = bandEnergy[b];
        float historyMean = 0.0f;
        // The very first band judged after Setup has no history; its mean stays 0 and the floor
        // alone decides.
        if (filledCells >= 1) {
            for (int k = 0; k < filledCells; ++k) historyMean += _energyHistory[b][static_cast<std::size_t>(k)];
            historyMean /= static_cast<float>(filledCells);
        }
        // In band 3 a mean of 0.002 asks for more than 0.004, but a mean of 0.001 asks for only
        // 0.002, so there the floor of 0.003 decides.
        const OnsetThreshold& threshold = ThresholdOf(band);
        if (now - _lastOnset[b] < kDeadTimeSeconds) {
            fired[b] = false;
        } else if (energy > threshold.floor && energy > threshold.timesHistoryMean * historyMean) {
            fired[b] = true;
            _lastOnset[b] = now;
        } else {
            fired[b] = false;
        }
        if (filledCells < kHistoryCells) filledCells += 1;
        // Stored after the comparison, so a band is never measured against its current energy, and
        // stored during dead time too. With 27 bands, band 1 writes cells 0, 26 and then 9 in its
        // first three passes.
        _energyHistory[b][static_cast<std::size_t>(historyCursor)] = energy;
        historyCursor = (historyCursor + 1) % kHistoryCells;
    }
}

int ClassicBeatDetector::RuleFlags(int bands, const bool* onsets) {
    int flags = 0;
    // The rules are tested independently, so one onset can serve two: with 27 bands, bands 21 and
    // 22 count for both mid and high.
    for (const BeatRule& rule : kRules) {
        const int first = rule.firstBand(bands);
        const int last = rule.lastBand(bands);
        if (AtLeastFired(onsets, first, last, rule.needed(first, last))) flags |= rule.flag;
    }
    return flags;
}

int ClassicBeatDetector::BeatFlags() const {
    return RuleFlags(_bandCount, fired.data());
}

}  // namespace audio
