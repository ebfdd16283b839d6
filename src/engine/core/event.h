#pragma once
// A list of listeners. Listeners may join or leave while the event is being raised.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = uint64_t;

    Id AddListener(Listener fn) {
        Id id = ++m_nextId;
        m_listeners.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(Id id) {
        for (auto& l : m_listeners)
            if (l.id == id) l.fn = nullptr;
        m_dirty = true;
        if (m_depth == 0) Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : m_listeners) l.fn = nullptr;
        m_dirty = true;
        if (m_depth == 0) Compact();
    }
    void Invoke(Args... args) {
        ++m_depth;
        // Index loop: listeners added during the call are not called this time.
        const size_t n = m_listeners.size();
        for (size_t i = 0; i < n; ++i) {
            if (m_listeners[i].fn) {
                auto fn = m_listeners[i].fn;  // survives removal of itself during the call
                fn(args...);
            }
        }
        if (--m_depth == 0 && m_dirty) Compact();
    }
    size_t ListenerCount() const {
        size_t c = 0;
        for (auto& l : m_listeners) c += l.fn ? 1 : 0;
        return c;
    }

private:
    struct Entry {
        Id id;
        Listener fn;
    };
    void Compact() {
        std::erase_if(m_listeners, [](const Entry& e) { return !e.fn; });
        m_dirty = false;
    }
    std::vector<Entry> m_listeners;
    Id m_nextId = 0;
    int m_depth = 0;
    bool m_dirty = false;
};

}  // namespace engine
