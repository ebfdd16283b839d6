#pragma once
// Models made of several mesh renderers under one object tree (a truck: body, cab, four tyres).
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace engine {

class GameObject;

struct ModelPart {
    std::string name;
    MeshPtr mesh;
    MaterialPtr material;
    glm::vec3 position{0.f};
    glm::vec3 eulerAngles{0.f};  // degrees
    glm::vec3 scale{1.f};
    std::string parent;          // name of an earlier part; empty: the model's root
    bool castShadows = true;
};

// A root object named `name` with one child per part, each carrying a MeshRenderer.
GameObject* BuildModel(const std::string& name, const std::vector<ModelPart>& parts, GameObject* parent = nullptr);

}  // namespace engine
