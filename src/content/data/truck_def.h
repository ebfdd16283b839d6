#pragma once
// A player truck as data/trucks.json describes it. Given names (HP, hitDamage, _forceToAdd) keep
// the game's spelling.
#include "content/data/shape_def.h"

#include <string>
#include <vector>

namespace content {

// Matches the weapon rig's launcher types: 0 bullets, 1 missiles.
enum class LauncherType { Bullets = 0, Missiles = 1 };

struct LauncherDef {
    LauncherType type = LauncherType::Bullets;
    int clipSize = 1;          // shots before a reload
    int spareClips = 0;        // clips carried besides the loaded one
    float fireInterval = 0.1f; // seconds between shots
    float reloadTime = 1.f;    // seconds
    float damage = 10.f;       // per hit, sent as "ApplyDamage"
    float range = 100.f;       // metres
    float projectileSpeed = 200.f;  // m/s
    float spread = 0.f;        // degrees, half-angle of the random cone
    std::vector<glm::vec3> muzzles;  // offsets from the root; shots alternate between them
};

struct SuspensionDef {
    float restLength = 0.6f;  // metres
    float travel = 0.5f;      // metres of compression
    float stiffness = 30.f;   // spring rate per kilogram of vehicle mass
    float damping = 3.f;      // damper rate per kilogram of vehicle mass
    float rollInfluence = 0.1f;  // 0: no body roll from cornering forces, 1: full
};

// The showroom's comparison bars, 0..1.
struct TruckBars {
    float speed = 0.f;
    float armor = 0.f;
    float power = 0.f;
    float handling = 0.f;
};

struct TruckDef {
    int index = 0;           // position in the list: the stored truck choice
    std::string name;
    std::string description;
    BodyDef body;
    Palette palette;
    WheelDef wheels;
    SuspensionDef suspension;
    float mass = 3000.f;          // kg
    glm::vec3 centerOfMass{0.f};  // from the root; the vehicle's centre-of-mass marker
    float engineTorque = 10000.f; // N m at the driven wheels, total
    float brakeTorque = 8000.f;   // N m, total
    float topSpeedKmh = 100.f;
    float steerAngle = 30.f;      // degrees at the front wheels
    float grip = 1.5f;            // tyre friction coefficient
    float nitroThrust = 15000.f;  // N pushed along the truck's forward axis while boosting
    float nitroSeconds = 3.f;     // a full tank lasts this long
    float HP = 100.f;             // starting health
    int hitDamage = 50;           // base ramming damage
    int _forceToAdd = 100000;     // stunt torque
    std::vector<LauncherDef> launchers;  // [0] bullets, [1] missiles
    int price = 0;                // coins; truck 0 is always owned
    TruckBars bars;
};

}  // namespace content
