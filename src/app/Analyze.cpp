#include "app/Analyze.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "audio/BeatDetector.h"
#include "engine/Component.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/StreamCursor.h"

using namespace audio;

namespace app {
namespace {

// The detector's side of a run without its visuals: the same set-up at creation, the same loop
// started before the first frame, and each beat noted with the song position it was heard at.
class BeatRecorder : public engine::Component {
public:
    engine::AudioSource* source = nullptr;
    std::vector<AnalyzedBeat>* beats = nullptr;
    AnalyzeSettings settings;

    void Awake() override {
        _detector->Setup(static_cast<float>(engine::AudioMixer::Get().outputSampleRate()), engine::Time::time());
    }
    void Start() override {
        _detector->mode = settings.mode;
        _detector->beatOffsetSeconds = static_cast<float>(settings.offsetMs) / 1000.0f;
        StartCoroutine(Loop());
    }

private:
    engine::Routine Loop() {
        while (true) {
            _detector->RunFrame(source, engine::Time::time(), [this](TempoType kind) {
                if (beats && source)
                    beats->push_back({std::max(source->time() - settings.offsetMs / 1000.0, 0.0), kind});
            });
            co_await engine::NextFrame();
        }
    }

    std::unique_ptr<BeatDetector> _detector = std::make_unique<BeatDetector>();
};

constexpr double kFrame = 1.0 / 60.0;
}  // namespace

std::vector<AnalyzedBeat> AnalyzeClip(const engine::ClipPtr& clip, const AnalyzeSettings& settings) {
    std::vector<AnalyzedBeat> beats;
    engine::World& world = engine::World::Get();
    auto* music = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
    music->SetClip(clip);
    music->Play();
    auto* recorder = engine::GameObject::Create("Beats")->AddComponent<BeatRecorder>();
    recorder->source = music;
    recorder->beats = &beats;
    recorder->settings = settings;
    // The last pass reads the output mixed at the end of the frame in which the song ended.
    bool ended = false;
    while (!ended) {
        ended = !music->isPlaying();
        world.Frame(kFrame);
    }
    world.Clear();
    return beats;
}

int RunAnalyze(const std::string& path, const AnalyzeSettings& settings, const engine::Decoder& decoder, std::FILE* out,
               std::FILE* err) {
    // Only a regular file is decoded: a named pipe would wait for a writer, a device never end.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        std::fprintf(err, "kestrune: analyze: cannot open '%s': %s\n", path.c_str(),
                     errno == ENOENT ? "no such file" : std::strerror(errno));
        return 1;
    }
    if (!S_ISREG(info.st_mode)) {
        std::fprintf(err, "kestrune: analyze: '%s' is %s, not a regular file\n", path.c_str(),
                     engine::FileKindName(info.st_mode).c_str());
        return 1;
    }
    // Decoded as it plays, into a bounded buffer; every frame is waited for, so the beats do not
    // depend on the machine's speed.
    engine::StreamCursor::SetWaitForDecoding(true);
    engine::DecodeResult decoded = decoder.Stream(path, engine::AudioMixer::Get().outputSampleRate());
    if (!decoded.clip || decoded.clip->samples() == 0) {
        std::fprintf(err, "kestrune: analyze: cannot decode '%s': %s\n", path.c_str(),
                     decoded.error.empty() ? "no audio" : decoded.error.c_str());
        return 1;
    }
    // A damaged file is analysed as far as it decoded.
    if (!decoded.error.empty())
        std::fprintf(err, "kestrune: analyze: '%s' decoded only in part: %s\n", path.c_str(), decoded.error.c_str());

    nlohmann::json counts{{"bass", 0}, {"mid", 0}, {"high", 0}};
    for (const AnalyzedBeat& beat : AnalyzeClip(decoded.clip, settings)) {
        const char* name = TempoName(beat.type);
        counts[name] = counts[name].get<int>() + 1;
        nlohmann::json line{{"t", std::round(beat.seconds * 100.0) / 100.0}, {"type", name}};
        std::fprintf(out, "%s\n", line.dump().c_str());
    }
    nlohmann::json summary{{"summary", counts}, {"seconds", std::round(decoded.clip->length() * 100.0) / 100.0}};
    std::fprintf(out, "%s\n", summary.dump().c_str());
    return 0;
}

}  // namespace app
