#pragma once
// Recycles copies of templates instead of making and destroying them: the weapon effects, missiles
// and anything content marks poolable. One per scene (Instance(), a per-scene registration); idle
// copies sit inactive under it and go with it when the scene unloads.
//
//   PoolManager::GetOrCreate()->Spawn("Explosion", pos, rot);   // a reused copy, active again
//   ...->Despawn(obj, 2.f);                                     // back to the pool in 2 s
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/singleton.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pkg::weapons {

class Poolable;

struct PoolSettings {
    int prewarm = 0;           // copies made up front
    int cap = 64;              // most copies (idle + in use) of one template
    bool recycleOldest = true; // at the cap, take back the oldest copy in use; else Spawn gives null
};

// Instance() is the scene's pool manager, or null.
class PoolManager : public engine::Singleton<PoolManager, engine::Registration::PerScene> {
public:
    // The scene's pool manager, made on a new "PoolManager" object when there is none.
    static PoolManager* GetOrCreate();

    // Pools the engine template `templateName` with these settings (prewarming it).
    void Register(const std::string& templateName, const PoolSettings& settings = {});
    bool IsRegistered(const std::string& templateName) const { return m_pools.count(templateName) > 0; }
    // Registered, or a template whose copies carry a Poolable (learnt from one copy, which is kept).
    bool IsPoolable(const std::string& templateName);

    // A copy placed at `position`/`rotation` (world) under `parent`, active and reset. A template
    // that is not poolable is instantiated plainly (the copy is the caller's). Null at the cap
    // without recycling, or for an unknown template.
    engine::GameObject* Spawn(const std::string& templateName, const glm::vec3& position,
                              const glm::quat& rotation, engine::GameObject* parent = nullptr);
    // Back to its pool now or after `delay`; an object that is not pooled is destroyed.
    void Despawn(engine::GameObject* obj, float delay = 0.f);
    // Makes idle copies until `count` exist (within the cap).
    void Prewarm(const std::string& templateName, int count);

    int IdleCount(const std::string& templateName) const;
    int LiveCount(const std::string& templateName) const;
    // Copies that exist now, idle or in use.
    int TotalCount(const std::string& templateName) const { return IdleCount(templateName) + LiveCount(templateName); }
    // Copies ever made (reuse keeps this still).
    int CreatedCount(const std::string& templateName) const;

private:
    friend class Poolable;
    struct Pool {
        PoolSettings settings;
        std::vector<engine::Ref<engine::GameObject>> idle;
        std::deque<engine::Ref<engine::GameObject>> live;  // oldest first
        int created = 0;
    };
    Pool* PoolFor(const std::string& templateName);
    engine::GameObject* MakeCopy(const std::string& templateName, Pool& pool);
    engine::GameObject* Adopt(engine::GameObject* obj, const std::string& templateName, Pool& pool);
    engine::GameObject* IdleRoot();
    void Return(engine::GameObject* obj, Poolable* p);
    static void Prune(Pool& pool);

    std::map<std::string, Pool> m_pools;
    std::set<std::string> m_notPoolable;
    engine::Ref<engine::GameObject> m_idleRoot;
};

}  // namespace pkg::weapons
