// data/hazards.json: the trains, windows, breakable-prop pools and crusher pads of each level.
#include "content/data/loaders.h"

#include <cmath>
#include <string>

namespace content::detail {

namespace {

constexpr std::pair<const char*, PropKind> kPropKinds[] = {{"crate", PropKind::Crate}, {"barrel", PropKind::Barrel}};

std::string Num(float v) {
    // `to_string` gives six decimals, which are trimmed from the right: 12.500000 becomes 12.5,
    // and 40.000000 becomes "40." and then 40.
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

class HazardReader {
public:
    // Keeps a reference to the level, which must outlive the reader and already have its `arena`
    // and `file` filled in: positions are checked against the first, and messages quote the
    // second.
    explicit HazardReader(LevelDef& level) : m_level(level) {}

    // All four lists are optional. Entries are appended to what the level holds, not put in its
    // place.
    void Read(Reader& r) {
        HazardsDef& h = m_level.hazards;
        r.OptionalObjects("trains", [&](Reader& t, size_t) { h.trains.push_back(ReadTrain(t)); });
        r.OptionalObjects("windows", [&](Reader& w, size_t) { h.windows.push_back(ReadWindow(w)); });
        r.OptionalObjects("propPools", [&](Reader& p, size_t) { h.propPools.push_back(ReadPool(p)); });
        r.OptionalObjects("wreckTriggers", [&](Reader& w, size_t) { h.wreckTriggers.push_back(ReadWreck(w)); });
    }

private:
    glm::vec3 Position(Reader& r, std::string_view key) {
        const glm::vec3 p = r.Vec3(key);
        CheckInArena(p, r.Here().Key(key));
        return p;
    }
    // The arena is centred on the origin, so each side reaches half its size; the second component
    // of `size` runs along z. An arena of 100 by 80 takes x from -50 to 50 and z from -40 to 40,
    // edges included.
    void CheckInArena(glm::vec3 p, const Where& w) const {
        const glm::vec2 half = m_level.arena.size * 0.5f;
        if (std::abs(p.x) > half.x || std::abs(p.z) > half.y || p.y < -1.f || p.y > 60.f)
            w.Fail("outside the arena of " + m_level.file + " (x within ±" + Num(half.x) + ", z within ±" + Num(half.y) +
                   ", y within [-1, 60])");
    }

    TrainDef ReadTrain(Reader& r) {
        TrainDef t;
        t.from = Position(r, "from");
        t.to = Position(r, "to");
        // Measured in a straight line, height included. From (0, 0, 0) to (12, 0, 16) is exactly
        // 20 m and passes.
        if (glm::length(t.to - t.from) < 20.f) r.Fail("to", "a train needs at least 20 m of track from `from`");
        // The struct's own initial value serves as the default, so defaults are changed in
        // `TrainDef`, not here.
        t.speed = r.Float("speed", t.speed, Limit::AboveUpTo(0, 60));
        t.tyresSpeed = r.Float("tyresSpeed", t.tyresSpeed, Limit::Between(0, 360));
        t.cars = r.Int("cars", t.cars, Limit::Between(1, 8));
        return t;
    }
    WindowDef ReadWindow(Reader& r) {
        WindowDef w;
        w.position = Position(r, "position");
        w.yaw = r.Float("yaw", 0.f, Limit::Between(-360, 360));
        if (r.Has("size")) w.size = r.Vec2("size", Limit::AboveUpTo(0, 30));
        return w;
    }
    // With four spots, `active` can be 3 at most. Each spot is checked against the arena under its
    // own index.
    PropPoolDef ReadPool(Reader& r) {
        PropPoolDef p;
        p.kind = r.Enum<PropKind>("kind", kPropKinds);
        p.spots = r.Vec3List("spots", 1);
        for (size_t i = 0; i < p.spots.size(); ++i) CheckInArena(p.spots[i], r.Here().Key("spots").Index(i));
        p.active = r.Int("active", Limit::Between(1, 64));
        // A burst prop is replaced from the spares; with none the pool would shrink for good.
        if (static_cast<size_t>(p.active) >= p.spots.size())
            r.Fail("active", std::to_string(p.active) + " props out at once need more than " +
                                 std::to_string(p.spots.size()) + " spots (at least one spare)");
        p.firstWait = r.Float("firstWait", p.firstWait, Limit::Between(0, 600));
        p.spawnChance = r.Int("spawnChance", p.spawnChance, Limit::Between(0, 100));
        return p;
    }
    WreckTriggerDef ReadWreck(Reader& r) {
        WreckTriggerDef w;
        w.position = Position(r, "position");
        if (r.Has("size")) w.size = r.Vec3("size", Limit::AboveUpTo(0, 60));
        w.yaw = r.Float("yaw", 0.f, Limit::Between(-360, 360));
        // The pad may have no junk cars: the key can be missing or its list empty.
        if (r.Has("junkCars")) {
            w.junkCars = r.Vec3List("junkCars", 0);
            for (size_t i = 0; i < w.junkCars.size(); ++i) CheckInArena(w.junkCars[i], r.Here().Key("junkCars").Index(i));
        }
        return w;
    }

    LevelDef& m_level;
};

// Matches on the whole relative path, so "career_07" finds the level loaded from
// `levels/career_07.json`. The pointer leads into `db` and would dangle if `careerLevels` grew
// while it was in use. Null when no level matches.
LevelDef* LevelByStem(ContentDb& db, const std::string& stem) {
    for (LevelDef& l : db.careerLevels)
        if (l.file == "levels/" + stem + ".json") return &l;
    for (LevelDef* l : {&db.survival, &db.flags, &db.freeDrive})
        if (l->file == "levels/" + stem + ".json") return l;
    return nullptr;
}

}  // namespace

// Has to run after the level files are loaded into `db`, since it looks levels up there and adds
// to them. A level without an entry is left untouched.
void LoadHazards(const Json& root, const std::string& rel, ContentDb& db) {
    ReadRoot(root, rel, [&](Reader& r) {
        r.Entries("levels", [&](const std::string& stem, const Json& value, const Where& where) {
            LevelDef* level = LevelByStem(db, stem);
            // `Fail` throws, so `level` is not null from here on.
            if (!level) where.Fail("no level file levels/" + stem + ".json");
            Reader lr(value, where);
            HazardReader(*level).Read(lr);
            // Must follow `Read`: a field counts as unknown unless it has been asked for by then.
            lr.Finish();
        });
    });
}

}  // namespace content::detail
