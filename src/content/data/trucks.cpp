// data/trucks.json: the player trucks, indexed by list position.
#include "content/data/loaders.h"

namespace content::detail {

namespace {

// Reads one truck; `i` is its place in the file's list. Range checks sit beside each field, and
// the rules that link fields to each other or to the position follow the read they concern.
TruckDef ReadTruck(Reader& r, size_t i) {
    TruckDef t;
    t.index = r.Int("index");
    // The index is the stored truck choice, so it has to agree with the position: the third entry
    // must say 2. Inserting a truck in the middle means renumbering those after it.
    if (t.index != static_cast<int>(i))
        r.Fail("index", "must be " + std::to_string(i) + " (trucks are listed in index order, without gaps), got " +
                            std::to_string(t.index));
    t.name = r.String("name");
    t.description = r.String("description");
    // Read before the body, because ReadBody checks every part's colour against this palette.
    t.palette = ReadPalette(r, "palette", kVehiclePaletteKeys);
    t.body = ReadBody(r, t.palette);
    t.wheels = ReadWheels(r);
    t.suspension = ReadSuspension(r);
    t.mass = r.Float("mass", Limit::Between(200, 50000));
    t.centerOfMass = r.Vec3("centerOfMass", Limit::Between(-5, 5));
    t.engineTorque = r.Float("engineTorque", Limit::AboveUpTo(0, 1e6));
    t.brakeTorque = r.Float("brakeTorque", Limit::AboveUpTo(0, 1e6));
    t.topSpeedKmh = r.Float("topSpeedKmh", Limit::AboveUpTo(0, 400));
    t.steerAngle = r.Float("steerAngle", Limit::AboveUpTo(0, 60));
    t.grip = r.Float("grip", Limit::AboveUpTo(0, 20));
    t.nitroThrust = r.Float("nitroThrust", Limit::Between(0, 1e6));
    t.nitroSeconds = r.Float("nitroSeconds", Limit::AboveUpTo(0, 60));
    // The showroom's bars divide health by 3500 and ramming damage by 250.
    t.HP = r.Float("HP", Limit::AboveUpTo(0, 3500));
    t.hitDamage = r.Int("hitDamage", Limit::Between(1, 250));
    t._forceToAdd = r.Int("_forceToAdd", Limit::AboveUpTo(0, 10000000));
    r.Objects("launchers", 2, [&](Reader& lr, size_t k) {
        // The HUD fires launcher 0 for bullets and 1 for missiles.
        if (k > 1) lr.Here().Fail("a truck has exactly two launchers: [0] bullets, [1] missiles");
        LauncherDef l = ReadLauncher(lr);
        // ReadLauncher accepts either type in either slot, so the order is enforced here. A
        // swapped pair fails at k = 0, where type 1 is found but 0 is wanted.
        const auto want = k == 0 ? LauncherType::Bullets : LauncherType::Missiles;
        if (l.type != want)
            lr.Fail("type", std::string("must be ") + (k == 0 ? "0 (bullets)" : "1 (missiles)") + " for launcher " +
                                std::to_string(k));
        t.launchers.push_back(std::move(l));
    });
    t.price = r.Int("price", Limit::Between(0, 100000000));
    if (i == 0 && t.price != 0) r.Fail("price", "truck 0 is always owned, so its price must be 0, got " + std::to_string(t.price));
    r.Object("bars", [&](Reader& br) {
        t.bars.speed = br.Float("speed", Limit::Unit());
        t.bars.armor = br.Float("armor", Limit::Unit());
        t.bars.power = br.Float("power", Limit::Unit());
        t.bars.handling = br.Float("handling", Limit::Unit());
    });
    return t;
}

}  // namespace

std::vector<TruckDef> LoadTrucks(const Json& root, const std::string& rel) {
    std::vector<TruckDef> trucks;
    ReadRoot(root, rel, [&](Reader& r) {
        // The count is taken first, so a list that is too short is reported before any truck is
        // read, and the vector can reserve its full size. Trucks are then appended in file order,
        // which keeps each one's vector position equal to its checked index.
        const size_t n = r.Array("trucks", 0).size();
        if (n < static_cast<size_t>(kMinTrucks))
            r.Fail("trucks", "needs at least " + std::to_string(kMinTrucks) + " trucks, got " + std::to_string(n));
        trucks.reserve(n);
        r.Objects("trucks", 0, [&](Reader& tr, size_t i) { trucks.push_back(ReadTruck(tr, i)); });
    });
    return trucks;
}

}  // namespace content::detail
