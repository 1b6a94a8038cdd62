#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

/// Runs the real binary (its path comes from KESTRUNE_BIN) with arguments; returns the exit status.
int RunKestrune(const std::string& args);
/// What a run of the binary printed on its standard output, and its exit status.
struct Captured {
    int status = -1;
    std::string out;
    /// The output's lines parsed as JSON (a line that is not JSON fails the parse).
    std::vector<nlohmann::json> Lines() const;
};
/// Runs the real binary with arguments, keeping its standard output (its errors are dropped).
Captured CaptureKestrune(const std::string& args);
/// Runs a shell command, keeping its standard output.
Captured CaptureCommand(const std::string& command);
/// Reads a trace file: one JSON object per line.
std::vector<nlohmann::json> ReadTrace(const std::string& path);
/// The records of one kind and name, in order.
std::vector<nlohmann::json> Records(const std::vector<nlohmann::json>& trace, const std::string& kind,
                                    const std::string& name);

/// Writes a mono 16-bit WAV file of the given samples (-1..1).
void WriteWav(const std::string& path, const std::vector<float>& samples, std::uint32_t rate);
/// Adds a 60 Hz kick at each time given (seconds), rising over 8 ms as a drum does, so that the
/// beat detector hears a bass beat there and nothing in the mid bands.
void AddKicks(std::vector<float>& samples, std::uint32_t rate, const std::vector<double>& times);

/// Runs one test of the calling test program again on a virtual X server (Mesa's software GL,
/// a screen of the given size) with `insideVariable` set, and checks that it passed there; the
/// test itself returns early through this call when the variable is not set. `firstDisplay`
/// spreads the display numbers of different programs apart.
/// The start of an xvfb-run command line for a display near `display` with the Xvfb screen
/// `screen` ("WxHxD"), whose X authority lives in a file of this object's own, removed with it.
/// (xvfb-run's own temporary folder now and then fails to be removed after a command that ends
/// with an error status, and it then reports 5 instead of the command's status.)
struct XvfbRun {
    XvfbRun(int display, const std::string& screen);
    ~XvfbRun();
    XvfbRun(const XvfbRun&) = delete;
    XvfbRun& operator=(const XvfbRun&) = delete;
    std::string command;

private:
    std::string authFile_;
};

void RunTestInsideXvfb(const std::string& test, const char* insideVariable, const std::string& screen,
                       int firstDisplay);

/// Hue in degrees (0..360) and saturation (spread over the brightest channel) of an RGB pixel.
void HueSat(const std::uint8_t* rgb, float& hue, float& sat);
