#include "engine/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/SinkList.h"
#include "engine/Trace.h"

namespace engine {
namespace {
struct LogState {
    std::mutex mutex;
    SinkList<Log::Sink> sinks;
    bool echo = true;
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Info(const std::string& text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(const std::string& text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(const std::string& text) {
    Write(LogLevel::Error, text);
}

std::string EscapeControls(const std::string& text) {
    auto isControl = [](unsigned char ch) { return ch < 0x20 || ch == 0x7f; };
    bool any = false;
    for (unsigned char ch : text) any = any || isControl(ch);
    if (!any) return text;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 8);
    for (unsigned char ch : text) {
        if (!isControl(ch)) {
            out += static_cast<char>(ch);
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            out += kHex[ch >> 4];
            out += kHex[ch & 0xF];
        }
    }
    return out;
}

void Log::Write(LogLevel level, const std::string& text) {
    std::vector<Sink> sinks;
    bool echo = false;
    {
        // Worker threads may log too; the sinks are copied so that none runs under the lock.
        auto& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        echo = s.echo;
        sinks = s.sinks.Copy();
    }
    // One message is one written line: a newline or a terminal control in a file name or an
    // address could otherwise forge lines or rewrite the terminal. (The trace is JSON, which
    // escapes them itself; sinks get the message as it was given.)
    if (echo) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), EscapeControls(text).c_str());
    Trace::Log(level, text);
    for (auto& sink : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.sinks.Add(std::move(sink));
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sinks.Remove(id);
}

void Log::SetEcho(bool echo) {
    auto& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.echo = echo;
}

}  // namespace engine
