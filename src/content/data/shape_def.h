#pragma once
// Visual building blocks shared by trucks and enemy cars: coloured parts and a palette.
#include <glm/glm.hpp>

#include <map>
#include <string>
#include <vector>

namespace content {

// sRGB colour, each channel 0..1 (written "#RRGGBB" in the files).
using Color = glm::vec3;

// Named colours; parts refer to them by key. Trucks and enemies always have "body", "trim",
// "glass" and "rims".
using Palette = std::map<std::string, Color, std::less<>>;

enum class PartKind { Box, RoundedBox, Cylinder, Wedge };

// One visual part of a body, placed relative to the vehicle's root (the chassis centre).
struct PartDef {
    std::string name;       // "cab", "bull_bar", "exhaust_l": only for reading and debugging
    PartKind kind = PartKind::Box;
    glm::vec3 size{1.f};    // extents before rotation; cylinders: diameter x, length y, diameter z
    glm::vec3 offset{0.f};  // metres from the root
    glm::vec3 rotation{0.f};  // Euler degrees, engine order (Z, X, Y)
    float radius = 0.f;     // corner radius, rounded_box only
    std::string color;      // palette key
    bool glow = false;      // drawn unlit at full colour (lights, neon strips)
};

struct BodyDef {
    // The chassis box: the collision shape and the first part drawn (palette "body").
    float length = 4.f;  // along Z
    float width = 2.f;   // along X
    float height = 0.8f; // along Y
    std::vector<PartDef> parts;
};

// Four wheels at the corners of wheelbase x track; axleHeight is the axle's Y from the root.
struct WheelDef {
    float radius = 0.8f;
    float width = 0.6f;
    float wheelbase = 3.f;  // front axle to rear axle
    float track = 2.2f;     // left wheel centre to right wheel centre
    float axleHeight = -0.4f;
};

}  // namespace content
