#include "audio/BeatDetector.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "base/Utils.h"
#include "engine/Trace.h"
#include "engine/audio/AudioSource.h"

void BeatDetector::Setup(float rate, float now) {
    sp0.assign(1024, 0.0f);
    sp1.assign(1024, 0.0f);
    f0.assign(1024, 0.0f);
    f1.assign(1024, 0.0f);
    tauxDEchantillonnage = rate;
    jte = 43;
    dza = 1024;
    nh = 0;
    ch = 0;
    setUptufuency();
    regG.fill(now);
    tracker.Setup(rate);
    haveLastRead_ = false;
}

void BeatDetector::setUptufuency() {
    jte = 43;
    dza = 1024;
    nh = 0;
    ch = 0;
    ctr = 1;
    float f = tauxDEchantillonnage * 0.5f * 0.5f;
    sfg = 3;
    while (f > 60.0f) {
        f *= 0.5f;
        sfg += 3;
        ctr += 1;
    }
    // Below 8000 Hz the mid rule would need no onsets at all: keep the layout of 8000 Hz.
    if (sfg < 21) {
        sfg = 21;
        ctr = 7;
    }
    moyenO = 3;
    for (int b = 0; b < sfg; ++b)
        for (int k = 0; k < jte; ++k) {
            fh[b][k] = 0.0f;
            mdh[b][k] = 0.0f;
        }
}

void BeatDetector::DoAudioStuff(const engine::AudioSource* source) {
    if (!source) {
        std::fill(sp0.begin(), sp0.end(), 0.0f);
        std::fill(sp1.begin(), sp1.end(), 0.0f);
        return;
    }
    source->GetSpectrumDataAt(sp0, 0, WindowEnd(2 * sp0.size()));
    source->GetSpectrumDataAt(sp1, 1, WindowEnd(2 * sp1.size()));
    source->GetOutputDataAt(f0, 0, WindowEnd(f0.size()));
    source->GetOutputDataAt(f1, 1, WindowEnd(f1.size()));
}

std::int64_t BeatDetector::OffsetFrames() const {
    const float offset = std::isfinite(beatOffsetSeconds)
                             ? std::clamp(beatOffsetSeconds, -kMaxOffsetSeconds, kMaxOffsetSeconds)
                             : 0.0f;
    return std::lround(offset * tauxDEchantillonnage);
}

std::int64_t BeatDetector::WindowEnd(std::size_t size) const {
    return static_cast<std::int64_t>(size / 2) - OffsetFrames();
}

float BeatDetector::gerg(float ltuf, float hituf, const float* hyre) const {
    int lo = Utils::Gre(tauxDEchantillonnage, dza, ltuf);
    int hi = Utils::Gre(tauxDEchantillonnage, dza, hituf);
    float sum = 0.0f;
    for (int i = lo; i <= hi; ++i) sum += hyre[i];
    return sum / static_cast<float>(hi - lo + 1);
}

void BeatDetector::Agregate() {
    const float r = tauxDEchantillonnage;
    for (int i = 0; i < ctr; ++i) {
        float low = i == 0 ? 0.0f : (r * 0.5f) / std::pow(2.0f, static_cast<float>(ctr - i));
        float high = (r * 0.5f) / std::pow(2.0f, static_cast<float>(ctr - i - 1));
        float step = (high - low) / static_cast<float>(moyenO);
        float f = low;
        for (int j = 0; j < moyenO; ++j) {
            int b = i * moyenO + j;
            if (b >= kBands) return;
            float a = gerg(f, f + step, sp0.data());
            float c = gerg(f, f + step, sp1.data());
            moy[b] = a > c ? a : c;
            f += step;
        }
    }
}

void BeatDetector::Organise() {
    sommeur += 1;
    for (int b = 0; b < sfg; ++b) {
        if (kg == 2) {
            jyiu[b] = jyiv[b] = moy[b];
        } else {
            jyiu[b] += moy[b];
            if (moy[b] > jyiv[b]) jyiv[b] = moy[b];
        }
    }
}

void BeatDetector::Finalise(float now) {
    for (int i = 1; i < sfg; ++i) {
        float x = moy[i];
        float e = 0.0f;
        float v = 0.0f;
        if (nh >= 1) {
            for (int k = 0; k < nh; ++k) e += fh[i][k];
            e /= static_cast<float>(nh);
            for (int k = 0; k < nh; ++k) v += (fh[i][k] - e) * (fh[i][k] - e);
            v /= static_cast<float>(nh);
        }
        float excess = std::max(x - (1.5142857f - 0.0025714f * v) * e, 0.0f);
        float m = i <= 6 ? 2.0f : (i <= 19 ? 3.0f : 4.0f);
        float floor = i <= 6 ? 0.003f : 0.001f;
        if (now - regG[i] < 0.05f) {
            ees[i] = false;
        } else if (x > floor && x > m * e) {
            ees[i] = true;
            regG[i] = now;
        } else {
            ees[i] = false;
        }
        if (nh < jte) nh += 1;
        fh[i][ch] = x;
        mdh[i][ch] = excess;
        ch = (ch + 1) % jte;
    }
}

int BeatDetector::Result() const {
    return Utils::BASS(sfg, ees.data()) | Utils::MID(sfg, ees.data()) | Utils::HIGH(sfg, ees.data());
}

int BeatDetector::Pass(const engine::AudioSource* source, float now) {
    DoAudioStuff(source);
    Agregate();
    Organise();
    Finalise(now);
    return Result();
}

void BeatDetector::Report(TempoType kind, const std::function<void(TempoType)>& onBeat) const {
    if (engine::Trace::Enabled())
        engine::Trace::Record("beat", TempoName(kind), nlohmann::json::array({static_cast<int>(kind)}));
    if (onBeat) onBeat(kind);
}

int BeatDetector::RunFrame(const engine::AudioSource* source, float now, const std::function<void(TempoType)>& onBeat) {
    if (mode == settings::BeatSync::Tight) {
        RunTight(source, onBeat);
        return 1;
    }
    int passes = 0;
    while (true) {
        int r = Pass(source, now);
        ++passes;
        if (r != 1 && r != 2 && r != 4) return passes;
        Report(static_cast<TempoType>(r), onBeat);
    }
}

void BeatDetector::RunTight(const engine::AudioSource* source, const std::function<void(TempoType)>& onBeat) {
    if (!source) {
        tracker.Reset();
        haveLastRead_ = false;
        return;
    }
    const std::int64_t read = source->heardFrame() - OffsetFrames();
    // An onset is reported in the frame whose heard sample is nearest to it.
    const std::int64_t halfFrame = haveLastRead_ ? std::clamp<std::int64_t>((read - lastRead_) / 2, 0, 2048) : 0;
    lastRead_ = read;
    haveLastRead_ = true;
    const int flags = tracker.Advance(*source, read, halfFrame);
    for (int k = 0; k < 3; ++k)
        if (flags & (1 << k)) Report(static_cast<TempoType>(1 << k), onBeat);
}
