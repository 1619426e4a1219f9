// How work reaches the owner's thread: the device link posts what its
// threads learn (answers, the mouse's change reports, a pass that has left)
// and the owner runs it in order on its own thread. The window posts onto
// its event loop; tavrinctl and the tests use the queue below.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class IDispatcher {
public:
    virtual ~IDispatcher() = default;
    // Thread-safe; the work runs later on the owner's thread.
    virtual void Post(std::function<void()> work) = 0;
};

class CQueueDispatcher : public IDispatcher {
public:
    void Post(std::function<void()> work) override;
    // Runs what is queued now; returns how many ran.
    int RunPending();
    // Waits up to `timeout` for work, then runs what is queued.
    int WaitAndRun(std::chrono::milliseconds timeout);

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_queue;
};
