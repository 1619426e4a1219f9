#include "device/Dispatcher.h"

void CQueueDispatcher::Post(std::function<void()> work) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(work));
    }
    m_ready.notify_all();
}

int CQueueDispatcher::RunPending() {
    std::deque<std::function<void()>> queue;
    {
        std::lock_guard lock(m_mutex);
        queue.swap(m_queue);
    }
    for (auto& work : queue) work();
    return static_cast<int>(queue.size());
}

int CQueueDispatcher::WaitAndRun(std::chrono::milliseconds timeout) {
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait_for(lock, timeout, [this] { return !m_queue.empty(); });
    }
    return RunPending();
}
