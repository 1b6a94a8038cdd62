/*
 * Keeps each song's highest score in a map held in memory, keyed by song path and backed by a JSON
 * file. Lookups and new scores first make sure the map belongs to the current data folder, reading
 * the file if it does not. A raised best changes the map at once, then the whole map is turned to
 * text and written on a worker, which works from copies and never touches the map.
 */
#include "library/SongBests.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <unordered_map>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace library {

namespace {
namespace fs = std::filesystem;

struct Store {
    // The data folder's file the map was read from: another folder reads its own.
    std::string readFrom;
    std::unordered_map<std::string, std::int32_t> bests;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Saves may overlap on the pool: each text carries a number, and an older text never replaces
// a newer one.
std::mutex& WriteLock() {
    static std::mutex lock;
    return lock;
}
std::atomic<std::uint64_t> gIssued{0};
std::uint64_t gWritten = 0;

void Read(Store& store, const std::string& path) {
    // Set before the read can fail, so a missing or broken file leaves an empty map and is not
    // read again on every call.
    store.readFrom = path;
    store.bests.clear();
    std::string text;
    engine::ReadResult read = engine::ReadRegularFile(path, SongBests::FileLimit, text);
    if (read.status == engine::ReadStatus::Missing) return;
    if (!read.ok()) {
        engine::Log::Warning("SongBests: cannot read '" + path + "' (" + read.reason +
                             "); the songs' bests start again");
        return;
    }
    try {
        nlohmann::json root = nlohmann::json::parse(text);
        // A missing "Bests" throws and empties the map, while a single bad entry is just skipped:
        // 0, -5, 1.5 and 2147483648 are all passed over.
        for (const auto& [song, best] : root.at("Bests").items())
            if (best.is_number_integer() && best.get<std::int64_t>() > 0 && best.get<std::int64_t>() <= INT32_MAX)
                store.bests[song] = static_cast<std::int32_t>(best.get<std::int64_t>());
    } catch (const std::exception& e) {
        engine::Log::Warning("SongBests: '" + path + "' cannot be parsed (" + e.what() +
                             "); the songs' bests start again");
        store.bests.clear();
    }
}

Store& Current() {
    Store& store = TheStore();
    const std::string path = SongBests::FullPath();
    if (store.readFrom != path) Read(store, path);
    return store;
}
}  // namespace

std::string SongBests::FullPath() {
    return (fs::path(engine::Application::persistentDataPath()) / "SongBests.json").string();
}

std::int32_t SongBests::Best(const std::string& songPath) {
    const Store& store = Current();
    auto it = store.bests.find(songPath);
    return it == store.bests.end() ? 0 : it->second;
}

bool SongBests::Record(const std::string& songPath, std::int32_t score) {
    Store& store = Current();
    if (songPath.empty() || score <= 0) return false;
    // A new song is inserted with 0, so its first positive score wins; 500 after 500 returns false
    // and writes nothing.
    std::int32_t& best = store.bests[songPath];
    if (score <= best) return false;
    best = score;
    nlohmann::json bests = nlohmann::json::object();
    for (const auto& [song, value] : store.bests) bests[song] = value;
    // A path that is not UTF-8 is written with replacement characters rather than lost whole.
    std::string text = nlohmann::json{{"Bests", bests}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::uint64_t number = ++gIssued;
    auto task = engine::RunTask([path = store.readFrom, text = std::move(text), number] {
        std::lock_guard<std::mutex> hold(WriteLock());
        // If text 3 was written before text 2 got the lock, 2 < 3 drops the older one.
        if (number < gWritten) return;
        std::string why;
        if (!engine::WriteFileAtomically(path, text, &why)) throw std::runtime_error(why);
        // Reached after a successful write alone, so a failed newer text does not block an older
        // one still waiting.
        gWritten = number;
    });
    task.Then([path = store.readFrom](const engine::Task<void>& done) {
        try {
            done.Result();
        } catch (const std::exception& e) {
            engine::Log::Error("SongBests: cannot write '" + path + "': " + e.what());
        }
    });
    // True means the best was raised in memory; the write may still be pending or fail.
    return true;
}

void SongBests::WaitForSaves() {
    engine::TaskPool::WaitIdle();
}

}  // namespace library
