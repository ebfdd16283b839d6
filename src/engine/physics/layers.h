#pragma once
// Layers 0..31 and their names. An object's layer (GameObject::Layer) decides what it collides with
// (Physics::IgnoreLayerCollision) and which casts see it (a mask with one bit per layer).
#include <string>
#include <string_view>

namespace engine {

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
// The game's own layers.
inline constexpr int Player = 8;
inline constexpr int Enemy = 9;
inline constexpr int DeadVehicle = 10;
inline constexpr int DestroyableObject = 11;
inline constexpr int Ground = 12;
// Sensors that only the player's truck sets off (the game's own matrix keeps them from the rest).
inline constexpr int WheelSensor = 13;
inline constexpr int Count = 32;
}  // namespace Layers

class LayerMask {
public:
    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : m_value(bits) {}
    constexpr operator int() const { return m_value; }
    constexpr int value() const { return m_value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (m_value >> layer) & 1; }

    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Names a layer of the running engine (content may add its own); an empty name clears it.
    static void SetLayerName(int layer, std::string name);

    // One bit per named layer; unknown names are skipped with a warning.
    template <class... Names>
    static int GetMask(const Names&... names) {
        int mask = 0;
        ((mask |= MaskOf(std::string_view(names))), ...);
        return mask;
    }

    static constexpr int Everything() { return ~0; }
    static constexpr int Nothing() { return 0; }

private:
    static int MaskOf(std::string_view name);
    int m_value = 0;
};

}  // namespace engine
