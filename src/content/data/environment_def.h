#pragma once
// A look for an arena, from data/environments.json: sky, light, fog, ground and the colours of
// walls and props.
#include "content/data/shape_def.h"

#include <string>
#include <vector>

namespace content {

enum class HorizonStyle { None, Mesas, Peaks, Skyline, Cranes, Volcanoes };
enum class GroundStyle { Sand, Snow, Asphalt, Gravel, Ash, Concrete };

struct SkyDef {
    Color top{0.2f, 0.4f, 0.8f};
    Color horizon{0.7f, 0.8f, 0.9f};
    Color bottom{0.4f, 0.4f, 0.4f};
    Color cloudColor{1.f};
    float cloudCover = 0.4f;  // 0..1
    float cloudSpeed = 0.01f;
    HorizonStyle horizonStyle = HorizonStyle::Peaks;
    Color horizonColor{0.4f, 0.5f, 0.6f};
    float horizonHeight = 4.f;  // degrees above the horizon
    bool stars = false;
};

struct SunDef {
    glm::vec3 direction{0.f, -1.f, 0.f};  // unit vector the light travels along
    Color color{1.f};
    float intensity = 1.f;
};

struct AmbientDef {
    Color sky{0.5f};     // light from above
    Color ground{0.3f};  // light from below
    float intensity = 1.f;
};

struct FogDef {
    Color color{0.7f};
    float density = 0.005f;  // exponential, per metre
};

struct GroundDef {
    Color color{0.5f};
    Color colorAlt{0.4f};  // second colour of the texture pattern
    GroundStyle style = GroundStyle::Sand;
    float tile = 8.f;      // metres per texture repeat
};

struct EnvironmentDef {
    std::string id;
    std::string name;
    SkyDef sky;
    SunDef sun;
    AmbientDef ambient;
    FogDef fog;
    GroundDef ground;
    // Colours of walls, props and ramps; always holds the keys of kPaletteKeys.
    Palette palette;
    std::vector<std::string> glow;  // palette keys drawn unlit (neon)

    static constexpr const char* kPaletteKeys[] = {"wall",  "wallTop",    "crate", "barrel", "container", "containerAlt",
                                                   "rock",  "ramp", "rampStripe", "metal",  "hazard",    "tire"};
    const Color& ColorOf(const std::string& key) const { return palette.at(key); }
};

}  // namespace content
