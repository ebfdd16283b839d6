/*
 * Translates between layer names, layer numbers and one-bit masks, using a table held by the
 * running engine's Context. Lookups scan from layer 0 upwards and compare exactly, so the lowest
 * layer wins when two share a name. Renaming a layer affects later lookups only; masks already
 * built keep their bits.
 */
#include "engine/physics/layers.h"

#include "engine/core/context.h"
#include "engine/core/log.h"

#include <array>

namespace engine {

namespace {
// Per engine, like the rest of a game's settings: names given at run time go with their engine.
struct LayerNames {
    std::array<std::string, Layers::Count> names = Defaults();
    static std::array<std::string, Layers::Count> Defaults() {
        std::array<std::string, Layers::Count> n;
        n[Layers::Default] = "Default";
        n[Layers::TransparentFX] = "TransparentFX";
        n[Layers::IgnoreRaycast] = "Ignore Raycast";
        n[Layers::Water] = "Water";
        n[Layers::UI] = "UI";
        n[Layers::Player] = "Player";
        n[Layers::Enemy] = "Enemy";
        n[Layers::DeadVehicle] = "DeadVehicle";
        n[Layers::DestroyableObject] = "DestroyableObject";
        n[Layers::Ground] = "Ground";
        n[Layers::WheelSensor] = "WheelSensor";
        return n;
    }
};

std::array<std::string, Layers::Count>& Table() { return Context::Get().Slot<LayerNames>().names; }
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
    // layer 3 with the default names.
    if (name.empty()) return -1;
    auto& t = Table();
    for (int i = 0; i < Layers::Count; ++i)
        if (t[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= Layers::Count) return {};
    return Table()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= Layers::Count) {
        Log::Error("LayerMask::SetLayerName: layer {} is out of range 0..31", layer);
        return;
    }
    Table()[static_cast<size_t>(layer)] = std::move(name);
}

// Returning 0 leaves GetMask's result unchanged for an unknown name. "Ground", layer 12, gives 1
// << 12 = 4096.
int LayerMask::MaskOf(std::string_view name) {
    const int layer = NameToLayer(name);
    if (layer < 0) {
        Log::Warning("LayerMask::GetMask: no layer named \"{}\"", name);
        return 0;
    }
    return 1 << layer;
}

}  // namespace engine
