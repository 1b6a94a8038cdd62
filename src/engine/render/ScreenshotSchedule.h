#pragma once
#include <string>
#include <vector>

namespace engine {

/// Screenshots asked for on the command line: a file to write once a given real time is reached.
class ScreenshotSchedule {
public:
    struct Request {
        /// Real seconds since start.
        double seconds = 0.0;
        std::string path;
    };

    /// Adds a request.
    void Add(double seconds, std::string path);
    /// True while some request has not been taken.
    bool pending() const { return !requests_.empty(); }
    /// Removes and returns the files of every request due at the given real time, earliest first.
    std::vector<std::string> TakeDue(double now);
    /// Logs a warning for every request left untaken (the run ended before its time) and forgets it.
    void ReportMissed(double endedAt);

private:
    std::vector<Request> requests_;
};

}  // namespace engine
