#include "E2E.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <sys/wait.h>

#include "TempDir.h"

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
    int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::vector<nlohmann::json> Captured::Lines() const {
    std::vector<nlohmann::json> lines;
    std::istringstream in(out);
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
    for (auto& r : trace)
        if (r["kind"] == kind && r["name"] == name) out.push_back(r);
    return out;
}
