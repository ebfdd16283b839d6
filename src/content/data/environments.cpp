// data/environments.json: the looks an arena can wear.
#include "content/data/loaders.h"

#include <glm/geometric.hpp>

namespace content::detail {

namespace {

constexpr std::pair<const char*, HorizonStyle> kHorizons[] = {
    {"none", HorizonStyle::None},       {"mesas", HorizonStyle::Mesas},   {"peaks", HorizonStyle::Peaks},
    {"skyline", HorizonStyle::Skyline}, {"cranes", HorizonStyle::Cranes}, {"volcanoes", HorizonStyle::Volcanoes}};
constexpr std::pair<const char*, GroundStyle> kGrounds[] = {
    {"sand", GroundStyle::Sand},     {"snow", GroundStyle::Snow}, {"asphalt", GroundStyle::Asphalt},
    {"gravel", GroundStyle::Gravel}, {"ash", GroundStyle::Ash},   {"concrete", GroundStyle::Concrete}};

// Fills one look block by block. The palette has to be read before `glow`, since every glow name
// is looked up in it.
EnvironmentDef ReadEnvironment(Reader& r) {
    EnvironmentDef e;
    e.id = r.String("id");
    e.name = r.String("name");
    r.Object("sky", [&](Reader& s) {
        e.sky.top = s.ColorValue("top");
        e.sky.horizon = s.ColorValue("horizon");
        e.sky.bottom = s.ColorValue("bottom");
        e.sky.cloudColor = s.ColorValue("cloudColor");
        e.sky.cloudCover = s.Float("cloudCover", Limit::Unit());
        e.sky.cloudSpeed = s.Float("cloudSpeed", Limit::Between(0, 1));
        e.sky.horizonStyle = s.Enum<HorizonStyle>("horizonStyle", kHorizons);
        e.sky.horizonColor = s.ColorValue("horizonColor");
        e.sky.horizonHeight = s.Float("horizonHeight", Limit::Between(0, 45));
        // The one sky field that may be left out; without it there are no stars.
        e.sky.stars = s.Bool("stars", false);
    });
    r.Object("sun", [&](Reader& s) {
        // The components need not form a unit vector, as the length is fixed below: (0, -0.5, 0)
        // is stored as (0, -1, 0).
        const glm::vec3 d = s.Vec3("direction", Limit::Between(-1, 1));
        // Tests the vector as written, before scaling. This also keeps a zero vector away from
        // `normalize`, which would divide by its length: (0, 0, 0) has y 0, which is not below
        // -0.05, so it fails here.
        if (d.y >= -0.05f) s.Fail("direction", "must point down (y < -0.05), got y " + Num(d.y));
        e.sun.direction = glm::normalize(d);
        e.sun.color = s.ColorValue("color");
        e.sun.intensity = s.Float("intensity", Limit::Between(0, 10));
    });
    r.Object("ambient", [&](Reader& a) {
        e.ambient.sky = a.ColorValue("sky");
        e.ambient.ground = a.ColorValue("ground");
        e.ambient.intensity = a.Float("intensity", Limit::Between(0, 10));
    });
    r.Object("fog", [&](Reader& f) {
        e.fog.color = f.ColorValue("color");
        e.fog.density = f.Float("density", Limit::Between(0, 0.2));
    });
    r.Object("ground", [&](Reader& g) {
        e.ground.color = g.ColorValue("color");
        e.ground.colorAlt = g.ColorValue("colorAlt");
        e.ground.style = g.Enum<GroundStyle>("style", kGrounds);
        e.ground.tile = g.Float("tile", Limit::AboveUpTo(0, 200));
    });
    e.palette = ReadPalette(r, "palette", EnvironmentDef::kPaletteKeys);
    // Optional: a look without `glow` keeps an empty list, and an empty array is accepted too.
    if (r.Has("glow")) {
        e.glow = r.Strings("glow", 0);
        // Each name must be a key of this environment's own palette. The path is built down to the
        // element, so a bad third name is reported at `glow[2]`.
        for (size_t i = 0; i < e.glow.size(); ++i) CheckPaletteKey(e.palette, e.glow[i], r.Here().Key("glow").Index(i));
    }
    return e;
}

}  // namespace

// The position in the returned vector is the environment number, so the order of the file is kept.
// At least one entry is required.
std::vector<EnvironmentDef> LoadEnvironments(const Json& root, const std::string& rel) {
    std::vector<EnvironmentDef> envs;
    ReadRoot(root, rel, [&](Reader& r) {
        r.Objects("environments", 1, [&](Reader& er, size_t) {
            EnvironmentDef e = ReadEnvironment(er);
            // Only earlier entries are in `envs` at this point, so the error lands on the later of
            // two environments sharing an id.
            for (const auto& o : envs)
                if (o.id == e.id) er.Fail("id", "\"" + e.id + "\" is used by an earlier environment");
            envs.push_back(std::move(e));
        });
    });
    return envs;
}

}  // namespace content::detail
