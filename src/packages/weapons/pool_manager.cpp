/*
 * Keeps copies of templates for reuse, so that spawning usually wakes an idle object instead of
 * building one. Each template has a pool with an idle list and a live list; Spawn moves a copy
 * from idle to live and Return moves it back, with m_idle on the copy's Poolable telling which
 * side it is on. Idle copies are parked under an inactive root. Listeners run in the middle of
 * both moves and may spawn, return or destroy objects, so the code holds Refs and tests them again
 * after such calls.
 */
#include "packages/weapons/pool_manager.h"

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"
#include "packages/weapons/poolable.h"

#include <algorithm>
#include <deque>

namespace pkg::weapons {

using namespace engine;

PoolManager* PoolManager::GetOrCreate() {
    if (PoolManager* p = Instance()) return p;
    GameObject* g = GameObject::Create("PoolManager");
    return g->AddComponent<PoolManager>();
}

GameObject* PoolManager::IdleRoot() {
    if (GameObject* g = m_idleRoot.Get()) return g;
    GameObject* g = GameObject::Create("Idle", gameObject());
    g->SetActive(false);
    m_idleRoot = Ref<GameObject>(g);
    return g;
}

void PoolManager::Register(const std::string& templateName, const PoolSettings& settings) {
    // Forgets an earlier finding that the template has no Poolable. A registered template doesn't
    // need one, because Adopt adds it to the copies.
    m_notPoolable.erase(templateName);
    Pool& pool = m_pools[templateName];
    pool.settings = settings;
    // The settings must be stored first, since Prewarm limits the count by their cap.
    Prewarm(templateName, settings.prewarm);
}

bool PoolManager::IsPoolable(const std::string& templateName) { return PoolFor(templateName) != nullptr; }

// Returns the pool for a template, learning on first use whether it has one. Null means it is
// unknown or not poolable. The verdict is remembered either way, so a template is not built again
// just to be tested.
PoolManager::Pool* PoolManager::PoolFor(const std::string& templateName) {
    if (auto it = m_pools.find(templateName); it != m_pools.end()) return &it->second;
    if (m_notPoolable.count(templateName) || !TheWorld().HasTemplate(templateName)) return nullptr;
    // Learn it from one copy: poolable when the template's root carries a Poolable.
    GameObject* probe = TheWorld().Instantiate(templateName, IdleRoot());
    if (!probe) return nullptr;
    if (!probe->GetComponent<Poolable>()) {
        m_notPoolable.insert(templateName);
        TheWorld().DestroyImmediate(probe);
        return nullptr;
    }
    Pool& pool = m_pools[templateName];
    // The probe becomes the pool's first idle copy instead of being thrown away.
    pool.idle.emplace_back(Adopt(probe, templateName, pool));
    return &pool;
}

GameObject* PoolManager::MakeCopy(const std::string& templateName, Pool& pool) {
    GameObject* obj = TheWorld().Instantiate(templateName, IdleRoot());
    return obj ? Adopt(obj, templateName, pool) : nullptr;
}

// Turns a fresh object into an idle copy of this pool. It does not add it to the idle list:
// PoolFor and Prewarm do that, while Spawn uses the copy at once.
GameObject* PoolManager::Adopt(GameObject* obj, const std::string& templateName, Pool& pool) {
    GameObject* idle = IdleRoot();
    obj->SetActive(false);
    if (obj->Parent() != idle) obj->SetParent(idle, false);
    Poolable* p = obj->GetComponent<Poolable>();
    if (!p) p = obj->AddComponent<Poolable>();
    p->m_template = templateName;
    p->m_pool = Ref<PoolManager>(this);
    p->m_idle = true;
    p->m_spawned = false;
    // Kept so that Spawn can undo a scale change made during an earlier use.
    p->m_scale = obj->transform().LocalScale();
    ++pool.created;
    return obj;
}

// Drops copies that were destroyed from outside. Run before the lists are counted, so that dead
// entries don't use up the cap.
void PoolManager::Prune(Pool& pool) {
    std::erase_if(pool.idle, [](const Ref<GameObject>& r) { return !r; });
    std::erase_if(pool.live, [](const Ref<GameObject>& r) { return !r || r->IsDestroyed(); });
}

void PoolManager::Prewarm(const std::string& templateName, int count) {
    Pool* pool = PoolFor(templateName);
    if (!pool) return;
    Prune(*pool);
    // Live copies count too and the cap wins: a count of 5 with a cap of 3 and one live copy
    // leaves two idle.
    const int target = std::min(count, pool->settings.cap);
    while (static_cast<int>(pool->idle.size() + pool->live.size()) < target) {
        GameObject* obj = MakeCopy(templateName, *pool);
        if (!obj) return;
        pool->idle.emplace_back(obj);
    }
}

namespace {
// Lists of a pooled object's parts, reused from spawn to spawn. Spawn and Return nest (a
// listener may spawn another effect), so each nesting level has its own list; a deque keeps the
// outer levels' lists in place while a deeper one is added.
template <class T>
class PartsList {
public:
    PartsList() {
        // A level is added the first time that depth is reached and then kept, so its vector's
        // capacity serves later calls. The destructor steps back one level, which relies on the
        // lists being released in reverse order, as scoped locals are.
        if (t_depth == t_levels.size()) t_levels.emplace_back();
        m_list = &t_levels[t_depth++];
    }
    ~PartsList() { --t_depth; }
    PartsList(const PartsList&) = delete;
    PartsList& operator=(const PartsList&) = delete;
    // obj's components of type T in its active hierarchy (or all of it).
    std::vector<T*>& Of(const GameObject* obj, bool includeInactive = false) {
        obj->GetComponentsInChildren<T>(*m_list, includeInactive);
        return *m_list;
    }

private:
    static thread_local std::deque<std::vector<T*>> t_levels;
    static thread_local size_t t_depth;
    std::vector<T*>* m_list;
};
template <class T>
thread_local std::deque<std::vector<T*>> PartsList<T>::t_levels;
template <class T>
thread_local size_t PartsList<T>::t_depth = 0;
}  // namespace

// Sources are tried in order: an idle copy, a new one while live copies are below the cap, then
// the oldest live one if the settings allow recycling. The result is null when none of them gives
// an object. Templates that aren't poolable are simply instantiated.
GameObject* PoolManager::Spawn(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                               GameObject* parent) {
    Pool* pool = PoolFor(templateName);
    if (!pool) return TheWorld().Instantiate(templateName, position, rotation, parent);
    Prune(*pool);
    GameObject* obj = nullptr;
    if (!pool->idle.empty()) {
        obj = pool->idle.back().Get();
        pool->idle.pop_back();
    } else if (static_cast<int>(pool->live.size()) < pool->settings.cap) {
        obj = MakeCopy(templateName, *pool);
    } else if (pool->settings.recycleOldest && !pool->live.empty()) {
        GameObject* oldest = pool->live.front().Get();
        // Return runs the oldest copy's despawn listeners and puts it at the back of the idle
        // list, where the next line picks it up. New copies join the live list at its end, so the
        // front is the oldest.
        Return(oldest, oldest->GetComponent<Poolable>());
        obj = pool->idle.empty() ? nullptr : pool->idle.back().Get();
        if (obj) pool->idle.pop_back();
    }
    if (!obj) {
        Log::Warning("PoolManager: \"{}\" is at its cap of {}", templateName, pool->settings.cap);
        return nullptr;
    }
    Poolable* p = obj->GetComponent<Poolable>();
    obj->SetParent(parent, false);
    obj->transform().SetLocalScale(p->m_scale);
    // Placed before it is activated, so code that runs on waking already sees the final parent and
    // position.
    obj->transform().SetPositionAndRotation(position, rotation);
    p->m_idle = false;
    p->m_spawned = true;
    pool->live.emplace_back(obj);
    Ref<GameObject> ref(obj);
    obj->SetActive(true);  // wakes it (first use) and arms its lifetime
    // Waking runs component code that may destroy the copy or send it back to the pool; its spawn
    // listeners must not run then.
    if (!ref || p->m_idle) return ref.Get();
    PartsList<ParticleSystem> particles;
    for (ParticleSystem* ps : particles.Of(obj)) {
        // Removes particles left from the previous use before the effect starts again.
        ps->Clear();
        if (ps->settings.playOnAwake) ps->Play();
    }
    PartsList<PoolListener> listeners;
    for (PoolListener* l : listeners.Of(obj)) l->OnSpawn();
    if (ref) p->onSpawn.Invoke();
    return ref.Get();
}

void PoolManager::Despawn(GameObject* obj, float delay) {
    if (!obj) return;
    Poolable* p = obj->GetComponent<Poolable>();
    // Objects this pool didn't make are destroyed after the delay, so callers can pass what Spawn
    // returned for a template that isn't pooled.
    if (!p || p->m_pool.Get() != this) {
        engine::Destroy(obj, delay);
        return;
    }
    p->Despawn(delay);
}

void PoolManager::Return(GameObject* obj, Poolable* p) {
    // A second return of the same copy stops here, which keeps it from entering the idle list
    // twice.
    if (!obj || !p || p->m_idle) return;
    Ref<GameObject> ref(obj);
    {
        PartsList<PoolListener> listeners;
        for (PoolListener* l : listeners.Of(obj)) l->OnDespawn();
    }
    if (ref) p->onDespawn.Invoke();
    // A listener may have destroyed the copy or returned it already, in which case the work below
    // is done or pointless.
    if (!ref || p->m_idle) return;
    p->m_idle = true;
    p->m_spawned = false;
    {
        PartsList<ParticleSystem> particles;
        // Must come before SetActive(false), because the default search finds only parts in the
        // active hierarchy.
        for (ParticleSystem* ps : particles.Of(obj)) ps->Stop(true);
    }
    obj->SetActive(false);
    obj->SetParent(IdleRoot(), false);
    PartsList<Rigidbody> bodies;
    // The object is inactive by now, so inactive parts are included. Without the reset a body
    // would start its next use with its old speed.
    for (Rigidbody* rb : bodies.Of(obj, true)) {
        rb->SetVelocity(glm::vec3(0.f));
        rb->SetAngularVelocity(glm::vec3(0.f));
    }
    auto it = m_pools.find(p->m_template);
    if (it == m_pools.end()) return;
    Pool& pool = it->second;
    std::erase_if(pool.live, [&](const Ref<GameObject>& r) { return r.Get() == obj || !r; });
    pool.idle.emplace_back(obj);
}

int PoolManager::IdleCount(const std::string& templateName) const {
    auto it = m_pools.find(templateName);
    if (it == m_pools.end()) return 0;
    return static_cast<int>(std::count_if(it->second.idle.begin(), it->second.idle.end(), [](auto& r) { return bool(r); }));
}

int PoolManager::LiveCount(const std::string& templateName) const {
    auto it = m_pools.find(templateName);
    if (it == m_pools.end()) return 0;
    // A destroyed object can still be reachable through its Ref for a while, so both tests are
    // needed.
    return static_cast<int>(std::count_if(it->second.live.begin(), it->second.live.end(),
                                          [](auto& r) { return r && !r->IsDestroyed(); }));
}

// Counts copies ever adopted; it doesn't go down when one is destroyed.
int PoolManager::CreatedCount(const std::string& templateName) const {
    auto it = m_pools.find(templateName);
    return it == m_pools.end() ? 0 : it->second.created;
}

}  // namespace pkg::weapons
