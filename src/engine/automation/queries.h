#pragma once
// Object queries over the loaded scenes (the active one, then the one kept across loads): by
// name, by path ("Root/Child/Grandchild") or by tag, each object described as find answers it.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
class Engine;
class Component;
class GameObject;
class Scene;
}  // namespace engine

namespace engine::automation {

enum class FindBy { Name, Path, Tag };

// Matches in hierarchy order: active scene first, parents before children.
std::vector<GameObject*> FindObjects(Engine& e, FindBy by, const std::string& key);
// "name or path": a key with a '/' is a path. The first active match, else the first match.
GameObject* ResolveObject(Engine& e, const std::string& nameOrPath);
std::string ObjectPath(const GameObject& g);

// name, path, tag, active, active_self, position, screen, rect (UI), text, fill, interactable,
// components: only the fields that apply.
nlohmann::json Describe(GameObject& g);
// {scene, roots:[{name, active, children:[...]}]}
nlohmann::json Tree(const Scene& s);
// The component's type name as written in code, without namespaces ("Button").
std::string ComponentTypeName(const Component& component);

}  // namespace engine::automation
