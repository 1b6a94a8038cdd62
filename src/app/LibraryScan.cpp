#include "app/LibraryScan.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "app/LibraryServices.h"
#include "engine/Log.h"
#include "engine/Tasks.h"
#include "engine/World.h"
#include "library/Blackboard.h"
#include "library/BlackboardManager.h"

using namespace library;

namespace app {
namespace {
constexpr double kScanTaskBudgetSeconds = 0.05;

// A record as the library file holds it: the four texts, then the title and artist once read.
nlohmann::ordered_json RecordLine(const Metadata& m) {
    nlohmann::ordered_json line{{"SongName", m.SongName.value_or("")},
                                {"SongPath", m.SongPath.value_or("")},
                                {"Album", m.Album.value_or("")},
                                {"CoverPath", m.CoverPath.value_or("")}};
    if (m.TagsRead()) {
        line["Title"] = *m.Title;
        line["Artist"] = m.Artist.value_or("");
    }
    return line;
}

// Paths and tags may hold bytes that are not UTF-8: they print as replacement characters.
std::string Dump(const nlohmann::ordered_json& line) {
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
}  // namespace

int PrintLibraryScan(std::FILE* out, std::FILE* err) {
    using namespace engine;
    // Songs that could not be read are the refresh's "Exception: " error lines.
    int failed = 0;
    int sink = Log::AddSink([&failed](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error && text.rfind("Exception: ", 0) == 0) ++failed;
    });
    std::shared_ptr<Blackboard> blackboard = Blackboard::GetInstance();
    bool loaded = false;
    blackboard->Loaded.Add([&loaded] { loaded = true; });

    // No window to draw: frames may wait for their tasks' results far longer than a shown frame.
    TaskPool::SetFrameBudget(kScanTaskBudgetSeconds);
    auto start = std::chrono::steady_clock::now();
    CreateLibraryManagers();
    World& world = World::Get();
    bool started = false;
    while (!loaded) {
        world.Frame(1.0 / 60.0);
        if (blackboard->refreshing())
            started = true;
        else if (started)
            break;
        if (!BlackboardManager::Instance()) break;
        // Worker tasks do the file work; the frames only pick up their results.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    size_t records = 0;
    if (blackboard->Metadatas) {
        for (const Metadata& m : *blackboard->Metadatas) std::fprintf(out, "%s\n", Dump(RecordLine(m)).c_str());
        records = blackboard->Metadatas->size();
    }
    nlohmann::ordered_json summary{
        {"records", records}, {"failed", failed}, {"seconds", std::round(seconds * 100.0) / 100.0}};
    std::fprintf(out, "%s\n", Dump(summary).c_str());
    // Records that did not reach the output are a failed scan, whatever the library holds.
    const bool written = std::fflush(out) == 0 && !std::ferror(out);
    const int writeError = errno;

    // The library file is written in the background: let it land before the program ends.
    world.NotifyQuit();
    world.Clear();
    TaskPool::WaitIdle();
    TaskPool::Shutdown();
    Log::RemoveSink(sink);
    if (!written) {
        std::fprintf(err, "kestrune: library scan: the records could not be written: %s\n", std::strerror(writeError));
        return 1;
    }
    return 0;
}

}  // namespace app
