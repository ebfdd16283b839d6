/*
 * Holds the state of the one running engine and takes it down in order. Typed slots are found by
 * an id per type, and m_owned records which of them the context must destroy. ShutDown may run
 * before the destructor, which calls it again harmlessly.
 */
#include "engine/core/context.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// Atomic because threads may ask for the ids of different types at the same moment.
std::atomic<size_t> g_nextSlot{0};
}  // namespace

size_t detail::NextSlotId() { return g_nextSlot.fetch_add(1); }

Context::Context(uint64_t seed) : m_random(seed) {
    if (s_current) throw std::logic_error("only one engine may run at a time");
    m_world = std::make_unique<World>();
    m_scenes = std::make_unique<SceneManager>(*m_world);
    s_current = this;
}

Context::~Context() {
    ShutDown();
    if (s_current == this) s_current = nullptr;
}

void Context::NoEngine() { throw std::logic_error("no engine is running"); }

void Context::ShutDown() {
    if (m_scenes) {
        for (Scene* s : {m_scenes->ActiveScene(), m_scenes->PersistentScene()}) m_world->DestroySceneObjects(s);
    }
    // The scene manager was built on a reference to the world, so it goes first.
    m_scenes.reset();
    m_world.reset();
    // Newest first: later state may lean on earlier state while it goes.
    while (!m_owned.empty()) {
        std::unique_ptr<OwnedBase> last = std::move(m_owned.back());
        m_owned.pop_back();
        // The slot is cleared before the value is destroyed, so Find cannot return a
        // half-destroyed object.
        m_slots[last->id] = nullptr;
        last.reset();
    }
}

void Context::AddSystem(System* s) {
    if (std::find(m_systems.begin(), m_systems.end(), s) == m_systems.end()) m_systems.push_back(s);
}

void Context::RemoveSystem(System* s) { std::erase(m_systems, s); }

void Context::Keep(size_t id, void* p, std::unique_ptr<OwnedBase> owned) {
    if (id >= kSlots) throw std::logic_error("too many kinds of per-engine state");
    m_slots[id] = p;
    if (owned) {
        owned->id = id;
        m_owned.push_back(std::move(owned));
    }
}

}  // namespace engine
