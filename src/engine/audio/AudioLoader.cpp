/*
 * Turns file locations and resource names into audio clips through one shared, replaceable
 * decoder. File loads go through StartLoad, which reads the output rate and the decoder on the
 * calling thread and then decodes on a worker; resources are decoded on the calling thread and
 * kept in a cache. Each decode's outcome passes through Report. A decoder has to be set before a
 * load starts, or that load fails.
 */
#include "engine/audio/AudioLoader.h"

#include <chrono>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Trace.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/StreamCursor.h"

namespace engine {
namespace {
constexpr const char* kFileScheme = "file://";

struct LoaderState {
    std::mutex mutex;
    std::shared_ptr<const Decoder> decoder;
    bool waitForLoads = false;
};

// Allocated once and never deleted, so it stays valid while other statics are destroyed at exit.
LoaderState& State() {
    static LoaderState* state = new LoaderState();
    return *state;
}

// Returns a copy of the pointer, so the lock is held for the copy and not during decoding, and a
// decoder in use lives on if SetDecoder replaces it meanwhile.
std::shared_ptr<const Decoder> CurrentDecoder() {
    std::lock_guard lock(State().mutex);
    return State().decoder;
}

// A clip that comes with an error text was decoded in part: it gets a warning but is still traced
// as "ok". Runs on the worker thread for loads begun by StartLoad.
void Report(const std::string& location, const DecodeResult& result) {
    if (!result.clip) {
        Log::Error("Cannot load audio '" + location + "': " + result.error);
    } else if (!result.error.empty()) {
        Log::Warning("Audio '" + location + "' decoded only in part: " + result.error);
    }
    Trace::Record("audio", "load", nlohmann::json::array({location, result.clip ? "ok" : "failed"}));
}

// Turns a missing decoder or an empty path into an ordinary failed result, so callers have a
// single failure route: a null clip plus an error text.
DecodeResult DecodeWith(const std::shared_ptr<const Decoder>& decoder, const std::string& path, int rate) {
    if (!decoder) return DecodeResult{nullptr, "no audio decoder"};
    if (path.empty()) return DecodeResult{nullptr, "not a file:// location"};
    return decoder->Decode(path, rate);
}
}  // namespace

void AudioLoader::SetDecoder(std::shared_ptr<const Decoder> decoder) {
    std::lock_guard lock(State().mutex);
    State().decoder = std::move(decoder);
}

bool AudioLoader::hasDecoder() {
    return CurrentDecoder() != nullptr;
}

ProbeResult AudioLoader::Probe(const std::string& path) {
    auto decoder = CurrentDecoder();
    if (!decoder) return ProbeResult{false, "no audio decoder", std::nullopt, std::nullopt, std::nullopt};
    return decoder->Probe(path);
}

void AudioLoader::SetWaitForLoads(bool wait) {
    State().waitForLoads = wait;
    StreamCursor::SetWaitForDecoding(wait);
}

std::string AudioLoader::PathOfLocation(const std::string& location) {
    std::string scheme = kFileScheme;
    if (location.compare(0, scheme.size(), scheme) != 0) return {};
    return location.substr(scheme.size());
}

namespace {
// Decodes (or opens as a stream) on a worker thread; waits for it when loads are to be waited for.
Task<ClipPtr> StartLoad(const std::string& location, bool stream) {
    // Read here and not in the lambda, because the mixer belongs to the main thread.
    int rate = AudioMixer::Get().outputSampleRate();
    auto decoder = CurrentDecoder();
    std::string path = AudioLoader::PathOfLocation(location);
    Task<ClipPtr> task = RunTask([decoder, path, location, rate, stream]() -> ClipPtr {
        // Without a decoder or a path, a stream request also goes to DecodeWith, which supplies
        // the error text.
        DecodeResult result =
            stream && decoder && !path.empty() ? decoder->Stream(path, rate) : DecodeWith(decoder, path, rate);
        Report(location, result);
        return result.clip;
    });
    // A program that is stopping waits no longer (the load's result is then never used).
    if (State().waitForLoads)
        while (!task.IsDone() && !TaskPool::interrupted()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    return task;
}
}  // namespace

Task<ClipPtr> AudioLoader::LoadAsync(const std::string& location) {
    return StartLoad(location, false);
}

Task<ClipPtr> AudioLoader::StreamAsync(const std::string& location) {
    return StartLoad(location, true);
}

ClipPtr AudioLoader::LoadFile(const std::string& path, const std::string& location, int rate) {
    DecodeResult result = DecodeWith(CurrentDecoder(), path, rate);
    Report(location, result);
    return result.clip;
}

namespace {
// A built-in resource, decoded whole or opened as a stream, once per output rate; then shared.
ClipPtr Resource(const std::string& name, bool stream) {
    static std::map<std::string, ClipPtr> loaded;
    int rate = AudioMixer::Get().outputSampleRate();
    // Rate and mode are part of the key, as in "click.ogg@48000/stream", so a clip made for one
    // output rate is not reused at another.
    std::string key = name + "@" + std::to_string(rate) + (stream ? "/stream" : "");
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    auto path = Resources::PathOf(name);
    if (!path) {
        Report(name, DecodeResult{nullptr, "not a resource name"});
        return nullptr;
    }
    auto decoder = CurrentDecoder();
    DecodeResult result = stream && decoder ? decoder->Stream(*path, rate) : DecodeWith(decoder, *path, rate);
    Report(name, result);
    // Failures are not cached: a later call tries again and reports again.
    if (result.clip) loaded[key] = result.clip;
    return result.clip;
}
}  // namespace

ClipPtr AudioLoader::LoadResource(const std::string& name) {
    return Resource(name, false);
}

ClipPtr AudioLoader::StreamResource(const std::string& name) {
    return Resource(name, true);
}

}  // namespace engine
