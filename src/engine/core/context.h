#pragma once
// What core's own code reaches of the running engine: the clock, the objects and scenes, the random
// source, the main-thread queue and the frame-loop systems. The engine (engine/runtime/engine.h) is
// the one context; the subsystems below it, and packages and content above, find their per-engine
// state in its typed slots, so a new engine starts clean and takes every such value with it.
#include "engine/core/main_thread.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {
size_t NextSlotId();
template <class T>
size_t SlotId() {
    static const size_t id = NextSlotId();
    return id;
}
}  // namespace detail

class Context {
public:
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The running engine's context; Get throws when none runs.
    static Context& Get() {
        if (!s_current) NoEngine();
        return *s_current;
    }
    static Context* TryGet() { return s_current; }

    Clock& GetClock() { return m_clock; }
    World& GetWorld() { return *m_world; }
    SceneManager& Scenes() { return *m_scenes; }
    Random& GetRandom() { return m_random; }
    MainThreadQueue& Queue() { return m_queue; }

    void AddSystem(System* s);
    void RemoveSystem(System* s);
    const std::vector<System*>& Systems() const { return m_systems; }

    // Per-engine state by type. The engine provides its own parts (not owned); anything else that
    // is default-constructible is made on first use and destroyed with the engine, newest first,
    // after the scene objects. Slot throws for a missing type it cannot make.
    template <class T>
    T* Find() const {
        const size_t id = detail::SlotId<T>();
        return id < kSlots ? static_cast<T*>(m_slots[id]) : nullptr;
    }
    template <class T>
    T& Slot() {
        if (T* p = Find<T>()) return *p;
        if constexpr (std::is_default_constructible_v<T>) {
            auto owned = std::make_unique<Owned<T>>();
            T* p = &owned->value;
            Keep(detail::SlotId<T>(), p, std::move(owned));
            return *p;
        } else {
            throw std::logic_error("this engine has no such part");
        }
    }
    // Null clears the slot.
    template <class T>
    void Provide(T* p) {
        Keep(detail::SlotId<T>(), p, nullptr);
    }

protected:
    explicit Context(uint64_t seed);
    ~Context();
    // Scene objects go first, with their hooks (they may still read any engine state), then every
    // other object, then the slots made on first use.
    void ShutDown();

private:
    struct OwnedBase {
        virtual ~OwnedBase() = default;
        size_t id = 0;
    };
    template <class T>
    struct Owned : OwnedBase {
        T value;
    };
    void Keep(size_t id, void* p, std::unique_ptr<OwnedBase> owned);
    [[noreturn]] static void NoEngine();

    static constexpr size_t kSlots = 64;
    inline static Context* s_current = nullptr;

    Clock m_clock;
    Random m_random;
    MainThreadQueue m_queue;
    std::unique_ptr<World> m_world;
    std::unique_ptr<SceneManager> m_scenes;
    std::vector<System*> m_systems;
    // Fixed, so a slot's address never moves while another thread reads one that was set earlier.
    std::array<void*, kSlots> m_slots{};
    std::vector<std::unique_ptr<OwnedBase>> m_owned;  // in the order made
};

// Shorthands for game code.
inline World& TheWorld() { return Context::Get().GetWorld(); }
inline void Destroy(GameObject* g, float delay = 0.f) { Context::Get().GetWorld().Destroy(g, delay); }
inline GameObject* Instantiate(const std::string& name, const glm::vec3& p, const glm::quat& r,
                               GameObject* parent = nullptr) {
    return Context::Get().GetWorld().Instantiate(name, p, r, parent);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Context::Get().GetWorld().FindObjectOfType<T>(includeInactive);
}
inline void DontDestroyOnLoad(GameObject* g) { Context::Get().Scenes().DontDestroyOnLoad(g); }

}  // namespace engine
