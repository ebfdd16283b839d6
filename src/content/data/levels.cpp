// data/levels/*.json: one arena each, checked against the enemies and environments it names.
#include "content/data/loaders.h"

#include <cmath>

namespace content::detail {

namespace {

// Turns the parsed JSON of a level, or of the free-drive arena, into a LevelDef and throws at the
// first value that breaks a rule. The two loaders at the end give an empty LevelDef to a
// short-lived LevelReader, which fills it in place and checks it against a ContentDb. Order
// matters: the environment is read first because palette keys are looked up in it, then the arena
// because positions are tested against its size, and the groups before the kill target and waves
// that depend on them. Enemy and environment ids are stored with their indices, so the result
// belongs with that same ContentDb.
constexpr std::pair<const char*, ObstacleKind> kObstacleKinds[] = {
    {"box", ObstacleKind::Box},   {"crate", ObstacleKind::Crate},   {"barrel", ObstacleKind::Barrel},
    {"container", ObstacleKind::Container}, {"rock", ObstacleKind::Rock}, {"wall", ObstacleKind::Wall},
    {"pillar", ObstacleKind::Pillar}, {"tire_stack", ObstacleKind::TireStack}};
// The words are compared exactly, case included, so "Static" is refused and the message lists the
// accepted words in this order.
constexpr std::pair<const char*, ObstacleBody> kBodies[] = {
    {"static", ObstacleBody::Static}, {"dynamic", ObstacleBody::Dynamic}, {"breakable", ObstacleBody::Breakable}};

// The article is part of each phrase because the text is spliced in after "must be N for ".
const char* TypeWord(LevelType t) {
    switch (t) {
    case LevelType::ArcadeMode: return "a career level";
    case LevelType::SurvivalMode: return "the survival level";
    case LevelType::FlagsMode: return "the flag-mode level";
    }
    return "";
}

// Holds what the steps share: the level being filled, the content it refers to and the environment
// chosen for it. One instance reads one file, through either Read or ReadFreeDrive.
class LevelReader {
public:
    LevelReader(LevelDef& level, const ContentDb& refs) : m_level(level), m_refs(refs) {}

    void Read(Reader& r, LevelType expected) {
        m_level.name = r.String("name");
        // The caller decides the type and the file has to agree. With ArcadeMode expected, a 1
        // here passes the range check and then fails with "must be 0 for a career level, got 1".
        const int type = r.Int("levelType", Limit::Between(0, 2));
        if (type != static_cast<int>(expected))
            r.Fail("levelType", "must be " + std::to_string(static_cast<int>(expected)) + " for " + TypeWord(expected) +
                                    ", got " + std::to_string(type));
        m_level.levelType = expected;
        // Has to precede the arena and the props, whose colours are checked through m_env, which
        // this call sets.
        ReadEnvironment(r);
        // Has to precede everything that has a position. Until it runs, m_level.arena holds the
        // default 150 x 150 size and InArena would test against that.
        r.Object("arena", [&](Reader& a) { ReadArena(a); });
        r.Object("playerPosition", [&](Reader& p) { m_level.playerPosition = ReadPlacement(p); });
        r.OptionalObjects("obstacles", [&](Reader& o, size_t) { m_level.obstacles.push_back(ReadObstacle(o)); });
        r.OptionalObjects("ramps", [&](Reader& o, size_t) { m_level.ramps.push_back(ReadRamp(o)); });
        const bool fights = expected != LevelType::FlagsMode;
        // Unlike the optional lists around it, this key is required in every mode; the flag-mode
        // level may leave the array empty.
        r.Objects("groups", fights ? 1 : 0, [&](Reader& g, size_t) { m_level.groups.push_back(ReadGroup(g)); });
        r.OptionalObjects("pickups", [&](Reader& o, size_t) { m_level.pickups.push_back(ReadPickup(o)); });
        r.OptionalObjects("items", [&](Reader& o, size_t) { m_level.items.push_back(ReadItem(o)); });
        r.OptionalObjects("coins", [&](Reader& o, size_t) { m_level.coins.push_back(ReadCoins(o)); });
        r.OptionalObjects("spinTriggers", [&](Reader& o, size_t) { m_level.spinTriggers.push_back(Position(o, "position")); });

        m_level.tagetkill = r.Int("tagetkill", Limit::Between(fights ? 1 : 0, 10000));
        // TotalQuota sums the groups just read, so this check must follow them. Groups of 20 and
        // 15 give 35: a target of 35 passes and 36 fails.
        if (m_level.tagetkill > m_level.TotalQuota())
            r.Fail("tagetkill", std::to_string(m_level.tagetkill) + " is above the sum of the groups' maxObjectsToInstantiate (" +
                                    std::to_string(m_level.TotalQuota()) + "), so the level cannot be won");

        if (expected == LevelType::FlagsMode)
            r.Object("flagMode", [&](Reader& f) { ReadFlagMode(f); });
        else if (r.Has("flagMode"))
            r.Fail("flagMode", "only the flag-mode level (levelType 2) has flagMode");

        // A long survival run lives on what comes back and dies of what keeps coming.
        if (expected == LevelType::SurvivalMode) {
            // Optional even in survival. It is read after the groups because ReadWaves checks its
            // indices against m_level.groups.
            if (r.Has("waves")) r.Object("waves", [&](Reader& w) { ReadWaves(w); });
            m_level.collectibleRespawnSeconds = r.Float("collectibleRespawnSeconds", 0.f, Limit::Between(0, 3600));
        } else {
            for (const char* key : {"waves", "collectibleRespawnSeconds"})
                if (r.Has(key)) r.Fail(key, "only the survival level (levelType 1) has " + std::string(key));
        }
    }

    // The free-drive arena: the arena, props and ramps of a level, with nobody to fight, nothing to win
    // and nothing that pays (free drive is replayed at will, so it must not be a coin farm).
    void ReadFreeDrive(Reader& r) {
        // These keys would fail as unknown fields anyway; asking for them first gives a message
        // that says why. Keys not asked for here at all, such as spinTriggers or waves, are left
        // to that general check.
        for (const char* key : {"levelType", "groups", "tagetkill", "flagMode"})
            if (r.Has(key)) r.Fail(key, "free drive has no enemies, kill target or mode; leave it out");
        for (const char* key : {"pickups", "items", "coins"})
            if (r.Has(key)) r.Fail(key, "free drive pays nothing: no pickups, items or coins");
        m_level.name = r.String("name");
        // Same order as in Read, for the same reasons: environment, arena, then whatever has a
        // colour or a position. levelType and tagetkill keep their LevelDef defaults.
        ReadEnvironment(r);
        r.Object("arena", [&](Reader& a) { ReadArena(a); });
        r.Object("playerPosition", [&](Reader& p) { m_level.playerPosition = ReadPlacement(p); });
        r.OptionalObjects("obstacles", [&](Reader& o, size_t) { m_level.obstacles.push_back(ReadObstacle(o)); });
        r.OptionalObjects("ramps", [&](Reader& o, size_t) { m_level.ramps.push_back(ReadRamp(o)); });
        if (r.Has("heldSpin")) r.Object("heldSpin", [&](Reader& h) { ReadHeldSpin(h); });
    }

private:
    void ReadHeldSpin(Reader& h) {
        HeldSpinDef d;
        // The defaults come from HeldSpinDef's own initialisers, so a change there reaches this
        // reader too. The range admits every stunt number and the next check narrows it: 3 passes
        // here and fails there.
        d.stuntType = h.Int("stuntType", d.stuntType, Limit::Between(0, 8));
        if (d.stuntType != 0 && d.stuntType != 1 && d.stuntType != 6)
            h.Fail("stuntType", "a held spin is flat: 0 (right), 1 (left) or 6 (either way)");
        d.lastPerformedDelayTime = h.Float("lastPerformedDelayTime", d.lastPerformedDelayTime, Limit::Between(0, 60));
        d.forceToAdd = h.Int("forceToAdd", d.forceToAdd, Limit::Between(1, 10000000));
        m_level.heldSpin = d;
    }

    void ReadEnvironment(Reader& r) {
        m_level.environment = r.String("environment");
        // The first environment with a matching id wins. m_env points into m_refs.environments, so
        // that vector must not change while this reader is in use.
        for (size_t i = 0; i < m_refs.environments.size(); ++i)
            if (m_refs.environments[i].id == m_level.environment) {
                m_level.environmentIndex = static_cast<int>(i);
                m_env = &m_refs.environments[i];
                return;
            }
        std::string ids;
        for (const auto& e : m_refs.environments) ids += (ids.empty() ? "" : ", ") + e.id;
        r.Fail("environment", "no environment \"" + m_level.environment + "\" in environments.json (have " + ids + ")");
    }

    void ReadArena(Reader& a) {
        auto& arena = m_level.arena;
        // size.x is the extent along x and size.y the extent along z. InArena halves both for its
        // bounds.
        arena.size = a.Vec2("size", Limit::Between(40, 1000));
        arena.wallHeight = a.Float("wallHeight", Limit::AboveUpTo(0, 50));
        arena.wallThickness = a.Float("wallThickness", Limit::AboveUpTo(0, 20));
        arena.wallColor = PaletteKey(a, "wallColor");
        arena.wallTopColor = PaletteKey(a, "wallTopColor");
    }

    // Needs ReadEnvironment to have run, since it reads the palette through m_env. The field's
    // path is passed along so that a bad key is reported where it was written.
    std::string PaletteKey(Reader& r, std::string_view key) {
        std::string k = r.String(key);
        CheckPaletteKey(m_env->palette, k, r.Here().Key(key));
        return k;
    }

    // A key that is written goes through the palette check; one left out yields def as it stands,
    // with no lookup.
    std::string PaletteKey(Reader& r, std::string_view key, const char* def) {
        return r.Has(key) ? PaletteKey(r, key) : std::string(def);
    }

    glm::vec3 Position(Reader& r, std::string_view key) { return InArena(r.Vec3(key), r.Here().Key(key)); }

    // Everything sits inside the walls and no higher than a stack of containers.
    glm::vec3 InArena(glm::vec3 p, const Where& w) const {
        // The arena is centred on the origin, so a size of 150 x 100 allows x from -75 to 75 and z
        // from -50 to 50, edges included. The test is on the point alone: a prop's size and
        // rotation do not enter into it.
        const glm::vec2 half = m_level.arena.size * 0.5f;
        if (std::abs(p.x) > half.x || std::abs(p.z) > half.y || p.y < -1.f || p.y > 60.f)
            w.Fail("outside the arena (x within ±" + Num(half.x) + ", z within ±" + Num(half.y) +
                   ", y within [-1, 60]), got [" + Num(p.x) + ", " + Num(p.y) + ", " + Num(p.z) + "]");
        return p;
    }

    // An absent rotation means no turn. The limit applies to each of the three angles separately.
    glm::vec3 Rotation(Reader& r) { return r.Vec3("rotation", glm::vec3(0.f), Limit::Between(-360, 360)); }

    // Braced initialisation runs left to right, so a bad position is reported before a bad
    // rotation.
    Placement ReadPlacement(Reader& r) { return Placement{Position(r, "position"), Rotation(r)}; }

    ObstacleDef ReadObstacle(Reader& r) {
        ObstacleDef o;
        o.kind = r.Enum<ObstacleKind>("kind", kObstacleKinds);
        o.position = Position(r, "position");
        o.rotation = Rotation(r);
        o.size = r.Vec3("size", Limit::AboveUpTo(0, 200));
        o.color = PaletteKey(r, "color");
        o.body = r.Enum<ObstacleBody>("body", kBodies);
        // Mass goes with the body: refused on a static prop, required on a dynamic or breakable
        // one, where leaving it out is an error rather than a mass of 0.
        if (o.body == ObstacleBody::Static) {
            if (r.Has("mass")) r.Fail("mass", "static obstacles have no mass (body is \"static\")");
        } else {
            o.mass = r.Float("mass", Limit::Between(1, 100000));
        }
        return o;
    }

    RampDef ReadRamp(Reader& r) {
        RampDef d;
        d.position = Position(r, "position");
        d.rotation = Rotation(r);
        d.length = r.Float("length", Limit::Between(2, 80));
        d.width = r.Float("width", Limit::Between(1, 40));
        d.height = r.Float("height", Limit::AboveUpTo(0, 20));
        // With the rise less than the run, the slope stays under 45 degrees. A length of 12 with a
        // height of 2.5 passes; 2 with 2 fails.
        if (d.height >= d.length) r.Fail("height", "must be less than the length (" + Num(d.length) + ") or nothing can drive up it");
        // No default is given because 0 is itself a stunt type; an absent key leaves the optional
        // empty.
        if (r.Has("stuntType")) d.stuntType = r.Int("stuntType", Limit::Between(0, 8));
        d.color = PaletteKey(r, "color", "ramp");
        d.stripeColor = PaletteKey(r, "stripeColor", "rampStripe");
        return d;
    }

    // Fills ids with the names as written and returns their indices in step, so entry i of one
    // matches entry i of the other. Repeats are kept in both.
    std::vector<int> EnemyIds(Reader& r, std::string_view key, std::vector<std::string>& ids) {
        ids = r.Strings(key, 1);
        std::vector<int> idx;
        for (size_t i = 0; i < ids.size(); ++i) {
            const EnemyDef* e = m_refs.FindEnemy(ids[i]);
            if (!e) r.Here().Key(key).Index(i).Fail("no enemy kind \"" + ids[i] + "\" in enemies.json");
            // The distance from the start of the vector is the index, which relies on FindEnemy
            // returning a pointer into m_refs.enemies. The third enemy gives 2.
            idx.push_back(static_cast<int>(e - m_refs.enemies.data()));
        }
        return idx;
    }

    AIGroupDef ReadGroup(Reader& r) {
        AIGroupDef g;
        g.position = Position(r, "position");
        g.rotation = Rotation(r);
        // Sets both lists at once: the names through the last argument, the indices as the result.
        // CheckArming below walks the indices, so this has to come first.
        g.enemyIndices = EnemyIds(r, "enemies", g.enemies);
        g.m_IsSequntial = r.Bool("m_IsSequntial", false);
        g.m_EnableSpawning = r.Bool("m_EnableSpawning", true);
        g.m_MakeAgentsChildren = r.Bool("m_MakeAgentsChildren", true);
        // A quota of 0 is accepted; such a group adds nothing to the total that tagetkill is held
        // against.
        g.maxObjectsToInstantiate = r.Int("maxObjectsToInstantiate", Limit::Between(0, 10000));
        g.m_MaxCountAtATime = r.Int("m_MaxCountAtATime", Limit::Between(1, 50));
        g.m_SpawnInterval = r.Float("m_SpawnInterval", Limit::AboveUpTo(0, 3600));
        g.initialWaitTimeToStart = r.Float("initialWaitTimeToStart", 5.f, Limit::Between(0, 3600));
        g.instantiateOnFacingPlayerFlag = r.Bool("instantiateOnFacingPlayerFlag", false);
        g.canShootBullets = r.Bool("canShootBullets", false);
        g.canShootMissiles = r.Bool("canShootMissiles", false);
        CheckArming(r, g, "canShootBullets", g.canShootBullets, LauncherType::Bullets);
        CheckArming(r, g, "canShootMissiles", g.canShootMissiles, LauncherType::Missiles);
        return g;
    }

    // Arming a group none of whose cars carries that launcher is a mistake, not a choice.
    void CheckArming(Reader& r, const AIGroupDef& g, std::string_view key, bool armed, LauncherType t) {
        if (!armed) return;
        // One carrier is enough: a group of three kinds passes if a single one has the launcher.
        for (int i : g.enemyIndices)
            if (m_refs.enemies[static_cast<size_t>(i)].HasLauncher(t)) return;
        r.Fail(key, std::string("no enemy kind of this group carries a ") +
                        (t == LauncherType::Bullets ? "bullet" : "missile") + " launcher");
    }

    PickupDef ReadPickup(Reader& r) {
        PickupDef p;
        // The limit matches the enumerators 0 to 3, which keeps the cast on a named value. A new
        // PickUpType needs the limit raised with it.
        p.pickUpType = static_cast<PickUpType>(r.Int("pickUpType", Limit::Between(0, 3)));
        p.position = Position(r, "position");
        p.healthValuePercentage = r.Float("healthValuePercentage", 0.25f, Limit::AboveUpTo(0, 1));
        return p;
    }

    ItemDef ReadItem(Reader& r) {
        ItemDef i;
        i.itemType = static_cast<ItemType>(r.Int("itemType", Limit::Between(0, 3)));
        i.position = Position(r, "position");
        return i;
    }

    CoinLineDef ReadCoins(Reader& r) {
        CoinLineDef c;
        // Both ends are required even for a single coin. As the bounds form a box, two ends inside
        // it keep every coin on the straight line between them inside too.
        c.from = Position(r, "from");
        c.to = Position(r, "to");
        c.count = r.Int("count", Limit::Between(1, 50));
        return c;
    }

    void ReadWaves(Reader& r) {
        WavesDef w;
        w.waveSeconds = r.Float("waveSeconds", Limit::AboveUpTo(0, 3600));
        w.intervalScale = r.Float("intervalScale", Limit::AboveUpTo(0, 1));
        w.minInterval = r.Float("minInterval", Limit::AboveUpTo(0, 3600));
        w.capEvery = r.Int("capEvery", Limit::Between(0, 1000));
        w.maxCap = r.Int("maxCap", Limit::Between(1, 50));
        w.toughnessPerWave = r.Float("toughnessPerWave", 0.f, Limit::Between(0, 10));
        // Read by hand because the entries are plain numbers, while Objects expects an array of
        // objects.
        const Json& ids = r.Array("groups", 1);
        for (size_t i = 0; i < ids.size(); ++i) {
            const Where at = r.Here().Key("groups").Index(i);
            // The type test must come first: get on a string would throw the JSON library's own
            // exception instead of a ContentError with the path. With 3 groups, 0 to 2 pass, while
            // 3, -1 and 1.0 fail.
            if (!ids[i].is_number_integer() || ids[i].get<long long>() < 0 ||
                ids[i].get<long long>() >= static_cast<long long>(m_level.groups.size()))
                at.Fail("must be the index of one of the level's " + std::to_string(m_level.groups.size()) + " groups");
            w.groups.push_back(ids[i].get<int>());
        }
        // Assigned last, so m_level.waves stays empty unless every field has passed.
        m_level.waves = w;
    }

    void ReadFlagMode(Reader& f) {
        FlagModeDef d;
        const Json& pts = f.Array("m_SpawnPoints", 3);
        for (size_t i = 0; i < pts.size(); ++i) {
            // One path serves both checks, so a malformed point and one outside the arena are
            // reported against the same entry.
            const Where w = f.Here().Key("m_SpawnPoints").Index(i);
            d.m_SpawnPoints.push_back(InArena(ReadVec3(pts[i], w), w));
        }
        // Up to six cars take part; the opponents use entries 0..4.
        f.Objects("enemySpawnPoints", 5, [&](Reader& p, size_t) { d.enemySpawnPoints.push_back(ReadPlacement(p)); });
        f.Objects("m_Prefabs", 1, [&](Reader& r, size_t) {
            FlagModeDef::Racer racer;
            racer.m_name = r.String("m_name");
            racer.car = r.String("car");
            const EnemyDef* e = m_refs.FindEnemy(racer.car);
            if (!e) r.Fail("car", "no enemy kind \"" + racer.car + "\" in enemies.json");
            racer.carIndex = static_cast<int>(e - m_refs.enemies.data());
            racer.aggression = r.Float("aggression", Limit::Unit());
            // Compares with the racers accepted so far, so the later of two equal names is the one
            // reported. Two drivers may share the same car.
            for (const FlagModeDef::Racer& other : d.m_Prefabs)
                if (other.m_name == racer.m_name) r.Fail("m_name", "\"" + racer.m_name + "\" drives another car already");
            d.m_Prefabs.push_back(std::move(racer));
        });
        d.initialWaitTimeToStart = f.Float("initialWaitTimeToStart", Limit::Between(0, 3600));
        d.enemyRespawnWait = f.Float("enemyRespawnWait", Limit::Between(0, 3600));
        m_level.flagMode = std::move(d);
    }

    // Both references are borrowed: the level and the ContentDb have to outlive the reader.
    LevelDef& m_level;
    const ContentDb& m_refs;
    const EnvironmentDef* m_env = nullptr;
};

}  // namespace

// refs must already hold the enemies and environments, as ids are resolved during the read.
// ReadRoot looks for unknown root fields after Read returns, so a misspelt optional key is
// reported once the other checks have passed. A failure throws, so no half-filled level is
// returned.
LevelDef LoadLevel(const Json& root, const std::string& rel, LevelType expected, const ContentDb& refs) {
    LevelDef level;
    level.file = rel;
    ReadRoot(root, rel, [&](Reader& r) { LevelReader(level, refs).Read(r, expected); });
    return level;
}

// Takes no expected type, because a free-drive file must not name one.
LevelDef LoadFreeDrive(const Json& root, const std::string& rel, const ContentDb& refs) {
    LevelDef level;
    level.file = rel;
    ReadRoot(root, rel, [&](Reader& r) { LevelReader(level, refs).ReadFreeDrive(r); });
    return level;
}

}  // namespace content::detail
