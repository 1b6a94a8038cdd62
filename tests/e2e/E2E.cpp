/*
 * Launches the program or another shell command, collects its exit status and output, and turns
 * JSON lines into records tests can filter. It also synthesizes WAV input and reruns a single test
 * inside a virtual X server. Commands travel as one shell string, so callers quote their own
 * paths, and a status of -1 means that no normal exit was seen.
 */
#include "E2E.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "Windowed.h"

int RunKestrune(const std::string& args) {
    const char* bin = std::getenv("KESTRUNE_BIN");
    std::string cmd = std::string(bin ? bin : "./kestrune") + " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Captured CaptureKestrune(const std::string& args) {
    const char* bin = std::getenv("KESTRUNE_BIN");
    return CaptureCommand(std::string(bin ? bin : "./kestrune") + " " + args + " 2>/dev/null");
}

Captured CaptureCommand(const std::string& command) {
    Captured out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.out.append(buffer, n);
    // The loop above reads to end of file first, so the command never writes into a closed pipe;
    // pclose then waits for it.
    int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::vector<nlohmann::json> Captured::Lines() const {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
    // A final newline adds no entry, but a blank line between records reaches the parser and
    // throws.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::vector<nlohmann::json> ReadTrace(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::istringstream in(ReadText(path));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

std::vector<nlohmann::json> Records(const std::vector<nlohmann::json>& trace, const std::string& kind,
                                    const std::string& name) {
    std::vector<nlohmann::json> out;
    // The records are const, so a lookup cannot add a missing key: each must be an object holding
    // both "kind" and "name".
    for (auto& r : trace)
        if (r["kind"] == kind && r["name"] == name) out.push_back(r);
    return out;
}

void WriteWav(const std::string& path, const std::vector<float>& samples, std::uint32_t rate) {
    std::ofstream f(path, std::ios::binary);
    // Values go out in the machine's byte order, which must be little-endian to match WAV.
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    // Full scale 1.0 becomes 32767 and 0.3 becomes 9830; a sample beyond -1..1 would not fit the
    // 16 bits.
    for (float s : samples) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0f))));
}

void AddKicks(std::vector<float>& samples, std::uint32_t rate, const std::vector<double>& times) {
    for (double k : times) {
        auto start = static_cast<std::size_t>(k * rate);
        // A sudden start would spread into the mid bands, and a pass with bass and mid onsets
        // together is no beat.
        for (std::size_t i = 0; i < rate / 5 && start + i < samples.size(); ++i) {
            double t = static_cast<double>(i) / rate;
            // The decay already runs during the rise, so at 8 ms the envelope is about 0.68, not
            // 0.8; by the 0.2 s cut it is near 0.015.
            double envelope = std::min(1.0, t / 0.008) * 0.8 * std::exp(-t / 0.05);
            samples[start + i] += static_cast<float>(envelope * std::sin(2.0 * M_PI * 60.0 * t));
        }
    }
}

XvfbRun::XvfbRun(int display, const std::string& screen) {
    // The process id separates programs running at once, the counter separates objects within one.
    static int runs = 0;
    authFile_ = (std::filesystem::temp_directory_path() /
                 ("kestrune-xauth-" + std::to_string(getpid()) + "-" + std::to_string(++runs)))
                    .string();
    command = "xvfb-run -a -n " + std::to_string(display) + " -f '" + authFile_ + "' -s '-screen 0 " + screen + "'";
}

XvfbRun::~XvfbRun() {
    std::error_code ignored;
    std::filesystem::remove(authFile_, ignored);
}

void RunTestInsideXvfb(const std::string& test, const char* insideVariable, const std::string& screen,
                       int firstDisplay) {
    ASSERT_EQ(std::system("command -v xvfb-run >/dev/null 2>&1"), 0)
        << "xvfb-run is missing: install the packages of scripts/setup.sh to run the visual tests";
    // The run inside opens its windows on the profile under test (SdlWindow refuses a context
    // of the other kind).
    const engine::sdl::GlProfile profile = GlUnderTest();
    // Resolved here because inside the launched command /proc/self/exe would name another program.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // With a first display of 900, process 12345 starts at 900 + 345 = 1245.
    int display = firstDisplay + static_cast<int>(getpid() % 400);
    XvfbRun xvfb(display, screen);
    std::string command = xvfb.command + " env LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 KESTRUNE_GL=" +
                          engine::sdl::GlProfileName(profile) + " " + std::string(insideVariable) + "=1 '" + self +
                          "' --gtest_filter=" + test + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    // A filter that matches nothing, or a skipped test, also exits with 0, so the count of passed
    // tests is checked too.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

void HueSat(const std::uint8_t* p, float& hue, float& sat) {
    float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
    float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    sat = mx > 0.0f ? d / mx : 0.0f;
    if (d <= 0.0f) {
        hue = 0.0f;
    } else if (mx == r) {
        // Adding 6 before the remainder keeps the hue from going negative: (255, 0, 128) gives
        // -0.5, then 5.5, so about 330 degrees.
        hue = 60.0f * std::fmod((g - b) / d + 6.0f, 6.0f);
    } else if (mx == g) {
        hue = 60.0f * ((b - r) / d + 2.0f);
    } else {
        hue = 60.0f * ((r - g) / d + 4.0f);
    }
}
