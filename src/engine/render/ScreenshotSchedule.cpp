/*
 * Keeps pending screenshots in one sorted list, from which TakeDue removes those whose time or
 * frame has come. ReportMissed is meant for the end of the run, as it empties the list.
 */
#include "engine/render/ScreenshotSchedule.h"

#include <algorithm>
#include <cstdio>

#include "engine/Log.h"

namespace engine {
namespace {
// Requests by time come before those by frame; each kind is kept earliest first.
bool Earlier(const ScreenshotSchedule::Request& a, const ScreenshotSchedule::Request& b) {
    if ((a.frame > 0) != (b.frame > 0)) return a.frame == 0;
    return a.frame > 0 ? a.frame < b.frame : a.seconds < b.seconds;
}

bool Due(const ScreenshotSchedule::Request& r, double now, long long frame) {
    return r.frame > 0 ? r.frame <= frame : r.seconds <= now;
}
}  // namespace

void ScreenshotSchedule::Add(double seconds, std::string path) {
    Request r{seconds, 0, std::move(path)};
    // upper_bound places equal requests after existing ones, so ties keep the order they were
    // added. std::move is only a cast here; r is emptied inside insert, after the search has read
    // it.
    requests_.insert(std::upper_bound(requests_.begin(), requests_.end(), r, Earlier), std::move(r));
}

void ScreenshotSchedule::AddAtFrame(long long frame, std::string path) {
    // Raised to at least 1, because frame 0 marks a request by time.
    Request r{0.0, std::max(frame, 1LL), std::move(path)};
    requests_.insert(std::upper_bound(requests_.begin(), requests_.end(), r, Earlier), std::move(r));
}

std::vector<std::string> ScreenshotSchedule::TakeDue(double now, long long frame) {
    std::vector<std::string> due;
    // Due requests need not be at the front: at 2 s and frame 5, a request for 10 s waits while a
    // later entry for frame 5 is due. The stable partition keeps both groups sorted.
    auto keep = std::stable_partition(requests_.begin(), requests_.end(),
                                      [&](const Request& r) { return Due(r, now, frame); });
    for (auto it = requests_.begin(); it != keep; ++it) due.push_back(std::move(it->path));
    requests_.erase(requests_.begin(), keep);
    return due;
}

void ScreenshotSchedule::ReportMissed(double endedAt, long long lastFrame) {
    for (const auto& r : requests_) {
        char when[96];
        if (r.frame > 0)
            std::snprintf(when, sizeof when, "frame %lld not taken: the run ended at frame %lld", r.frame, lastFrame);
        else
            std::snprintf(when, sizeof when, "%.2f s not taken: the run ended at %.2f s", r.seconds, endedAt);
        Log::Warning("Screenshot '" + r.path + "' at " + when);
    }
    requests_.clear();
}

}  // namespace engine
