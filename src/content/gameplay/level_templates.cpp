// The levels: one template per career level, the survival, flag-mode and free-drive arenas.
// Instantiating one builds the arena in its environment's look, the LevelController with the
// spawn point and kill target, the enemy groups (inactive until the controller wakes them) and
// the collectibles. The controller's Awake spawns the stored truck inside that same call.
#include "content/data/content_db.h"
#include "content/gameplay/arena_build.h"
#include "content/gameplay/hazard_build.h"
#include "content/gameplay/gameplay_content.h"
#include "content/gameplay/level_stunts.h"
#include "content/gameplay/template_names.h"
#include "content/gameplay/vehicle_build.h"

#include "engine/audio/audio_source.h"
#include "game/world/pickups/pick_up.h"
#include "game/match/level_controller.h"
#include "game/match/modes/flag_mode_handler.h"
#include "game/match/modes/survival_waves.h"
#include "game/match/prefabs_container.h"
#include "game/world/ai_group.h"
#include "game/world/pickups/collectible_respawn.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/runtime/engine.h"

#include <algorithm>
#include <map>
#include <memory>

namespace content {

using namespace engine;

namespace {

// One enemy group with its car names already turned into template names and its lift worked out at
// registration, so BuildLevel needs no content database.
struct GroupSpawn {
    AIGroupDef def;
    std::vector<std::string> templates;
    float lift = 0.f;  // the tallest of its cars' ride heights
};

// CollectiblesOf fills this positionally, so field order matters. Items and coins give only the
// first two fields and keep the defaults: no value override and not used up.
struct Collectible {
    std::string templateName;
    glm::vec3 position{0.f};
    float healthValuePercentage = -1.f;  // packs: this x 100 rounds; below 0 the template's own
    bool usedUp = false;                 // a consumable pickup, gone once collected (coins cycle)
};

// Shared by the templates of all levels with the same environment id. `look` stays null until the
// first of those levels is instantiated.
struct LookSlot {
    EnvironmentDef env;
    std::shared_ptr<EnvironmentLook> look;
};

// What a level's registered builder keeps between calls. The names, lifts and collectibles are
// filled at registration; `look` and `arena` stay empty until the first instantiation, and
// `arenaPrepared` records that they are ready.
struct LevelTemplate {
    std::string name;
    LevelDef def;
    std::shared_ptr<LookSlot> lookSlot;
    std::shared_ptr<EnvironmentLook> look;
    std::vector<ArenaPiece> arena;
    bool arenaPrepared = false;
    std::vector<GroupSpawn> groups;
    std::vector<Collectible> collectibles;
    float playerLift = 0.f;
    float racerLift = 0.f;  // the tallest flag-mode opponent's ride height
};

const std::string& PickupTemplate(PickUpType t) {
    switch (t) {
        case PickUpType::Health: return templates::kPickUpHealth;
        case PickUpType::Bullets: return templates::kPickUpBullets;
        case PickUpType::Missile: return templates::kPickUpMissile;
        case PickUpType::NOS: return templates::kPickUpNOS;
    }
    // Reached only when the value matches none of the cases above, for example a bad number cast
    // to the enum; it then counts as health.
    return templates::kPickUpHealth;
}

const std::string& ItemTemplate(ItemType t) {
    switch (t) {
        case ItemType::Health: return templates::kItemHealth;
        case ItemType::MoneyBriefcase: return templates::kItemMoneyBriefcase;
        case ItemType::MoneyPack: return templates::kItemMoneyPack;
        case ItemType::ShowRewardedVideo: return templates::kItemShowRewardedVideo;
    }
    return templates::kItemHealth;
}

// Flattens pickups, items and coin lines into one list in that order. Only pickups are marked used
// up, so only they can get a respawning spot in BuildLevel.
std::vector<Collectible> CollectiblesOf(const LevelDef& level) {
    std::vector<Collectible> out;
    for (const PickupDef& p : level.pickups)
        out.push_back({PickupTemplate(p.pickUpType), p.position, p.healthValuePercentage, true});
    for (const ItemDef& i : level.items) out.push_back({ItemTemplate(i.itemType), i.position});
    for (const CoinLineDef& line : level.coins)
        for (int i = 0; i < line.count; ++i) {
            // Spreads the coins evenly with one on each end: a count of 5 gives k = 0, 0.25, 0.5,
            // 0.75 and 1. A single coin sits at `from`, since count - 1 would divide by zero, and
            // a count of 0 places none.
            const float k = line.count > 1 ? static_cast<float>(i) / static_cast<float>(line.count - 1) : 0.f;
            out.push_back({templates::kCoin, glm::mix(line.from, line.to, k)});
        }
    return out;
}

// Builds one instance of the level under `parent`. `t.look` must be set before the call because it
// is dereferenced at once; the registered builder sees to that.
GameObject* BuildLevel(const LevelTemplate& t, GameObject* parent) {
    const LevelDef& def = t.def;
    GameObject* root = GameObject::Create(t.name, parent);

    GameObject* env = GameObject::Create("Environment", root);
    ApplyEnvironment(*t.look, env);
    GameObject* arena = GameObject::Create("Arena", root);
    for (const ArenaPiece& piece : t.arena) BuildPiece(piece, arena);
    BuildHazards(def.hazards, *t.look, root);

    auto* lc = root->AddComponent<LevelController>();
    lc->levelType = static_cast<LevelController::LevelType>(static_cast<int>(def.levelType));
    // The lifted point is stored here and also handed to BuildFallCatch below, which adds its own
    // drop height on top of it.
    lc->playerPosition.position = def.playerPosition.position + glm::vec3(0.f, t.playerLift, 0.f);
    lc->playerPosition.rotation = EulerToQuat(def.playerPosition.rotation);
    lc->tagetkill = def.tagetkill;

    GameObject* groups = GameObject::Create("EnemyGroups", root);
    // Runs in step with `def.groups`: BuildCutSceneSpots pairs entry i here with the position of
    // group i there. Skipping a group in this loop would make later spots wake the wrong one.
    std::vector<AIGroup*> made;
    for (size_t i = 0; i < t.groups.size(); ++i) {
        const GroupSpawn& s = t.groups[i];
        const AIGroupDef& g = s.def;
        GameObject* obj = GameObject::Create("AIGroup " + std::to_string(i), groups);
        // Only the group object is raised by the lift. The cut-scene spots read the unlifted
        // position from the level data.
        obj->transform().SetPositionAndRotation(g.position + glm::vec3(0.f, s.lift, 0.f), EulerToQuat(g.rotation));
        auto* group = obj->AddComponent<AIGroup>();
        group->enemyTemplates = s.templates;
        group->m_IsSequntial = g.m_IsSequntial;
        group->m_EnableSpawning = g.m_EnableSpawning;
        group->m_MakeAgentsChildren = g.m_MakeAgentsChildren;
        group->maxObjectsToInstantiate = g.maxObjectsToInstantiate;
        group->m_MaxCountAtATime = g.m_MaxCountAtATime;
        group->m_SpawnInterval = g.m_SpawnInterval;
        group->initialWaitTimeToStart = g.initialWaitTimeToStart;
        group->instantiateOnFacingPlayerFlag = g.instantiateOnFacingPlayerFlag;
        group->canShootBullets = g.canShootBullets;
        group->canShootMissiles = g.canShootMissiles;
        // Woken by the level controller.
        obj->SetActive(false);
        // Keeps the order of the level's groups, which the wave setup below relies on to look
        // groups up by number.
        lc->EnemyInstantiatorToEnable.emplace_back(obj);
        made.push_back(group);
    }
    if (def.waves) {
        auto* waves = root->AddComponent<SurvivalWaves>();
        const WavesDef& w = *def.waves;
        // A positional list, so it has to follow the order in which the rules' fields are
        // declared.
        waves->rules = {w.waveSeconds, w.intervalScale, w.minInterval, w.capEvery, w.maxCap, w.toughnessPerWave};
        // The wave data names groups by their index in the level, so this can run only after the
        // loop above has added them all.
        for (int i : def.waves->groups)
            if (AIGroup* g = lc->EnemyInstantiatorToEnable.at(static_cast<size_t>(i))->GetComponent<AIGroup>())
                waves->groups.emplace_back(g);
    }
    BuildLevelStunts(def, root);
    BuildFallCatch(def, lc->playerPosition.position, root);
    BuildCutSceneSpots(def, made, root);

    // Pickup templates come from their own builder; a name it has not registered is left out.
    World& world = Engine::Get().GetWorld();
    GameObject* items = GameObject::Create("Collectibles", root);
    for (const Collectible& c : t.collectibles) {
        if (!world.HasTemplate(c.templateName)) continue;
        // A used-up pickup in a level with a respawn time above 0 gets a spot object that places
        // it. With a time of 0 or less it is instantiated once below, like items and coins.
        if (c.usedUp && def.collectibleRespawnSeconds > 0.f) {
            GameObject* spot = GameObject::Create("Spot " + c.templateName, items);
            spot->transform().SetPosition(c.position);
            auto* respawn = spot->AddComponent<CollectibleRespawn>();
            respawn->templateName = c.templateName;
            respawn->respawnSeconds = def.collectibleRespawnSeconds;
            respawn->healthValuePercentage = c.healthValuePercentage;
            // Comes last because the spot's template name, delay and value have to be set before
            // it places the pickup.
            respawn->Place();
            continue;
        }
        GameObject* placed = world.Instantiate(c.templateName, c.position, glm::quat(1.f, 0.f, 0.f, 0.f), items);
        // A value of 0 is a real override and is applied; only negative values leave the
        // template's own. The search includes inactive children.
        if (placed && c.healthValuePercentage >= 0.f)
            if (PickUp* pack = placed->GetComponentInChildren<PickUp>(true)) pack->healthValuePercentage = c.healthValuePercentage;
    }

    // Where the flag mode puts the flag and the opponents, and the handler that does it.
    if (def.flagMode) {
        auto* handler = root->AddComponent<FlagModeHandler>();
        // Racers are named by their place in the flag mode's list, not by car index; `carIndex`
        // serves only to find the ride height at registration.
        for (size_t i = 0; i < def.flagMode->m_Prefabs.size(); ++i)
            handler->m_Prefabs.push_back(templates::FlagRacer(static_cast<int>(i)));
        // Opponents start at the data point plus the tallest racer's ride height, while the flag
        // points below are copied as they are.
        for (const Placement& p : def.flagMode->enemySpawnPoints)
            handler->enemySpawnPoints.push_back({p.position + glm::vec3(0.f, t.racerLift, 0.f), EulerToQuat(p.rotation)});
        handler->m_SpawnPoints = def.flagMode->m_SpawnPoints;
        handler->initialWaitTimeToStart = def.flagMode->initialWaitTimeToStart;
        handler->enemyRespawnWait = def.flagMode->enemyRespawnWait;
        // Bare marker objects at the positions from the data. The handler got its own copies
        // above, so the enemy markers sit lower than the handler's points by `racerLift`.
        GameObject* marks = GameObject::Create("FlagMode", root);
        for (size_t i = 0; i < def.flagMode->m_SpawnPoints.size(); ++i)
            GameObject::Create("FlagSpawnPoint " + std::to_string(i), marks)
                ->transform()
                .SetPosition(def.flagMode->m_SpawnPoints[i]);
        for (size_t i = 0; i < def.flagMode->enemySpawnPoints.size(); ++i) {
            const Placement& p = def.flagMode->enemySpawnPoints[i];
            GameObject::Create("EnemySpawnPoint " + std::to_string(i), marks)
                ->transform()
                .SetPositionAndRotation(p.position, EulerToQuat(p.rotation));
        }
    }
    return root;
}

// Resolves all that depends on the database now and registers a builder that owns the result
// through a shared pointer. `def` is copied, so the template does not depend on the caller's level
// staying alive.
void RegisterLevel(const ContentDb& db, const std::string& name, const LevelDef& def, float playerLift,
                   std::map<std::string, std::shared_ptr<LookSlot>>& looks) {
    auto t = std::make_shared<LevelTemplate>();
    t->name = name;
    t->def = def;
    const EnvironmentDef& env = db.EnvironmentOf(def);
    // Levels of one environment share its look, made with the first of them that is built.
    auto& slot = looks[env.id];
    // The first level registered with an environment id creates the slot with a copy of that
    // environment; later ones with the same id just share it.
    if (!slot) slot = std::make_shared<LookSlot>(LookSlot{env, nullptr});
    t->lookSlot = slot;
    for (const AIGroupDef& g : def.groups) {
        GroupSpawn s;
        s.def = g;
        for (size_t i = 0; i < g.enemies.size(); ++i) {
            s.templates.push_back(templates::Enemy(g.enemies[i]));
            // `enemyIndices` runs parallel to `enemies`. A car without an index still gets its
            // template but adds nothing to the lift. Ride heights of 0.6 and 0.9 give the whole
            // group a lift of 0.9.
            if (i < g.enemyIndices.size())
                s.lift = std::max(s.lift, RideHeight(db.enemies[static_cast<size_t>(g.enemyIndices[i])].wheels));
        }
        t->groups.push_back(std::move(s));
    }
    t->collectibles = CollectiblesOf(def);
    if (def.flagMode)
        for (const FlagModeDef::Racer& r : def.flagMode->m_Prefabs)
            t->racerLift = std::max(t->racerLift, RideHeight(db.enemies[static_cast<size_t>(r.carIndex)].wheels));
    t->playerLift = playerLift;
    // The arena's meshes are made when the level is first built: a run plays a few of its levels.
    Engine::Get().GetWorld().RegisterTemplate(name, [t](GameObject* parent) {
        // `t` is shared by every call of this builder, so a replayed level reuses its look and
        // meshes. The look has to come first, since PrepareArena and BuildLevel both dereference
        // it, and the flag is set only once both are done.
        if (!t->arenaPrepared) {
            if (!t->lookSlot->look) t->lookSlot->look = MakeEnvironmentLook(t->lookSlot->env);
            t->look = t->lookSlot->look;
            t->arena = PrepareArena(t->def, *t->look);
            t->arenaPrepared = true;
        }
        return BuildLevel(*t, parent);
    });
}

}  // namespace

void RegisterLevelTemplates(const ContentDb& db) {
    RegisterHazardTemplates();
    // Spawn points are the ground under the wheels; the truck's root goes up by its ride height.
    // Any truck may be the stored one, so lift by the tallest and let the others drop a little.
    float lift = 0.f;
    for (const TruckDef& t : db.trucks) lift = std::max(lift, RideHeight(t.wheels));
    // Needed only while registering. The slots outlive this map because each level's template
    // holds its own pointer to one.
    std::map<std::string, std::shared_ptr<LookSlot>> looks;
    for (size_t i = 0; i < db.careerLevels.size(); ++i)
        RegisterLevel(db, templates::CareerLevel(static_cast<int>(i)), db.careerLevels[i], lift, looks);
    RegisterLevel(db, templates::kSurvivalLevel, db.survival, lift, looks);
    RegisterLevel(db, templates::kFlagsLevel, db.flags, lift, looks);
    RegisterLevel(db, templates::kFreeDriveLevel, db.freeDrive, lift, looks);
}

// Lists the names under which trucks and levels are instantiated. The level names have to match
// those used in RegisterLevelTemplates, so a change to either function needs the same change in
// the other.
void FillTruckAndLevelPrefabs(const ContentDb& db, PrefabsContainer& prefabs) {
    // Cleared first, as is the career list below, so a second call replaces the entries instead of
    // doubling them.
    prefabs.playerPrefabs.clear();
    // The list follows the order of `db.trucks`, but each name is made from the truck's own
    // `index`, not from its place in the list.
    for (const TruckDef& t : db.trucks) prefabs.playerPrefabs.push_back(templates::PlayerTruck(t.index));
    prefabs.careerModeLevels.clear();
    for (size_t i = 0; i < db.careerLevels.size(); ++i)
        prefabs.careerModeLevels.push_back(templates::CareerLevel(static_cast<int>(i)));
    prefabs.survivalMode = templates::kSurvivalLevel;
    prefabs.flagsMode = templates::kFlagsLevel;
    prefabs.freeDriveMode = templates::kFreeDriveLevel;
}

}  // namespace content
