#pragma once
// How each collectible looks: a main part (the renderer a collected pickup switches off) and the
// decoration that goes with it, in metres around the pickup's centre, plus its ground-ring colour.
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <glm/glm.hpp>

#include <vector>

namespace content::pickup_look {

struct Part {
    engine::MeshPtr mesh;
    engine::MaterialPtr material;
    glm::vec3 position{0.f};
    glm::vec3 euler{0.f};
    glm::vec3 scale{1.f};
};

struct Look {
    Part main;
    std::vector<Part> decor;
    glm::vec3 glow{1.f};
    float spin = 90.f;  // degrees a second
};

Look HealthKit();    // white case with a red cross
Look BulletCrate();  // olive ammo box with brass rounds on top
Look MissilePack();  // launch pod with two missiles
Look NitroCan();     // blue pressure can with a silver cap
Look HealthItem();   // a glowing red cross
Look Briefcase();    // black briefcase with gold clasps
Look MoneyPack();    // bundles of green notes
Look VideoItem();    // a little TV with a glowing play sign
Look Coin();         // a spinning gold coin
Look RaceFlag();     // the flag mode's flag: a red banner on a tall pole, with a beacon of light

// The ring of light on the ground under a pickup.
Part GroundRing(const glm::vec3& color, float height);

}  // namespace content::pickup_look
