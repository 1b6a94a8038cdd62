/*
 * Turns each recorded event into one JSON object, stamped with the last clock values set, and
 * hands it to an output file, to the registered sinks, or to both. One process-wide state holds
 * the file, the sinks and the clock, and a single lock guards it. A write failure is remembered
 * there until Close reports it or Open starts a new file.
 */
#include "engine/Trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/SinkList.h"

namespace engine {
namespace {
struct TraceState {
    // Recursive because sinks and the error log are called with the lock held, and either may
    // record again on the same thread.
    std::recursive_mutex mutex;
    std::FILE* file = nullptr;
    /// Why writing to the file failed; records are no longer written once it has.
    std::string failure;
    SinkList<Trace::Sink> sinks;
    long long frame = 1;
    double t = 0.0;
    double rt = 0.0;
};
TraceState& State() {
    static TraceState state;
    return state;
}
}  // namespace

bool Trace::Open(const std::string& path) {
    auto& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.failure.clear();
    s.file = std::fopen(path.c_str(), "w");
    return s.file != nullptr;
}

bool Trace::Close(std::string* error) {
    auto& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    // fclose comes first in effect, so the file is closed even after a failed write, whose earlier
    // reason is kept.
    if (s.file && std::fclose(s.file) != 0 && s.failure.empty()) s.failure = std::strerror(errno);
    s.file = nullptr;
    if (s.failure.empty()) return true;
    if (error) *error = s.failure;
    // The failure is reported once: a second Close returns true.
    s.failure.clear();
    return false;
}

bool Trace::Enabled() {
    auto& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.file != nullptr || !s.sinks.empty();
}

void Trace::Record(const std::string& kind, const std::string& name) {
    Record(kind, name, nlohmann::json::array());
}

void Trace::Record(const std::string& kind, const std::string& name, const nlohmann::json& args) {
    auto& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (!s.file && s.sinks.empty()) return;
    nlohmann::ordered_json rec;
    rec["frame"] = s.frame;
    rec["t"] = s.t;
    rec["rt"] = s.rt;
    rec["kind"] = kind;
    rec["name"] = name;
    // Args end up as an array: 5 becomes [5], while [1,2] stays as it is.
    rec["args"] = args.is_array() ? args : nlohmann::json::array({args});
    if (s.file && s.failure.empty()) {
        // Invalid UTF-8 in a song's name must not abort the run: replace it.
        std::string line = rec.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        line.push_back('\n');
        // Flushing each record keeps the finished lines in the file if the program ends abruptly.
        if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size() || std::fflush(s.file) != 0) {
            // The run goes on; the trace stops here and the program's exit says it failed.
            s.failure = std::strerror(errno);
            Log::Error("The trace could not be written (" + s.failure + "): it stops here");
        }
    }
    if (!s.sinks.empty()) {
        // Sinks get a plain json value, reparsed from the text, so they see the same replaced
        // characters as the file. They still receive records after the file has failed.
        nlohmann::json plain =
            nlohmann::json::parse(rec.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        s.sinks.ForEach([&plain](const Trace::Sink& sink) { sink(plain); });
    }
}

void Trace::Log(LogLevel level, const std::string& text) {
    Record("log", LogLevelName(level), nlohmann::json::array({text}));
}

void Trace::SetClock(long long frame, double t, double rt) {
    auto& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.frame = frame;
    s.t = t;
    s.rt = rt;
}

int Trace::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.sinks.Add(std::move(sink));
}

void Trace::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.sinks.Remove(id);
}

}  // namespace engine
