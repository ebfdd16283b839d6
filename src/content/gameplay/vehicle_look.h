#pragma once
// The look of a truck or enemy car from its data: body parts merged into one mesh per colour (so a
// vehicle is a handful of renderers, not thirty), tyres, and the gun and missile-pod models split
// off the body so they can be shown and hidden on their own.
#include "content/data/shape_def.h"
#include "content/data/truck_def.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace content {

struct MeshPiece {
    engine::MeshPtr mesh;
    engine::MaterialPtr material;
};

// Meshes placed in the vehicle root's space, one per material.
struct ModelLook {
    std::vector<MeshPiece> pieces;
    bool Empty() const { return pieces.empty(); }
};

// What a vehicle looks like, worked out once per template.
struct VehicleLook {
    ModelLook body;     // chassis box and every part that is not a weapon
    ModelLook gun;      // machine-gun parts (or a made-up gun at the bullet muzzles)
    ModelLook pod;      // missile-pod parts (or a made-up pod at the missile muzzles)
    ModelLook tyre;     // one tyre, centred, axle along X
};

enum class PartRole { Body, Gun, Pod };
// Which model a part belongs to, by its name in the data.
PartRole RoleOf(const PartDef& part);

// `hasGun` / `hasPod`: whether the vehicle carries that launcher; parts of a weapon it lacks stay
// on the body as decoration, and a launcher without parts gets a plain model at its muzzles.
VehicleLook MakeVehicleLook(const BodyDef& body, const Palette& palette, const WheelDef& wheels,
                            const std::vector<LauncherDef>& launchers);

// A material for one palette colour; shared by every vehicle using the same colour.
engine::MaterialPtr ColourMaterial(const Color& c, bool glow, float glossiness = 0.35f);

// One child object per piece under a new object `name` at the parent's origin.
engine::GameObject* SpawnModel(const ModelLook& look, const std::string& name, engine::GameObject* parent);

}  // namespace content
