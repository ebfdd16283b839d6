// data/enemies.json: the enemy car kinds that level groups spawn.
#include "content/data/loaders.h"

namespace content::detail {

namespace {

constexpr std::pair<const char*, EnemyKind> kKinds[] = {{"rammer", EnemyKind::Rammer},
                                                        {"heavy", EnemyKind::Heavy},
                                                        {"gunner", EnemyKind::Gunner},
                                                        {"missile_carrier", EnemyKind::MissileCarrier},
                                                        {"boss", EnemyKind::Boss}};

// The order of reads matters in two places: the palette comes before the body, which is read
// against it, and the launchers come before the `ai` block, whose last check depends on whether
// there are some.
EnemyDef ReadEnemy(Reader& r) {
    EnemyDef e;
    e.id = r.String("id");
    e.name = r.String("name");
    e.kind = r.Enum<EnemyKind>("kind", kKinds);
    e.isBoss = r.Bool("isBoss");
    // The file states the boss role twice, in `kind` and in `isBoss`, and the two must agree both
    // ways: "heavy" with true fails, and so does "boss" with false.
    if (e.isBoss != (e.kind == EnemyKind::Boss))
        r.Fail("isBoss", e.isBoss ? "only kind \"boss\" may be a boss" : "a \"boss\" kind must have isBoss true");
    e.palette = ReadPalette(r, "palette", kVehiclePaletteKeys);
    e.body = ReadBody(r, e.palette);
    e.wheels = ReadWheels(r);
    e.suspension = ReadSuspension(r);
    e.mass = r.Float("mass", Limit::Between(200, 50000));
    e.engineTorque = r.Float("engineTorque", Limit::AboveUpTo(0, 1e6));
    e.topSpeedKmh = r.Float("topSpeedKmh", Limit::AboveUpTo(0, 400));
    e.steerAngle = r.Float("steerAngle", Limit::AboveUpTo(0, 60));
    e.grip = r.Float("grip", Limit::AboveUpTo(0, 20));
    e.HP = r.Float("HP", Limit::AboveUpTo(0, 1e6));
    e.hitDamage = r.Int("hitDamage", Limit::Between(1, 100000));
    e.targetTag = r.String("targetTag");
    if (e.targetTag != "Player") r.Fail("targetTag", "enemy cars ram the player: must be \"Player\", got \"" + e.targetTag + "\"");
    r.Objects("launchers", 0, [&](Reader& lr, size_t) {
        LauncherDef l = ReadLauncher(lr);
        // Tested before the push, so the new launcher is compared only with the earlier ones.
        // Failing through `lr` puts the blame on the second entry, not on the whole car.
        if (e.HasLauncher(l.type)) lr.Fail("type", "a second launcher of the same type");
        e.launchers.push_back(std::move(l));
    });
    r.Object("ai", [&](Reader& ar) {
        e.ai.lookAhead = ar.Float("lookAhead", Limit::AboveUpTo(0, 200));
        e.ai.aggression = ar.Float("aggression", Limit::Unit());
        e.ai.ramRange = ar.Float("ramRange", Limit::Between(0, 1000));
        e.ai.keepDistance = ar.Float("keepDistance", Limit::Between(0, 1000));
        e.ai.fireRange = ar.Float("fireRange", Limit::Between(0, 1000));
        e.ai.fireCone = ar.Float("fireCone", Limit::Between(0, 180));
        // The limits above let both values be 0, which suits an unarmed car. With a launcher
        // aboard, either zero is an error; when both are zero, `fireRange` is the one named.
        if (!e.launchers.empty() && (e.ai.fireRange <= 0 || e.ai.fireCone <= 0))
            ar.Fail(e.ai.fireRange <= 0 ? "fireRange" : "fireCone", "must be > 0 for a car with launchers");
    });
    e.killReward = r.Int("killReward", Limit::Between(0, 1000000));
    return e;
}

}  // namespace

// Keeps the order of the file, because level groups hold indices into this vector; sorting or
// filtering here would shift them. At least one enemy is required.
std::vector<EnemyDef> LoadEnemies(const Json& root, const std::string& rel) {
    std::vector<EnemyDef> enemies;
    ReadRoot(root, rel, [&](Reader& r) {
        r.Objects("enemies", 1, [&](Reader& er, size_t) {
            EnemyDef e = ReadEnemy(er);
            // `enemies` holds only the entries accepted so far, so the later of two equal ids is
            // reported. Ids are compared exactly, case included.
            for (const auto& o : enemies)
                if (o.id == e.id) er.Fail("id", "\"" + e.id + "\" is used by an earlier enemy");
            enemies.push_back(std::move(e));
        });
    });
    return enemies;
}

}  // namespace content::detail
