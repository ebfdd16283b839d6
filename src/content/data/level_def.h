#pragma once
// One level as data/levels/*.json describes it: the arena, its props and ramps, the player's spawn
// point, the enemy groups and what lies around to collect. Given names (tagetkill, levelType,
// m_SpawnInterval, ...) keep the game's spelling.
#include "content/data/hazard_def.h"
#include "content/data/shape_def.h"

#include <optional>
#include <string>
#include <vector>

namespace content {

// LevelController.LevelType.
enum class LevelType { ArcadeMode = 0, SurvivalMode = 1, FlagsMode = 2 };

struct Placement {
    glm::vec3 position{0.f};
    glm::vec3 rotation{0.f};  // Euler degrees
};

// The arena is centred on the origin: x in [-size.x/2, size.x/2], z in [-size.y/2, size.y/2].
struct ArenaDef {
    glm::vec2 size{150.f, 150.f};
    float wallHeight = 4.f;
    float wallThickness = 2.f;
    std::string wallColor = "wall";  // environment palette key
    std::string wallTopColor = "wallTop";
};

enum class ObstacleKind { Box, Crate, Barrel, Container, Rock, Wall, Pillar, TireStack };
// Static props never move; dynamic ones are pushed around; breakable ones shatter on contact.
enum class ObstacleBody { Static, Dynamic, Breakable };

struct ObstacleDef {
    ObstacleKind kind = ObstacleKind::Box;
    glm::vec3 position{0.f};  // centre of the base, on the ground at y 0
    glm::vec3 rotation{0.f};
    glm::vec3 size{1.f};
    std::string color;        // environment palette key
    ObstacleBody body = ObstacleBody::Static;
    float mass = 0.f;         // kg; dynamic and breakable only
};

// A wedge rising from its front edge (-Z) to `height` at the back edge (+Z), before rotation.
struct RampDef {
    glm::vec3 position{0.f};  // centre of the footprint
    glm::vec3 rotation{0.f};
    float length = 12.f;
    float width = 6.f;
    float height = 2.5f;
    std::optional<int> stuntType;  // GameObjectsContainer.StuntType 0..8; none: a plain jump
    std::string color = "ramp";
    std::string stripeColor = "rampStripe";
};

// An enemy spawner (AIGroup).
struct AIGroupDef {
    glm::vec3 position{0.f};
    glm::vec3 rotation{0.f};
    std::vector<std::string> enemies;  // enemy ids, the template list
    std::vector<int> enemyIndices;     // the same, resolved into ContentDb::enemies
    bool m_IsSequntial = false;
    bool m_EnableSpawning = true;
    bool m_MakeAgentsChildren = true;
    int maxObjectsToInstantiate = 20;
    int m_MaxCountAtATime = 3;
    float m_SpawnInterval = 30.f;
    float initialWaitTimeToStart = 5.f;
    bool instantiateOnFacingPlayerFlag = false;
    bool canShootBullets = false;
    bool canShootMissiles = false;
};

// PickUp.PickUpType and Items.ItemType.
enum class PickUpType { Health = 0, Bullets = 1, Missile = 2, NOS = 3 };
enum class ItemType { Health = 0, MoneyBriefcase = 1, MoneyPack = 2, ShowRewardedVideo = 3 };

struct PickupDef {
    PickUpType pickUpType = PickUpType::Health;
    glm::vec3 position{0.f};
    float healthValuePercentage = 0.25f;  // bullet and missile packs grant this x 100
};

struct ItemDef {
    ItemType itemType = ItemType::MoneyPack;
    glm::vec3 position{0.f};
};

// `count` coins evenly spaced from `from` to `to` (a single coin sits at `from`).
struct CoinLineDef {
    glm::vec3 from{0.f};
    glm::vec3 to{0.f};
    int count = 1;
};

// What the flag-mode handler of a FlagsMode level needs.
struct FlagModeDef {
    std::vector<glm::vec3> m_SpawnPoints;  // where the flag may appear
    std::vector<Placement> enemySpawnPoints;  // opponent i starts at entry i
    // One opponent car: a driver's name (shown in the results) at the wheel of an enemy kind.
    struct Racer {
        std::string m_name;
        std::string car;        // enemy id
        int carIndex = 0;       // the same, resolved into ContentDb::enemies
        float aggression = 0.7f;  // the AI driver's, 0..1
    };
    std::vector<Racer> m_Prefabs;          // opponent templates, picked at random
    float initialWaitTimeToStart = 8.f;
    float enemyRespawnWait = 5.f;
};

// How the survival arena's pressure grows (SurvivalWaves): a wave every `waveSeconds`, each one
// shortening every group's spawn interval and, every `capEvery` waves, raising its alive cap.
struct WavesDef {
    float waveSeconds = 60.f;
    float intervalScale = 0.85f;
    float minInterval = 3.f;
    int capEvery = 2;
    int maxCap = 6;
    float toughnessPerWave = 0.f;  // new cars' extra health and ramming damage per wave
    std::vector<int> groups;  // indices into LevelDef::groups of the groups that speed up
};

// A flat spin held on a key (PerformStuntOnButton): the truck spins on the spot while L is down.
struct HeldSpinDef {
    int stuntType = 6;             // FlatSpin (a random way), LeftFlatSpin 1 or RightFlatSpin 0
    float lastPerformedDelayTime = 3.f;  // s before a held key picks its way again
    int forceToAdd = 100000;
};

struct LevelDef {
    std::string file;  // relative to data/, for messages
    std::string name;
    LevelType levelType = LevelType::ArcadeMode;
    std::string environment;  // environment id
    int environmentIndex = 0; // the same, resolved into ContentDb::environments
    ArenaDef arena;
    Placement playerPosition;
    int tagetkill = 0;
    std::vector<ObstacleDef> obstacles;
    std::vector<RampDef> ramps;
    std::vector<AIGroupDef> groups;  // LevelController.EnemyInstantiatorToEnable
    std::vector<PickupDef> pickups;
    std::vector<ItemDef> items;
    std::vector<CoinLineDef> coins;
    // One-shot spin triggers (StuntPerformer): the first pass through each spins the truck flat.
    std::vector<glm::vec3> spinTriggers;
    // Only where no spin trigger is: letting the key go cancels any spin that is running.
    std::optional<HeldSpinDef> heldSpin;
    std::optional<FlagModeDef> flagMode;  // FlagsMode levels only
    std::optional<WavesDef> waves;        // SurvivalMode level only
    // Seconds after a consumable pickup has gone before a fresh one stands in its place; 0: never
    // (money items stay one-offs: a long run must not farm them).
    float collectibleRespawnSeconds = 0.f;
    HazardsDef hazards;                   // from data/hazards.json

    int TotalQuota() const {
        int n = 0;
        for (const auto& g : groups) n += g.maxObjectsToInstantiate;
        return n;
    }
};

}  // namespace content
