#include "engine/render/ScreenshotSchedule.h"

#include <algorithm>
#include <cstdio>

#include "engine/Log.h"

namespace engine {

void ScreenshotSchedule::Add(double seconds, std::string path) {
    Request r{seconds, std::move(path)};
    auto at = std::upper_bound(requests_.begin(), requests_.end(), r,
                               [](const Request& a, const Request& b) { return a.seconds < b.seconds; });
    requests_.insert(at, std::move(r));
}

std::vector<std::string> ScreenshotSchedule::TakeDue(double now) {
    std::vector<std::string> due;
    auto it = requests_.begin();
    while (it != requests_.end() && it->seconds <= now) {
        due.push_back(std::move(it->path));
        ++it;
    }
    requests_.erase(requests_.begin(), it);
    return due;
}

void ScreenshotSchedule::ReportMissed(double endedAt) {
    for (const auto& r : requests_) {
        char when[64];
        std::snprintf(when, sizeof when, "%.2f s not taken: the run ended at %.2f s", r.seconds, endedAt);
        Log::Warning("Screenshot '" + r.path + "' at " + when);
    }
    requests_.clear();
}

}  // namespace engine
