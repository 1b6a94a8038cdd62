#pragma once
#include <functional>
#include <string>

namespace engine {

/// Severity of a log line.
enum class LogLevel { Info, Warning, Error };

/// Name of a level as written in logs and traces ("info", "warning", "error").
const char* LogLevelName(LogLevel level);

/// The text with its control characters written as escapes (\\n, \\r, \\t, \\xNN).
std::string EscapeControls(const std::string& text);

/// Process-wide log with info, warning and error lines and capture hooks for tests.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    /// Writes an informational line.
    static void Info(const std::string& text);
    /// Writes a warning line.
    static void Warning(const std::string& text);
    /// Writes an error line.
    static void Error(const std::string& text);
    /// Writes a line of the given level; on standard error its control characters are escaped
    /// (EscapeControls), so that one message is one line.
    static void Write(LogLevel level, const std::string& text);

    /// Adds a sink that sees every line; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    /// Removes a sink added by AddSink.
    static void RemoveSink(int id);
    /// Turns the standard-error echo on or off (tests keep their output quiet).
    static void SetEcho(bool echo);
};

}  // namespace engine
