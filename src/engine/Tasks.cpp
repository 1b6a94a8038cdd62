/*
 * Runs queued jobs on a few worker threads and hands finished tasks to whoever calls
 * RunContinuations. One mutex guards the job queue, the busy count and the finished list; jobs and
 * continuations run outside it, so they can enqueue or complete more work. Workers start on first
 * demand, and again after a shutdown.
 */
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
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    std::vector<std::thread> workers;
    std::vector<std::shared_ptr<detail::TaskStateBase>> finished;
    int busy = 0;
    bool stopping = false;

    ~Pool() { Stop(); }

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

    void EnsureWorkers() {
        if (!workers.empty()) return;
        unsigned hw = std::thread::hardware_concurrency();
        // Leaves one hardware thread free within a range of 1 to 4 workers: 8 threads give 7, cut
        // to 4; an unknown count of 0 gives 1.
        int n = std::clamp(static_cast<int>(hw > 1 ? hw - 1 : 1), 1, 4);
        for (int i = 0; i < n; ++i) workers.emplace_back([this] { Work(); });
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
    std::lock_guard<std::mutex> lock(p.mutex);
    p.finished.push_back(std::move(state));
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
}  // namespace

void TaskPool::SetWaitEachFrame(bool wait) { g_waitEachFrame = wait; }
bool TaskPool::waitEachFrame() { return g_waitEachFrame; }

void TaskPool::WaitIdle() {
    auto& p = P();
    {
        std::unique_lock<std::mutex> lock(p.mutex);
        p.idle.wait(lock, [&p] { return p.jobs.empty() && p.busy == 0; });
    }
    RunContinuations();
}

int TaskPool::workerCount() {
    auto& p = P();
    std::lock_guard<std::mutex> lock(p.mutex);
    p.EnsureWorkers();
    return static_cast<int>(p.workers.size());
}

void TaskPool::Shutdown() { P().Stop(); }

}  // namespace engine
