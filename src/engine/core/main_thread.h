#pragma once
// Actions posted from other threads (HTTP completions, ad callbacks) run on the main thread at the
// start of the next frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    void Post(std::function<void()> action) {
        std::lock_guard lock(m_mutex);
        m_actions.push_back(std::move(action));
    }
    // Runs what was posted before the call; actions posted while draining wait for the next frame.
    void Drain() {
        std::vector<std::function<void()>> now;
        {
            std::lock_guard lock(m_mutex);
            now.swap(m_actions);
        }
        for (auto& a : now) a();
    }
    size_t Pending() const {
        std::lock_guard lock(m_mutex);
        return m_actions.size();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_actions;
};

}  // namespace engine
