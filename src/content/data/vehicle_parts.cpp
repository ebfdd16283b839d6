// Palette, body parts, wheels, suspension and launchers: the parts trucks and enemies share.
#include "content/data/loaders.h"

#include <algorithm>

namespace content::detail {

namespace {

// Maps the file's spelling of a part's kind to the enum. A new PartKind needs a row here before
// the files can use it.
constexpr std::pair<const char*, PartKind> kPartKinds[] = {
    {"box", PartKind::Box}, {"rounded_box", PartKind::RoundedBox},
    {"cylinder", PartKind::Cylinder}, {"wedge", PartKind::Wedge}};

}  // namespace

// Takes all entries under `key`, then checks that the required names are among them. Extra names
// are kept, so parts may use colours beyond the required ones.
Palette ReadPalette(Reader& r, std::string_view key, std::span<const char* const> required) {
    Palette p;
    r.Entries(key, [&](const std::string& name, const Json& v, const Where& w) { p[name] = ReadColor(v, w); });
    for (const char* k : required)
        if (!p.contains(std::string_view(k))) r.Here().Key(key).Key(k).Fail("missing");
    return p;
}

// Does nothing when the key exists. Otherwise the message lists the palette's keys in the map's
// sorted order, for example "have body, glass, rims, trim".
void CheckPaletteKey(const Palette& palette, const std::string& key, const Where& where) {
    if (palette.contains(key)) return;
    std::string keys;
    for (const auto& [k, c] : palette) keys += (keys.empty() ? "" : ", ") + k;
    where.Fail("no palette colour \"" + key + "\" (have " + keys + ")");
}

// Reads the chassis box and its visual parts. `palette` must already be filled, since each part's
// colour is looked up in it.
BodyDef ReadBody(Reader& r, const Palette& palette) {
    BodyDef b;
    r.Object("body", [&](Reader& br) {
        b.length = br.Float("length", Limit::AboveUpTo(0, 20));
        b.width = br.Float("width", Limit::AboveUpTo(0, 10));
        b.height = br.Float("height", Limit::AboveUpTo(0, 10));
        br.Objects("parts", 1, [&](Reader& pr, size_t) {
            PartDef p;
            p.name = pr.String("name");
            p.kind = pr.Enum<PartKind>("kind", kPartKinds);
            p.size = pr.Vec3("size", Limit::AboveUpTo(0, 20));
            p.offset = pr.Vec3("offset", Limit::Between(-20, 20));
            p.rotation = pr.Vec3("rotation", glm::vec3(0.f), Limit::Between(-360, 360));
            // The thinnest side bounds the corner radius, as opposite corners meet at half of it.
            // A part of 2 x 1 x 0.5 gets a default radius of 0.1 and may have at most 0.25.
            const float smallest = std::min({p.size.x, p.size.y, p.size.z});
            if (p.kind == PartKind::RoundedBox)
                p.radius = pr.Float("radius", smallest * 0.2f, Limit::AboveUpTo(0, smallest * 0.5));
            else if (pr.Has("radius"))
                pr.Fail("radius", "only rounded_box parts have a radius");
            p.color = pr.String("color");
            p.glow = pr.Bool("glow", false);
            CheckPaletteKey(palette, p.color, pr.Here().Key("color"));
            b.parts.push_back(std::move(p));
        });
    });
    return b;
}

WheelDef ReadWheels(Reader& r) {
    WheelDef w;
    r.Object("wheels", [&](Reader& wr) {
        w.radius = wr.Float("radius", Limit::Between(0.2, 2.5));
        w.width = wr.Float("width", Limit::Between(0.1, 2));
        w.wheelbase = wr.Float("wheelbase", Limit::AboveUpTo(0, 20));
        w.track = wr.Float("track", Limit::AboveUpTo(0, 10));
        w.axleHeight = wr.Float("axleHeight", Limit::Between(-5, 5));
        // Track runs between wheel centres and each wheel reaches half its width inwards. With a
        // width of 0.6, a track of 0.6 would make the left and right wheels touch.
        if (w.track <= w.width) wr.Fail("track", "must be wider than a wheel (" + Num(w.width) + ")");
        // The same test along the vehicle: with a radius of 0.8 the axles must be more than 1.6
        // apart.
        if (w.wheelbase <= 2 * w.radius)
            wr.Fail("wheelbase", "front and rear wheels overlap: must be > 2 x radius (" + Num(2 * w.radius) + ")");
    });
    return w;
}

SuspensionDef ReadSuspension(Reader& r) {
    SuspensionDef s;
    r.Object("suspension", [&](Reader& sr) {
        s.restLength = sr.Float("restLength", Limit::AboveUpTo(0, 3));
        s.travel = sr.Float("travel", Limit::AboveUpTo(0, 3));
        s.stiffness = sr.Float("stiffness", Limit::AboveUpTo(0, 500));
        s.damping = sr.Float("damping", Limit::Between(0, 100));
        s.rollInfluence = sr.Float("rollInfluence", Limit::Unit());
    });
    return s;
}

LauncherDef ReadLauncher(Reader& lr) {
    LauncherDef l;
    // The limit of 0 to 1 matches the two LauncherType values, so the cast cannot give a value
    // without a name. A new launcher type needs a wider limit here.
    l.type = static_cast<LauncherType>(lr.Int("type", Limit::Between(0, 1)));
    l.clipSize = lr.Int("clipSize", Limit::Between(1, 10000));
    l.spareClips = lr.Int("spareClips", Limit::Between(0, 10000));
    l.fireInterval = lr.Float("fireInterval", Limit::AboveUpTo(0, 60));
    l.reloadTime = lr.Float("reloadTime", Limit::Between(0, 60));
    l.damage = lr.Float("damage", Limit::AboveUpTo(0, 1e6));
    l.range = lr.Float("range", Limit::AboveUpTo(0, 1000));
    l.projectileSpeed = lr.Float("projectileSpeed", Limit::AboveUpTo(0, 5000));
    l.spread = lr.Float("spread", Limit::Between(0, 45));
    l.muzzles = lr.Vec3List("muzzles", 1, Limit::Between(-20, 20));
    return l;
}

}  // namespace content::detail
