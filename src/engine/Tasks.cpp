#include "engine/Tasks.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {
namespace {
struct Pool {
    std::mutex mutex;
    std::condition_variable wake;
    /// Signalled when a job ends and when a task finishes.
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    std::vector<std::thread> workers;
    std::vector<std::shared_ptr<detail::TaskStateBase>> finished;
    int busy = 0;
    bool stopping = false;
    bool abandoned = false;

    ~Pool() {
        // Workers left running by StopBy belong to a process that ends without waiting.
        if (!abandoned) Stop();
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        // Joined without the mutex, because the workers need it to drain the queue and leave.
        for (auto& w : workers)
            if (w.joinable()) w.join();
        workers.clear();
        std::lock_guard<std::mutex> lock(mutex);
        stopping = false;
    }

    // Cooperative: no worker thread; the main thread takes the jobs (RunQueuedJobs).
    bool cooperative = false;
    double cooperativeBudget = 0.0;

    void EnsureWorkers() {
        if (cooperative || !workers.empty()) return;
        unsigned hw = std::thread::hardware_concurrency();
        int n = std::clamp(static_cast<int>(hw > 1 ? hw - 1 : 1), 1, 4);
        for (int i = 0; i < n; ++i) workers.emplace_back([this] { Work(); });
    }

    // Takes the next queued job, if any, counting it as running.
    bool TakeJob(std::function<void()>& job) {
        std::lock_guard<std::mutex> lock(mutex);
        if (jobs.empty()) return false;
        job = std::move(jobs.front());
        jobs.pop_front();
        ++busy;
        return true;
    }

    // Runs one queued job on the calling thread; false when none was queued.
    bool RunOneHere() {
        std::function<void()> job;
        if (!TakeJob(job)) return false;
        job();
        {
            std::lock_guard<std::mutex> lock(mutex);
            --busy;
        }
        return true;
    }

    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return stopping || !jobs.empty(); });
                // An empty queue here means stopping is set, so jobs still queued at a stop are
                // run first.
                if (jobs.empty()) return;
                job = std::move(jobs.front());
                jobs.pop_front();
                // Counted under the same lock that removed the job, so WaitIdle cannot see an
                // empty queue and zero busy while a job is in hand.
                ++busy;
            }
            job();
            {
                std::lock_guard<std::mutex> lock(mutex);
                --busy;
            }
            idle.notify_all();
        }
    }
};
Pool& P() {
    static Pool pool;
    return pool;
}
}  // namespace

void TaskPool::Enqueue(std::function<void()> job) {
    auto& p = P();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        p.EnsureWorkers();
        p.jobs.push_back(std::move(job));
    }
    p.wake.notify_one();
}

void TaskPool::Complete(std::shared_ptr<detail::TaskStateBase> state) {
    auto& p = P();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        p.finished.push_back(std::move(state));
    }
    p.idle.notify_all();
}

namespace {
std::atomic<bool> g_interrupted{false};
// How often the main thread's waits look whether they were interrupted (a signal handler cannot
// wake a condition variable).
constexpr auto kInterruptCheck = std::chrono::milliseconds(10);

// Waits on the pool's idle signal until the condition holds, the deadline passes or the waits
// are interrupted; true when the condition holds.
template <class Condition>
bool WaitOnIdle(Pool& p, std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point deadline,
                Condition condition) {
    while (!condition()) {
        if (g_interrupted.load()) return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        p.idle.wait_until(lock, std::min(deadline, now + kInterruptCheck));
    }
    return true;
}
}  // namespace

void TaskPool::Interrupt() {
    g_interrupted.store(true);
}

bool TaskPool::interrupted() {
    return g_interrupted.load();
}

bool TaskPool::WaitForFinished(std::chrono::steady_clock::time_point deadline) {
    auto& p = P();
    if (p.cooperative) {
        // Nobody else runs the jobs: run them here until one has landed.
        while (p.finished.empty() && std::chrono::steady_clock::now() < deadline && p.RunOneHere()) {
        }
        return !p.finished.empty();
    }
    std::unique_lock<std::mutex> lock(p.mutex);
    WaitOnIdle(p, lock, deadline, [&p] { return !p.finished.empty() || (p.jobs.empty() && p.busy == 0); });
    return !p.finished.empty();
}

bool TaskPool::StopBy(std::chrono::steady_clock::time_point deadline) {
    auto& p = P();
    {
        std::unique_lock<std::mutex> lock(p.mutex);
        p.jobs.clear();
        p.stopping = true;
        p.wake.notify_all();
        // Interrupted or not, the running jobs get until the deadline.
        while (p.busy > 0 && std::chrono::steady_clock::now() < deadline)
            p.idle.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + kInterruptCheck));
        if (p.busy > 0) {
            p.abandoned = true;
            for (auto& w : p.workers) w.detach();
            p.workers.clear();
            return false;
        }
    }
    p.Stop();
    return true;
}

void TaskPool::RunContinuations() {
    std::vector<std::shared_ptr<detail::TaskStateBase>> finished;
    {
        auto& p = P();
        std::lock_guard<std::mutex> lock(p.mutex);
        finished.swap(p.finished);
    }
    for (auto& state : finished) {
        // Moved out first, since a callback may call Then on the same task; that adds to the
        // emptied list and queues the state for the next call.
        auto continuations = std::move(state->continuations);
        state->continuations.clear();
        for (auto& fn : continuations) fn();
    }
}

namespace {
std::atomic<bool> g_waitEachFrame{false};
std::atomic<double> g_frameBudget{0.0};
}  // namespace

void TaskPool::SetFrameBudget(double seconds) {
    g_frameBudget = seconds > 0.0 ? seconds : 0.0;
}
double TaskPool::frameBudget() {
    return g_frameBudget;
}

void TaskPool::SetWaitEachFrame(bool wait) {
    g_waitEachFrame = wait;
}
bool TaskPool::waitEachFrame() {
    return g_waitEachFrame;
}

void TaskPool::WaitIdle() {
    auto& p = P();
    if (p.cooperative) {
        // Jobs queued by the jobs themselves run too.
        while (p.RunOneHere()) {
        }
        RunContinuations();
        return;
    }
    {
        std::unique_lock<std::mutex> lock(p.mutex);
        WaitOnIdle(p, lock, std::chrono::steady_clock::time_point::max(),
                   [&p] { return p.jobs.empty() && p.busy == 0; });
    }
    RunContinuations();
}

int TaskPool::workerCount() {
    auto& p = P();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.EnsureWorkers();
    return static_cast<int>(p.workers.size());
}

void TaskPool::Shutdown() {
    P().Stop();
}

void TaskPool::SetCooperative(bool cooperative, double secondsPerFrame) {
    auto& p = P();
    if (cooperative) p.Stop();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.cooperative = cooperative;
    p.cooperativeBudget = cooperative && secondsPerFrame > 0.0 ? secondsPerFrame : 0.0;
}

bool TaskPool::cooperative() {
    return P().cooperative;
}

double TaskPool::cooperativeBudget() {
    return P().cooperativeBudget;
}

int TaskPool::RunQueuedJobs(std::chrono::steady_clock::time_point deadline) {
    auto& p = P();
    if (!p.cooperative) return 0;
    int ran = 0;
    while ((ran == 0 || std::chrono::steady_clock::now() < deadline) && p.RunOneHere()) ++ran;
    return ran;
}

}  // namespace engine
