#pragma once
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Log.h"

namespace engine {

/// The run's trace: one JSON object per line, flushed as it goes.
///
/// Every record has the shape
/// {"frame":12,"t":0.2,"rt":0.2,"kind":"event","name":"OnSetSpeed","args":[3.0]}.
/// Safe to call from worker threads (log lines of background tasks are traced too).
class Trace {
public:
    using Sink = std::function<void(const nlohmann::json&)>;

    /// Starts writing to a file; returns false when it cannot be opened.
    static bool Open(const std::string& path);
    /// Flushes and closes the file, if any. False when some record could not be written (a
    /// full disk): writing stopped there, and `error` says why.
    static bool Close(std::string* error = nullptr);
    /// True when a file is open or a sink listens, so callers can skip building payloads.
    static bool Enabled();

    /// Writes one record with the current frame and clocks.
    static void Record(const std::string& kind, const std::string& name, const nlohmann::json& args);
    /// Shortcut for a record without arguments.
    static void Record(const std::string& kind, const std::string& name);
    /// Writes a log record (called by Log).
    static void Log(LogLevel level, const std::string& text);

    /// Sets the frame number and clocks stamped on later records (called once per frame).
    static void SetClock(long long frame, double t, double rt);

    /// Adds an in-process listener (tests); returns an id for RemoveSink.
    static int AddSink(Sink sink);
    /// Removes a listener added by AddSink.
    static void RemoveSink(int id);
};

}  // namespace engine
