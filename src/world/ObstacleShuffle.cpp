/*
 * Breaks up circular runs of one value in a list of flags by exchanging elements, without changing
 * how many of each value there are. Shuffle rejects input that cannot be spread, points the static
 * working list at the caller's vector and hands over to InternalShuffle, which measures runs with
 * CountConsecutiveObstacles and restarts its scan after each exchange. The working list is set
 * only while Shuffle runs, so the helpers do nothing useful outside it.
 */
#include "world/ObstacleShuffle.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <string>
#include <typeinfo>

#include "base/TypeName.h"
#include "engine/Log.h"
#include "world/ExtensionMethods.h"

namespace world {

std::vector<bool>* ObstacleShuffle::_list = nullptr;
// Running count of CountConsecutiveObstacles, which expects it to be 0 on entry and resets it
// before returning.
int ObstacleShuffle::_consecutives = 0;

namespace {
// Shortest text that reads back as the same float ("1", "1.6666666").
std::string FloatText(float value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

// Points the working list at a shuffle's list for exactly as long as that shuffle runs.
class WorkingList {
public:
    WorkingList(std::vector<bool>*& slot, std::vector<bool>* list) : _slot(slot) { _slot = list; }
    // Runs on an exception as well, so the static pointer cannot outlive the call and dangle into
    // the caller's vector.
    ~WorkingList() { _slot = nullptr; }
    WorkingList(const WorkingList&) = delete;
    WorkingList& operator=(const WorkingList&) = delete;

private:
    std::vector<bool>*& _slot;
};
}  // namespace

int ObstacleShuffle::LastIndx() {
    return _list ? static_cast<int>(_list->size()) - 1 : -1;
}

bool ObstacleShuffle::Shuffle(std::vector<bool>* list, int desiredConsecutiveObstacles, bool obstacleValue) {
    if (!list || list->empty()) return false;
    const int count = static_cast<int>(list->size());
    const int obstacles = static_cast<int>(std::count(list->begin(), list->end(), obstacleValue));
    // Past this test the list holds both values, so the division below has no zero divisor and
    // InternalShuffle can find an element to exchange.
    if (desiredConsecutiveObstacles == 0 || obstacles == 0 || obstacles == count) return false;
    const int notObstacles = count - obstacles;
    const float ratio = static_cast<float>(obstacles) / static_cast<float>(notObstacles);
    // On a closed ring each other element can separate at most the desired number of obstacles.
    // With a limit of 1, 4 obstacles to 4 others give 1 and pass, while 5 to 3 give about 1.67 and
    // are refused. A negative limit is refused here too.
    if (ratio > static_cast<float>(desiredConsecutiveObstacles)) {
        engine::Log::Warning("<color=red>Can't Shuffle</color>, Ratio: " + FloatText(ratio) +
                             ", Desired Consecutives: " + std::to_string(desiredConsecutiveObstacles) +
                             ", Obstacles: " + std::to_string(obstacles) +
                             ", Not Obstacles: " + std::to_string(notObstacles));
        return false;
    }
    WorkingList working(_list, list);
    try {
        InternalShuffle(desiredConsecutiveObstacles, obstacleValue);
    } catch (const std::exception& e) {
        // A throw in the middle of a count would leave a partial value, and the next count would
        // start too high.
        _consecutives = 0;
        engine::Log::Error("<color=red>Exception " + base::ReadableTypeName(typeid(e)) +
                           "</color>. Obstacles: " + std::to_string(obstacles) +
                           ", Not Obstacles: " + std::to_string(notObstacles) + ", Ratio: " + FloatText(ratio));
        for (bool element : *list) engine::Log::Info(element ? "True" : "False");
    }
    return true;
}

int ObstacleShuffle::CountConsecutiveObstacles(int indx, bool obstacleValue) {
    if (!_list || _list->at(static_cast<size_t>(indx)) != obstacleValue) return 0;
    const int last = LastIndx();
    const int size = last + 1;
    int i = indx;
    // A run is never longer than the ring, which keeps a list of obstacles only from looping.
    while (_consecutives < size && _list->at(static_cast<size_t>(i)) == obstacleValue) {
        ++_consecutives;
        if (i < last) {
            ++i;
        } else if (_list->at(0) == obstacleValue) {
            // The ring goes on across the seam, forwards only.
            i = FirstIndx;
        } else {
            break;
        }
    }
    const int run = _consecutives;
    _consecutives = 0;
    return run;
}

void ObstacleShuffle::InternalShuffle(int desiredConsecutiveObstacles, bool obstacleValue) {
    if (!_list) return;
    const int last = LastIndx();
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int i = FirstIndx; i <= last; ++i) {
            const int run = CountConsecutiveObstacles(i, obstacleValue);
            if (run <= desiredConsecutiveObstacles) continue;
            // The first element beyond the allowed length, clamped to the end when the run crosses
            // the seam. With a limit of 1 and obstacles at 2, 3 and 4 of eight, i = 2 and run = 3
            // give a = 3 and b = 5; exchanging them leaves 2, 4 and 5, and the next scan exchanges
            // 5 and 6 to leave 2, 4 and 6.
            const int a = std::min(i + desiredConsecutiveObstacles, last);
            const int b = i + run;
            // The run reaches the end of the list or continues at its start, so b is no valid
            // index; the first non-obstacle from the front is used instead.
            if (b > last) {
                auto free = std::find(_list->begin(), _list->end(), !obstacleValue);
                ExtensionMethods::Swap(*_list, a, static_cast<int>(free - _list->begin()));
            } else if (_list->at(static_cast<size_t>(b)) != obstacleValue) {
                ExtensionMethods::Swap(*_list, a, b);
            } else {
                // Nothing was exchanged: scanning again would find the same run forever.
                continue;
            }
            // Every exchange can open a new run anywhere: scan again from the start.
            exchanged = true;
            break;
        }
    }
}

}  // namespace world
