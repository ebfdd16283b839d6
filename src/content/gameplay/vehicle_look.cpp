/*
 * Builds vehicle models by merging data parts into a few meshes and spawning them as objects.
 * MakeVehicleLook sorts parts by RoleOf into Merger instances for body, gun and pod, adds plain
 * weapons where a launcher has no parts, and makes a tyre. Merger::Finish pairs each mesh with a
 * material from the cache in ColourMaterial. SpawnModel can then be called repeatedly on one look,
 * creating new objects around the same shared mesh and material pointers, so changing either in
 * place affects other vehicles too.
 */
#include "content/gameplay/vehicle_look.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <map>
#include <string_view>
#include <tuple>

namespace content {

using namespace engine;

namespace {

// substr shortens to what is there, so a name shorter than the prefix simply fails to match.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

glm::mat4 Placement(const glm::vec3& offset, const glm::vec3& euler, const glm::vec3& scale = glm::vec3(1.f)) {
    // Read right to left: scale along the shape's own axes, then rotate, then move. Scaling after
    // the rotation would skew tilted parts.
    return glm::translate(glm::mat4(1.f), offset) * glm::mat4_cast(EulerToQuat(euler)) * glm::scale(glm::mat4(1.f), scale);
}

// The unit-ish shape of a part and the matrix that puts it in place.
std::pair<MeshPtr, glm::mat4> ShapeOf(const PartDef& p) {
    switch (p.kind) {
        case PartKind::Box:
            return {Shapes::Box(p.size), Placement(p.offset, p.rotation)};
        case PartKind::RoundedBox: {
            // The corner radius defaults to a fifth of the smallest side and never exceeds half of
            // it. With a smallest side of 0.5, no radius gives 0.1 and a requested 0.4 becomes
            // 0.25.
            const float smallest = std::min({p.size.x, p.size.y, p.size.z});
            const float r = p.radius > 0.f ? p.radius : smallest * 0.2f;
            return {Shapes::RoundedBox(p.size, std::min(r, smallest * 0.5f), 2), Placement(p.offset, p.rotation)};
        }
        case PartKind::Cylinder:
            // A cylinder of diameter 1 and height 1, sized by the matrix instead of the mesh call,
            // so size.x and size.z may differ for an oval section. It stands along Y until
            // rotated.
            return {Shapes::Cylinder(0.5f, 1.f, 14), Placement(p.offset, p.rotation, p.size)};
        case PartKind::Wedge:
            return {Shapes::Wedge(p.size), Placement(p.offset, p.rotation)};
    }
    // Reached only for a kind the switch doesn't handle, which is drawn as a plain box.
    return {Shapes::Box(p.size), Placement(p.offset, p.rotation)};
}

// Gloss follows the palette key, not the colour, so two keys with the same colour can still get
// different materials.
float GlossOf(const std::string& key) {
    if (key == "glass") return 0.85f;
    if (key == "metal" || key == "rims") return 0.7f;
    if (key == "tire") return 0.05f;
    return 0.35f;
}

// Collects parts into one mesh per (colour key, glow).
class Merger {
public:
    explicit Merger(const Palette& palette) : m_palette(palette) {}
    void Add(const std::string& colourKey, bool glow, const Mesh& mesh, const glm::mat4& m) {
        // Indexing creates an empty slot the first time a key and glow pair is seen, hence the
        // null check. Glow is part of the key because glowing parts need an unlit material and so
        // can't share a mesh with lit ones.
        auto& slot = m_meshes[{colourKey, glow}];
        if (!slot) slot = std::make_shared<Mesh>();
        slot->Append(mesh, m);
    }
    void Add(const PartDef& p) {
        auto [mesh, m] = ShapeOf(p);
        Add(p.color, p.glow, *mesh, m);
    }
    // A merger that received nothing returns a look without pieces, which is how a vehicle without
    // a gun gets an empty gun model.
    ModelLook Finish(const std::string& name) {
        ModelLook look;
        for (auto& [key, mesh] : m_meshes) {
            auto it = m_palette.find(key.first);
            // A key missing from the palette shows as mid grey instead of failing.
            const Color c = it != m_palette.end() ? it->second : Color(0.5f);
            mesh->name = name + "." + key.first;
            look.pieces.push_back({mesh, ColourMaterial(c, key.second, GlossOf(key.first))});
        }
        return look;
    }

private:
    // Held by reference, so the palette must outlive the merger.
    const Palette& m_palette;
    std::map<std::pair<std::string, bool>, MeshPtr> m_meshes;
};

// Returns the first launcher of the type, or null. The pointer leads into the caller's vector and
// is good only while that vector is unchanged.
const LauncherDef* LauncherOf(const std::vector<LauncherDef>& launchers, LauncherType t) {
    for (const auto& l : launchers)
        if (l.type == t) return &l;
    return nullptr;
}

// A plain gun (mount and barrel) or pod (box with tube mouths) at each muzzle, for a launcher whose
// data has no parts of its own.
void MadeUpWeapon(Merger& m, const LauncherDef& l) {
    // The muzzle is the front end and everything extends back along -Z. The gun's mount covers z
    // -1.0 to -0.5 and its barrel -0.6 to 0, overlapping by 0.1 so no gap shows. The pod's front
    // face lies at the muzzle, with the tube mouth standing 0.03 proud of it.
    for (const glm::vec3& muzzle : l.muzzles) {
        if (l.type == LauncherType::Bullets) {
            m.Add("metal", false, *Shapes::RoundedBox({0.32f, 0.26f, 0.5f}, 0.06f, 2),
                  Placement(muzzle - glm::vec3(0.f, 0.f, 0.75f), glm::vec3(0.f)));
            m.Add("metal", false, *Shapes::Cylinder(0.5f, 1.f, 10),
                  Placement(muzzle - glm::vec3(0.f, 0.f, 0.3f), {90.f, 0.f, 0.f}, {0.1f, 0.6f, 0.1f}));
        } else {
            m.Add("trim", false, *Shapes::RoundedBox({0.4f, 0.34f, 0.8f}, 0.06f, 2),
                  Placement(muzzle - glm::vec3(0.f, 0.f, 0.4f), glm::vec3(0.f)));
            m.Add("metal", false, *Shapes::Cylinder(0.5f, 1.f, 10),
                  Placement(muzzle, {90.f, 0.f, 0.f}, {0.22f, 0.06f, 0.22f}));
        }
    }
}

}  // namespace

PartRole RoleOf(const PartDef& part) {
    // Matching by prefix lets numbered or sided names such as gun_barrel_2 work. A name that
    // matches nothing is Body, so renaming a weapon part in the data moves it onto the body and
    // into the cab's collision box if it is boxy.
    const std::string_view n = part.name;
    if (StartsWith(n, "bumper_gun") || StartsWith(n, "gun_barrel") || StartsWith(n, "turret_base")) return PartRole::Gun;
    if (StartsWith(n, "missile_pod") || StartsWith(n, "launcher_rack")) return PartRole::Pod;
    return PartRole::Body;
}

MaterialPtr ColourMaterial(const Color& c, bool glow, float glossiness) {
    using Key = std::tuple<int, int, int, bool, int>;
    static std::map<Key, MaterialPtr> cache;
    // Colours are rounded to 8 bits per channel and gloss to hundredths, so tiny float differences
    // share a material: 0.5 and 0.501 both become 128. The first caller's exact colour is the one
    // kept.
    const Key key{static_cast<int>(c.r * 255.f + 0.5f), static_cast<int>(c.g * 255.f + 0.5f),
                  static_cast<int>(c.b * 255.f + 0.5f), glow, static_cast<int>(glossiness * 100.f + 0.5f)};
    MaterialPtr& m = cache[key];
    if (!m) {
        if (glow) {
            // Lights and neon: full colour whatever the sun does.
            m = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(c, 1.f));
        } else {
            m = MakeLitMaterial(glm::vec4(c, 1.f), glossiness);
        }
    }
    return m;
}

VehicleLook MakeVehicleLook(const BodyDef& body, const Palette& palette, const WheelDef& wheels,
                            const std::vector<LauncherDef>& launchers) {
    const LauncherDef* bullets = LauncherOf(launchers, LauncherType::Bullets);
    const LauncherDef* missiles = LauncherOf(launchers, LauncherType::Missiles);
    Merger bodyParts(palette), gunParts(palette), podParts(palette);
    // The chassis box goes in untransformed, which fixes the root's origin at the chassis centre.
    // Its rounding shrinks on thin bodies: height 0.4 gives 0.1, while 0.8 stops at 0.12.
    bodyParts.Add("body", false, *Shapes::RoundedBox({body.width, body.height, body.length},
                                                     std::min(0.12f, body.height * 0.25f), 2),
                  glm::mat4(1.f));
    bool anyGun = false, anyPod = false;
    for (const PartDef& p : body.parts) {
        const PartRole role = RoleOf(p);
        if (role == PartRole::Gun && bullets) {
            gunParts.Add(p);
            anyGun = true;
        } else if (role == PartRole::Pod && missiles) {
            podParts.Add(p);
            anyPod = true;
        } else {
            bodyParts.Add(p);
        }
    }
    // One matching part in the data is enough to suppress the made-up weapon, even when the
    // launcher has several muzzles.
    if (bullets && !anyGun) MadeUpWeapon(gunParts, *bullets);
    if (missiles && !anyPod) MadeUpWeapon(podParts, *missiles);

    VehicleLook look;
    look.body = bodyParts.Finish("Body");
    look.gun = gunParts.Finish("Gun");
    look.pod = podParts.Finish("Pod");

    // Tyre and hub, axle along X.
    Merger tyre(palette);
    const glm::vec3 axleX{0.f, 0.f, 90.f};
    // The fallback key also changes the finish, since GlossOf gives trim 0.35 and tire 0.05.
    const std::string rubber = palette.count("tire") ? "tire" : "trim";
    tyre.Add(rubber, false, *Shapes::Cylinder(wheels.radius, wheels.width, 22), Placement(glm::vec3(0.f), axleX));
    // The extra 0.04 of width lets the hub stand out 0.02 on each side; flush faces would flicker
    // against the tyre's.
    tyre.Add("rims", false, *Shapes::Cylinder(wheels.radius * 0.55f, wheels.width + 0.04f, 14),
             Placement(glm::vec3(0.f), axleX));
    // Tread blocks, so a turning wheel reads as turning.
    for (int i = 0; i < 8; ++i)
        tyre.Add(rubber, false, *Shapes::Box({wheels.width * 0.9f, wheels.radius * 0.16f, wheels.radius * 0.3f}),
                 Placement(glm::vec3(0.f), {static_cast<float>(i) * 45.f, 0.f, 0.f}) *
                     glm::translate(glm::mat4(1.f), {0.f, wheels.radius, 0.f}));
    // The tread blocks are centred on the tyre's surface, so the model reaches 8% past
    // wheels.radius: 0.54 for a radius of 0.5, while MakeTuning gives the wheel collider 0.5.
    look.tyre = tyre.Finish("Tyre");
    return look;
}

GameObject* SpawnModel(const ModelLook& look, const std::string& name, GameObject* parent) {
    // Created even for a look without pieces, so callers get an object they can show, hide or
    // parent.
    GameObject* root = GameObject::Create(name, parent);
    for (const MeshPiece& p : look.pieces) {
        GameObject* g = GameObject::Create(p.mesh->name, root);
        g->AddComponent<MeshRenderer>(p.mesh, p.material);
    }
    return root;
}

}  // namespace content
