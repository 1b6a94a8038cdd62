// Synthesises the built-in song and the effect sounds and encodes them to MP3.
// Every sound is computed from fixed numbers and a fixed noise seed, so runs give the same bytes.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {
constexpr int kRate = 48000;
constexpr double kPi = std::numbers::pi;

// Stereo buffer of float samples, one vector per channel.
struct Stereo {
    // Both channels have the same length from the constructor on; Add and the loops over the
    // buffer test only left.size() and rely on it.
    std::vector<float> left, right;
    explicit Stereo(double seconds)
        : left(static_cast<std::size_t>(seconds * kRate)), right(static_cast<std::size_t>(seconds * kRate)) {}
    // Mixes into what is already there, so sounds may overlap; samples past the end are dropped,
    // which lets a note run over the buffer's edge. The louder side keeps the full value and only
    // the other is cut: pan 0.3 gives right 1.3 / 1.3 = 1 and left 0.7 / 1.3 = 0.54.
    void Add(std::size_t i, float v, float pan = 0.0f) {
        if (i >= left.size()) return;
        left[i] += v * (1.0f - pan) * 0.5f * 2.0f / (1.0f + std::abs(pan));
        right[i] += v * (1.0f + pan) * 0.5f * 2.0f / (1.0f + std::abs(pan));
    }
};

// A small fixed-seed noise source.
struct Noise {
    // Must never be zero, because the shifts and xors in Next would then return zero for ever.
    std::uint32_t state = 0x2545F491u;
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Note 69 is 440 Hz and 12 steps double the pitch, so 45 gives 110 Hz.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

void Kick(Stereo& s, double at, float gain) {
    std::size_t start = static_cast<std::size_t>(at * kRate);
    double phase = 0.0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.35 * kRate); ++i) {
        double t = static_cast<double>(i) / kRate;
        double hz = 45.0 + 110.0 * std::exp(-t * 30.0);
        // The pitch falls from 155 Hz towards 45 Hz, so phase is summed sample by sample; sin(2 *
        // pi * hz * t) would bend the pitch wrongly while hz changes.
        phase += 2.0 * kPi * hz / kRate;
        s.Add(start + i, gain * static_cast<float>(std::sin(phase) * std::exp(-t * 9.0)));
    }
}

// Takes the noise by reference: each hit draws fresh values, and adding, removing or reordering
// hits changes the noise in all later ones.
void Snare(Stereo& s, Noise& noise, double at, float gain) {
    std::size_t start = static_cast<std::size_t>(at * kRate);
    float low = 0.0f;
    for (std::size_t i = 0; i < static_cast<std::size_t>(0.22 * kRate); ++i) {
        double t = static_cast<double>(i) / kRate;
        float n = noise.Next();
        // A gentle low cut leaves the snare's rattle in the middle of the spectrum.
        low += 0.2f * (n - low);
        float body = static_cast<float>(std::sin(2.0 * kPi * 190.0 * t) * std::exp(-t * 25.0));
        s.Add(start + i, gain * ((n - low) * static_cast<float>(std::exp(-t * 16.0)) + 0.5f * body), -0.1f);
    }
}

void Hat(Stereo& s, Noise& noise, double at, float gain, double length) {
    std::size_t start = static_cast<std::size_t>(at * kRate);
    float prev = 0.0f;
    for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate); ++i) {
        double t = static_cast<double>(i) / kRate;
        float n = noise.Next();
        // First difference of noise: a bright, high-heavy hiss.
        float hi = n - prev;
        prev = n;
        s.Add(start + i, gain * hi * static_cast<float>(std::exp(-t * 40.0)), 0.3f);
    }
}

void Bass(Stereo& s, double at, double length, int midi, float gain) {
    std::size_t start = static_cast<std::size_t>(at * kRate);
    double hz = NoteHz(midi);
    float smooth = 0.0f;
    for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate); ++i) {
        double t = static_cast<double>(i) / kRate;
        double saw = 2.0 * std::fmod(hz * t, 1.0) - 1.0;
        // One-pole low-pass: each sample moves 8% of the way to the sawtooth, which dulls its
        // buzz.
        smooth += 0.08f * (static_cast<float>(saw) - smooth);
        double env = std::min(1.0, t * 200.0) * std::exp(-t * 3.0);
        s.Add(start + i, gain * smooth * static_cast<float>(env));
    }
}

void Lead(Stereo& s, double at, double length, int midi, float gain) {
    std::size_t start = static_cast<std::size_t>(at * kRate);
    double hz = NoteHz(midi);
    for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate); ++i) {
        double t = static_cast<double>(i) / kRate;
        double vib = 1.0 + 0.004 * std::sin(2.0 * kPi * 5.0 * t);
        // asin of a sine is a triangle wave within plus or minus pi / 2; the factor 2 / pi brings
        // it to -1..1.
        double tri = 2.0 / kPi * std::asin(std::sin(2.0 * kPi * hz * vib * t));
        double square = std::sin(2.0 * kPi * hz * vib * t) > 0 ? 0.3 : -0.3;
        // Rises over the first 12.5 ms, decays, then drops to zero over the last 1/60 s so that
        // the note ends without a click.
        double env = std::min(1.0, t * 80.0) * std::exp(-t * 2.5) * std::min(1.0, (length - t) * 60.0);
        s.Add(start + i, gain * static_cast<float>((tri + square) * env), 0.2f);
    }
}

Stereo Song() {
    const double bpm = 124.0;
    const double beat = 60.0 / bpm;
    const int bars = 62;
    // 62 bars of 4 beats at 124 bpm last 120 s; the extra second leaves room for sounds that ring
    // past the last beat.
    Stereo s(bars * 4 * beat + 1.0);
    Noise noise;
    // A minor progression, one chord root per bar.
    const int roots[4] = {45, 41, 48, 43};
    // Two bars of eight half-beat notes: even bars play the first eight, odd bars the last eight.
    const int melody[16] = {69, 72, 76, 74, 72, 69, 67, 69, 72, 74, 76, 79, 76, 74, 72, 71};
    for (int bar = 0; bar < bars; ++bar) {
        int root = roots[bar % 4];
        bool intro = bar < 4;
        bool breakdown = bar >= 30 && bar < 34;
        for (int b = 0; b < 4; ++b) {
            double t = (bar * 4 + b) * beat;
            if (!breakdown) Kick(s, t, 0.9f);
            if (!intro && (b == 1 || b == 3)) Snare(s, noise, t, 0.45f);
            // The second hat of each beat falls halfway through it and is louder and longer than
            // the first.
            for (int h = 0; h < 2; ++h) Hat(s, noise, t + h * beat / 2, h ? 0.22f : 0.12f, h ? 0.09 : 0.04);
            if (!intro) Bass(s, t + beat / 2, beat / 2, root, 0.35f);
        }
        if (bar >= 8 && !breakdown) {
            for (int n = 0; n < 8; ++n) {
                int note = melody[(bar % 2) * 8 + n] + (bar % 8 >= 4 ? 0 : -12 + 12);
                Lead(s, (bar * 4 + n * 0.5) * beat, beat * 0.45, note, 0.18f);
            }
        }
    }
    // Fade the last two bars out.
    std::size_t fade = static_cast<std::size_t>(8 * beat * kRate);
    // The fade is 8 beats, about 3.87 s, counted back from the end of the buffer with its extra
    // second, so it starts near 117.13 s.
    std::size_t end = s.left.size();
    for (std::size_t i = end - fade; i < end; ++i) {
        float g = static_cast<float>(end - i) / static_cast<float>(fade);
        s.left[i] *= g;
        s.right[i] *= g;
    }
    return s;
}

Stereo Chirp(double seconds, double fromHz, double toHz, double decay, float gain) {
    Stereo s(seconds);
    double phase = 0.0;
    for (std::size_t i = 0; i < s.left.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Moves by equal ratios in equal times, so both frequencies must be above zero: 420 to 900
        // Hz passes about 615 Hz halfway, not 660.
        double hz = fromHz * std::pow(toHz / fromHz, t / seconds);
        phase += 2.0 * kPi * hz / kRate;
        double env = std::min(1.0, t * 400.0) * std::exp(-t * decay) * std::min(1.0, (seconds - t) * 200.0);
        s.Add(i, gain * static_cast<float>(std::sin(phase) * env));
    }
    return s;
}

Stereo Coin() {
    Stereo s(0.3);
    for (std::size_t i = 0; i < s.left.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // About 988 Hz for the first 60 ms, then about 1319 Hz.
        double hz = t < 0.06 ? NoteHz(83) : NoteHz(88);
        double env = std::min(1.0, t * 500.0) * std::exp(-t * 12.0) * std::min(1.0, (0.3 - t) * 200.0);
        s.Add(i, 0.5f * static_cast<float>(std::sin(2.0 * kPi * hz * t) * env));
    }
    return s;
}

void Normalise(Stereo& s, float peak) {
    // The tiny floor keeps the division below finite for a silent buffer. One gain serves both
    // channels, which preserves the stereo balance.
    float most = 1e-9f;
    for (std::size_t i = 0; i < s.left.size(); ++i) most = std::max({most, std::abs(s.left[i]), std::abs(s.right[i])});
    float g = peak / most;
    for (std::size_t i = 0; i < s.left.size(); ++i) {
        s.left[i] *= g;
        s.right[i] *= g;
    }
}

bool Encode(const Stereo& s, int kbps, const std::string& path) {
    lame_global_flags* gf = lame_init();
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_num_channels(gf, 2);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 2);
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) return false;
    const int n = static_cast<int>(s.left.size());
    // Room for LAME's worst case for n samples per channel, plus spare space for what the flush
    // adds.
    std::vector<unsigned char> mp3(static_cast<std::size_t>(1.25 * n + 7200 + 16384));
    int bytes = lame_encode_buffer_ieee_float(gf, s.left.data(), s.right.data(), n, mp3.data(), static_cast<int>(mp3.size()));
    if (bytes < 0) return false;
    // LAME holds back samples until it has whole frames; the flush writes the rest directly after
    // the bytes already produced.
    int tail = lame_encode_flush(gf, mp3.data() + bytes, static_cast<int>(mp3.size()) - bytes);
    lame_close(gf);
    if (tail < 0) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(mp3.data(), 1, static_cast<std::size_t>(bytes + tail), f) == static_cast<std::size_t>(bytes + tail);
    // fclose comes first so the file is closed even after a short write, and an error while
    // flushing to disk also counts as failure.
    return std::fclose(f) == 0 && ok;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_audio OUTPUT_FOLDER\n");
        return 2;
    }
    std::string out = argv[1];
    Stereo song = Song();
    // Only the song has many layers that add up, so its peak is scaled to 0.89 before encoding;
    // each effect is a single voice already bounded by its gain.
    Normalise(song, 0.89f);
    Stereo jump = Chirp(0.12, 420.0, 900.0, 18.0, 0.6f);
    Stereo fail = Chirp(0.8, 440.0, 90.0, 3.0, 0.7f);
    Stereo coin = Coin();
    // Stops at the first failure, leaving files written before it in place. The output folder must
    // already exist, since fopen does not create it.
    bool ok = Encode(song, 128, out + "/Kelpwater - Duskline.mp3") && Encode(jump, 96, out + "/jump.mp3") &&
              Encode(fail, 96, out + "/fail.mp3") && Encode(coin, 96, out + "/coin.mp3");
    if (!ok) {
        std::fprintf(stderr, "gen_audio: encoding failed\n");
        return 1;
    }
    return 0;
}
