#pragma once
#include <string>
#include <vector>

namespace engine {

/// Screenshots asked for on the command line: a file to write once a given real time, or a
/// given frame, is reached.
class ScreenshotSchedule {
public:
    struct Request {
        /// Real seconds since start (when `frame` is 0).
        double seconds = 0.0;
        /// The frame number (counting from 1) to take, or 0 for a request by time.
        long long frame = 0;
        std::string path;
    };

    /// Adds a request by real time.
    void Add(double seconds, std::string path);
    /// Adds a request by frame number (1 is the first frame shown).
    void AddAtFrame(long long frame, std::string path);
    /// True while some request has not been taken.
    bool pending() const { return !requests_.empty(); }
    /// Removes and returns the files of every request due at the given real time and frame
    /// number, in the order they come due (by time, then by frame, each earliest first).
    std::vector<std::string> TakeDue(double now, long long frame);
    /// Logs a warning for every request left untaken (the run ended before its time) and forgets it.
    void ReportMissed(double endedAt, long long lastFrame);

private:
    std::vector<Request> requests_;
};

}  // namespace engine
