#pragma once
// An enemy car kind as data/enemies.json describes it. Its launchers are carried inactive; the
// spawner group arms them (canShootBullets / canShootMissiles).
#include "content/data/shape_def.h"
#include "content/data/truck_def.h"

#include <string>
#include <vector>

namespace content {

enum class EnemyKind { Rammer, Heavy, Gunner, MissileCarrier, Boss };

// Tuning of the AI driver.
struct EnemyAiDef {
    float lookAhead = 12.f;    // metres ahead on its path it steers for
    float aggression = 0.5f;   // 0 keeps its distance, 1 rams at every chance
    float ramRange = 25.f;     // metres within which it goes for the ram
    float keepDistance = 0.f;  // metres it tries to hold from the target (0: none)
    float fireRange = 0.f;     // metres within which it fires (armed cars only)
    float fireCone = 0.f;      // degrees, half-angle around its heading it fires within
};

struct EnemyDef {
    std::string id;    // what level groups list
    std::string name;  // shown in the flag-mode results
    EnemyKind kind = EnemyKind::Rammer;
    bool isBoss = false;
    BodyDef body;
    Palette palette;
    WheelDef wheels;
    SuspensionDef suspension;
    float mass = 2000.f;
    float engineTorque = 8000.f;
    float topSpeedKmh = 100.f;
    float steerAngle = 32.f;
    float grip = 1.5f;
    float HP = 100.f;
    int hitDamage = 30;
    std::string targetTag = "Player";
    std::vector<LauncherDef> launchers;  // at most one of each type
    EnemyAiDef ai;
    int killReward = 100;  // coins

    bool HasLauncher(LauncherType t) const {
        for (const auto& l : launchers)
            if (l.type == t) return true;
        return false;
    }
};

}  // namespace content
