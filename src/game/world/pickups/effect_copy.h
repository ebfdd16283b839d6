#pragma once
// A fresh copy of a scene effect object (its placement, mesh renderers and particle systems, with
// its children), for bursts that are shown by copying a hidden original in the scene.
namespace engine {
class GameObject;
}

// The copy sits under `parent` at the source's local placement, inactive until the caller shows it.
engine::GameObject* CopyEffectObject(const engine::GameObject* source, engine::GameObject* parent);
