#pragma once
// The pieces of a level's arena, prepared once per level from the data (meshes, materials,
// collision shapes) and built on every instantiation: the environment's look (sky, sun, ambient
// light, fog), the textured ground, the four boundary walls, the props and the ramps.
#include "content/data/environment_def.h"
#include "content/data/level_def.h"

#include "engine/core/math.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
struct TriangleMesh;
}  // namespace engine

namespace content {

// What an environment looks like, shared by every level set in it.
struct EnvironmentLook {
    EnvironmentDef def;
    engine::MaterialPtr sky;
    engine::MaterialPtr ground;  // textured in the ground's two colours and style
    // A material per palette key (unlit for the keys the environment makes glow).
    engine::MaterialPtr Palette(const std::string& key) const;
    std::vector<std::pair<std::string, engine::MaterialPtr>> palette;
};
std::shared_ptr<EnvironmentLook> MakeEnvironmentLook(const EnvironmentDef& env);

// One prepared solid: where it goes, what it looks like, how it collides.
struct ArenaPiece {
    std::string name;
    glm::vec3 position{0.f};  // world, of the object's origin
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    std::vector<std::pair<engine::MeshPtr, engine::MaterialPtr>> meshes;  // in the object's space
    glm::vec3 boxSize{0.f};                                 // box collider, when no mesh collider
    glm::vec3 barrierSize{0.f}, barrierCenter{0.f};         // walls: an unseen box above the wall
    std::shared_ptr<const engine::TriangleMesh> collision;  // ramps: the wedge itself
    ObstacleBody body = ObstacleBody::Static;
    float mass = 0.f;
};

// Ground, walls, props and ramps of `level`, in that order.
std::vector<ArenaPiece> PrepareArena(const LevelDef& level, const EnvironmentLook& look);

// Applies the environment (render settings, sky) and adds its sun under `parent`.
void ApplyEnvironment(const EnvironmentLook& look, engine::GameObject* parent);
engine::GameObject* BuildPiece(const ArenaPiece& piece, engine::GameObject* parent);

}  // namespace content
