// Ray, sphere and overlap queries with layer masks and triggers; the layer table.
#include "support/physics_fixture.h"

#include "engine/core/random.h"
#include "engine/physics/mesh_collider.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace engine;
using testing_support::PhysicsTest;

namespace {

// Along +Z from the origin at y = 1: a trigger at z 2.5, an enemy (kinematic body) at z 5, a
// player wall at z 10; behind, an "Ignore Raycast" box at z -5; ground below.
class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        // The base fixture is set up before any object of this scene is made.
        PhysicsTest::SetUp();
        Ground();
        // The blocks are unit cubes, so each near face lies half a metre before its centre: 2 for
        // the zone, 4.5 for the enemy, 9.5 for the player wall, and 4.5 behind for the hidden box.
        // The distances expected in the tests come from these, so moving a block means changing
        // them too.
        GameObject* zone = Named(Wall({0.f, 1.f, 2.5f}, glm::vec3(1.f)), "Zone", Layers::Default);
        zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
        GameObject* enemy = Named(Box({0.f, 1.f, 5.f}), "Enemy", Layers::Enemy);
        // Being kinematic, the enemy does not fall when a test steps the world, yet it still has a
        // body for hits to report.
        enemy->GetComponent<Rigidbody>()->SetIsKinematic(true);
        Named(Wall({0.f, 1.f, 10.f}, glm::vec3(1.f)), "PlayerWall", Layers::Player);
        Named(Wall({0.f, 1.f, -5.f}, glm::vec3(1.f)), "Hidden", Layers::IgnoreRaycast);
    }
    // Returns the object it was given, so a creation call can be wrapped in place.
    static GameObject* Named(GameObject* g, const char* name, int layer) {
        g->SetName(name);
        g->SetLayer(layer);
        return g;
    }
};

// When hit is null, distance and normal are not read, so those rows fill them with zeros.
// globalTriggers matters only to rows whose triggers value is UseGlobal.
struct RayCase {
    const char* name;
    glm::vec3 dir;
    float maxDistance;
    int mask;
    QueryTriggerInteraction triggers;
    bool globalTriggers;
    const char* hit;  // object name, or null for no hit
    float distance;
    glm::vec3 normal;
};

}  // namespace

TEST_F(QueryTest, RaycastFindsTheClosestHitTheMaskAllows) {
    using Q = QueryTriggerInteraction;
    const glm::vec3 back(0.f, 0.f, -1.f), fwd(0.f, 0.f, 1.f), down(0.f, -1.f, 0.f);
    // The two masks differ over the Ignore Raycast layer: the default one leaves it out, so only a
    // row using the full mask can find the hidden box.
    const int all = Physics::kAllLayers, def = Physics::kDefaultRaycastLayers;
    const RayCase cases[] = {
        {"default mask skips the trigger", fwd, Physics::kInfinity, def, Q::UseGlobal, false, "Enemy", 4.5f, back},
        {"direction need not be unit", fwd * 7.f, Physics::kInfinity, def, Q::UseGlobal, false, "Enemy", 4.5f, back},
        {"player layer only", fwd, Physics::kInfinity, LayerMask::GetMask("Player"), Q::UseGlobal, false, "PlayerWall", 9.5f, back},
        {"everything but enemies", fwd, Physics::kInfinity, ~LayerMask::GetMask("Enemy"), Q::UseGlobal, false, "PlayerWall", 9.5f, back},
        {"default layer: only a trigger there", fwd, Physics::kInfinity, LayerMask::GetMask("Default"), Q::UseGlobal, false, nullptr, 0.f, {}},
        {"triggers asked for", fwd, Physics::kInfinity, def, Q::Collide, false, "Zone", 2.f, back},
        {"triggers on globally", fwd, Physics::kInfinity, def, Q::UseGlobal, true, "Zone", 2.f, back},
        {"triggers refused despite global", fwd, Physics::kInfinity, def, Q::Ignore, true, "Enemy", 4.5f, back},
        {"too short", fwd, 4.f, def, Q::UseGlobal, false, nullptr, 0.f, {}},
        {"just long enough", fwd, 4.6f, def, Q::UseGlobal, false, "Enemy", 4.5f, back},
        {"ignore raycast layer is skipped by default", back, Physics::kInfinity, def, Q::UseGlobal, false, nullptr, 0.f, {}},
        {"ignore raycast layer when asked", back, Physics::kInfinity, all, Q::UseGlobal, false, "Hidden", 4.5f, fwd},
        {"ground below", down, Physics::kInfinity, LayerMask::GetMask("Ground"), Q::UseGlobal, false, "Ground", 1.f, kUp},
        {"nothing of that layer below", down, Physics::kInfinity, LayerMask::GetMask("Enemy"), Q::UseGlobal, false, nullptr, 0.f, {}},
        {"zero direction", glm::vec3(0.f), Physics::kInfinity, all, Q::UseGlobal, false, nullptr, 0.f, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // This switch is shared by every query, so each row sets it rather than rely on what the
        // row before left.
        Physics::SetQueriesHitTriggers(c.globalTriggers);
        RaycastHit hit;
        const glm::vec3 origin(0.f, 1.f, 0.f);
        const bool got = Physics::Raycast(origin, c.dir, hit, c.maxDistance, c.mask, c.triggers);
        // The overload without a hit result must give the same yes or no for the same ray.
        EXPECT_EQ(Physics::Raycast(origin, c.dir, c.maxDistance, c.mask, c.triggers), got);
        // This stops the test on a mismatch, because the lines below read through hit.collider and
        // the expected name, which need a real hit.
        ASSERT_EQ(got, c.hit != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.collider->gameObject()->Name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // One row passes a direction 7 long, so it is normalized here: distance is measured in
        // metres, not in multiples of the direction. The zero direction never gets this far, since
        // its row expects no hit.
        EXPECT_NEAR(glm::distance(hit.point, origin + glm::normalize(c.dir) * c.distance), 0.f, 1e-4f);
        EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.f, 1e-4f);
        const bool enemy = std::string(c.hit) == "Enemy";
        // Of the objects these rows hit, only the enemy has a Rigidbody; static colliders must
        // report null.
        EXPECT_EQ(hit.rigidbody != nullptr, enemy);
        if (enemy) {
            EXPECT_EQ(hit.rigidbody, hit.collider->GetComponent<Rigidbody>());
        }
    }
    // The last row already leaves this off, but a row added after it might not, and later tests
    // count hits with triggers excluded.
    Physics::SetQueriesHitTriggers(false);
}

TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirst) {
    auto hits = Physics::RaycastAll({0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}, Physics::kInfinity, Physics::kAllLayers,
                                    QueryTriggerInteraction::Collide);
    // The ground runs parallel to this ray and the hidden box lies behind it, so even with all
    // layers and triggers only three colliders are met.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject()->Name(), "Zone");
    EXPECT_EQ(hits[1].collider->gameObject()->Name(), "Enemy");
    EXPECT_EQ(hits[2].collider->gameObject()->Name(), "PlayerWall");
    EXPECT_NEAR(hits[2].distance, 9.5f, 1e-4f);
    // With the default arguments the trigger drops out, leaving the enemy and the player wall.
    EXPECT_EQ(Physics::RaycastAll({0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}).size(), 2u);
    // The form that fills a kept vector: the old hits go, the same hits come, nearest first.
    std::vector<RaycastHit> kept(5);
    Physics::RaycastAll({0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}, kept);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].collider->gameObject()->Name(), "Enemy");
    EXPECT_EQ(kept[1].collider->gameObject()->Name(), "PlayerWall");
    // Looking back, the nearest face is 4.5 away, beyond the limit of 3. The vector still holds
    // two hits from the call before, so this also shows that a miss empties it.
    Physics::RaycastAll({0.f, 1.f, 0.f}, {0.f, 0.f, -1.f}, kept, 3.f);
    EXPECT_TRUE(kept.empty());
}

TEST_F(QueryTest, SphereCastAndOverlapSphere) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0.f, 1.f, 0.f}, 0.4f, {0.f, 0.f, 1.f}, hit));
    EXPECT_EQ(hit.collider->gameObject()->Name(), "Enemy");
    // The distance is how far the centre travels, not where it touches: the face at 4.5 less the
    // 0.4 radius gives 4.1. The hit point is the contact itself, so its z is 4.5.
    EXPECT_NEAR(hit.distance, 4.1f, 0.02f);
    EXPECT_NEAR(hit.point.z, 4.5f, 0.02f);
    // A limit of 3 ends the sweep before the 4.1 it needs.
    EXPECT_FALSE(Physics::SphereCast({0.f, 1.f, 0.f}, 0.4f, {0.f, 0.f, 1.f}, hit, 3.f));

    // From y 1 a radius of 0.8 reaches down only to 0.2, so the ground stays out of the result.
    auto near = Physics::OverlapSphere({0.f, 1.f, 5.f}, 0.8f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->gameObject()->Name(), "Enemy");
    EXPECT_TRUE(Physics::OverlapSphere({0.f, 1.f, 5.f}, 0.8f, LayerMask::GetMask("Player")).empty());
    // Reaching down to the ground and across to the trigger (only when asked).
    EXPECT_EQ(Physics::OverlapSphere({0.f, 1.f, 3.75f}, 1.2f).size(), 2u);
    // The zone's far face at z 3 and the enemy's near face at 4.5 are both 0.75 from the centre,
    // and the ground is 1 below, all within 1.2. Asking for triggers therefore adds exactly one
    // collider to the two found above.
    EXPECT_EQ(Physics::OverlapSphere({0.f, 1.f, 3.75f}, 1.2f, Physics::kAllLayers, QueryTriggerInteraction::Collide).size(), 3u);

    // The form that fills a kept vector gives the same answers and drops what it held before.
    struct Case {
        glm::vec3 centre;
        float radius;
        int mask;
        QueryTriggerInteraction triggers;
    };
    // The rows cover a plain result, an empty one through the mask, triggers on and off, and a
    // zero radius. Only agreement between the two forms is tested here, not what the answer is.
    const Case cases[] = {
        {{0.f, 1.f, 5.f}, 0.8f, Physics::kAllLayers, QueryTriggerInteraction::UseGlobal},
        {{0.f, 1.f, 5.f}, 0.8f, LayerMask::GetMask("Player"), QueryTriggerInteraction::UseGlobal},
        {{0.f, 1.f, 3.75f}, 1.2f, Physics::kAllLayers, QueryTriggerInteraction::Collide},
        {{0.f, 1.f, 3.75f}, 1.2f, Physics::kAllLayers, QueryTriggerInteraction::Ignore},
        {{0.f, 1.f, 3.75f}, 0.f, Physics::kAllLayers, QueryTriggerInteraction::Collide},
    };
    // It starts with five nulls and is reused for every row, so a call that appended instead of
    // replacing would fail at once.
    std::vector<Collider*> kept(5, nullptr);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.radius);
        Physics::OverlapSphere(k.centre, k.radius, kept, k.mask, k.triggers);
        // Comparing vectors compares order as well, so both forms must list the colliders in the
        // same sequence.
        EXPECT_EQ(kept, Physics::OverlapSphere(k.centre, k.radius, k.mask, k.triggers));
    }
}

TEST_F(QueryTest, QueriesSeeMovedTransformsAfterASyncOrAStep) {
    Steps(1);
    GameObject* wall = W().Find("PlayerWall");
    wall->transform().SetPosition({0.f, 1.f, 20.f});
    // Without this mask the enemy at 4.5 would be the closest hit and the wall would never be
    // measured.
    const int mask = LayerMask::GetMask("Player");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}, hit, 100.f, mask));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);  // still where the last step saw it
    // Setting a transform does not move the collider that queries see; this call brings it over
    // without advancing the simulation. The wall's near face is then at 20 - 0.5 = 19.5.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}, hit, 100.f, mask));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
    // Scale counts too, after the next step.
    wall->transform().SetLocalScale({1.f, 1.f, 3.f});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}, hit, 100.f, mask));
    // Scaled by 3 along Z the unit wall is 1.5 deep on either side of its centre, so its face
    // comes forward to 20 - 1.5 = 18.5.
    EXPECT_NEAR(hit.distance, 18.5f, 1e-4f);
}

// RaycastFirst must give exactly what RaycastAll and a scan for the first accepted hit give, over
// rays through a scene where one collider is hit more than once (an open triangle-mesh box, hit on
// its near and far sides) and a test may refuse a collider's near hit but pass its far one: the
// collider then counts by its refused nearest hit, and a ray cut short at the far one must be cast
// again in full.
TEST_F(QueryTest, RaycastFirstGivesWhatRaycastAllAndAScanGive) {
    GameObject* crate = GameObject::Create("MeshCrate");
    crate->transform().SetPosition({3.f, 1.f, 7.f});
    std::vector<glm::vec3> v;
    // The bits of i choose the signs of x, y and z, so corner 5 is (1,-1,1). The triangles below
    // cover the faces at z and y of -1 and 1 and leave those at x of -1 and 1 open.
    for (int i = 0; i < 8; ++i) v.push_back({(i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f});
    // Four sides, no top or bottom.
    crate->AddComponent<MeshCollider>()->SetMesh(v, {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6});
    // The roof is a second collider below the car in the hierarchy, so the car can be met through
    // more than one collider.
    GameObject* car = Box({-3.f, 1.f, 6.f}, {2.f, 1.f, 4.f});
    GameObject* roof = GameObject::Create("Roof", car);
    roof->transform().SetLocalPosition({0.f, 0.8f, 0.f});
    roof->AddComponent<BoxCollider>()->SetSize({1.6f, 0.6f, 2.f});
    Steps(1);
    const Rigidbody* carBody = car->GetComponent<Rigidbody>();

    struct Refuse : Physics::HitTest {
        // The order matters: the loop casts i % 4 straight to this type, so a new kind needs a new
        // modulus as well.
        enum Kind { Nothing, Farther, Car, Upward } kind = Nothing;
        float beyond = 0.f;
        const Rigidbody* car = nullptr;
        bool Accept(const RaycastHit& h) const override {
            switch (kind) {
                case Nothing: return true;
                case Farther: return h.distance > beyond;  // may split a collider's near and far sides
                // Compares bodies, not colliders, so one test refuses every collider that reports
                // the car's body.
                case Car: return h.rigidbody != car;
                // Refuses surfaces that face mostly up, such as the ground with its normal of
                // (0,1,0).
                case Upward: return h.normal.y < 0.6f;
            }
            return true;
        }
    };
    // The fixed seed gives the same rays on every run, so a failing index can be traced again.
    Random rng(99);
    std::vector<RaycastHit> all;
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        // From either side, so each side of the crate is sometimes the near one.
        const float way = (i / 4) % 2 ? -1.f : 1.f;
        // The side changes every four rays, so each of the four kinds is tried from both. With way
        // 1 the origin has z from -2 to 3 and looks along +Z; with way -1 it has z from 11 to 16
        // and looks back.
        const glm::vec3 origin(rng.Range(-8.f, 8.f), rng.Range(0.2f, 2.5f), 7.f - way * rng.Range(4.f, 9.f));
        const glm::vec3 dir = glm::normalize(glm::vec3(rng.Range(-1.f, 1.f), rng.Range(-0.3f, 0.2f), way));
        Refuse test;
        test.kind = static_cast<Refuse::Kind>(i % 4);
        test.beyond = rng.Range(0.f, 12.f);
        // Through the crate: refuse its near side and pass its far one.
        float t0 = 0.f, t1 = 30.f;
        // Clips the ray against the crate's world bounds, 2 to 4, 0 to 2 and 6 to 8, one axis at a
        // time. t0 ends as the distance where the ray enters and t1 as where it leaves; t0 < t1
        // means it passes through.
        for (int a = 0; a < 3; ++a) {
            const float lo = glm::vec3(2.f, 0.f, 6.f)[a], hi = glm::vec3(4.f, 2.f, 8.f)[a];
            // A ray almost parallel to these two planes would divide by nearly zero. It either
            // lies between them, and the axis sets no limit, or misses, and the negative t1 makes
            // the final test fail because t0 is never below 0.
            if (std::abs(dir[a]) < 1e-6f) {
                if (origin[a] < lo || origin[a] > hi) t1 = -1.f;
                continue;
            }
            float ta = (lo - origin[a]) / dir[a], tb = (hi - origin[a]) / dir[a];
            // A ray going the negative way meets the high plane first: from z 14 straight back, ta
            // is 8 and tb is 6, so they change places.
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
        }
        // Halfway between entry and exit splits the two sides: entering at 6 and leaving at 8
        // gives 7, which refuses a hit at 6 and accepts one at 8. It applies to odd i, though of
        // those kinds only Farther reads the value.
        if (t0 < t1 && i % 2) test.beyond = (t0 + t1) * 0.5f;
        test.car = carBody;
        // The skipped body is passed only when the test refuses that same body anyway, so skipping
        // it must not change the answer.
        const Rigidbody* skip = test.kind == Refuse::Car ? carBody : nullptr;
        Physics::RaycastAll(origin, dir, all, 30.f, Physics::kDefaultRaycastLayers);
        // Points into the list, so it is good only until the next RaycastAll refills it. The list
        // runs nearest first, so the first accepted hit is also the closest accepted one.
        const RaycastHit* want = nullptr;
        for (const RaycastHit& h : all)
            if (test.Accept(h)) {
                want = &h;
                break;
            }
        RaycastHit got;
        const bool found = Physics::RaycastFirst(origin, dir, got, 30.f, Physics::kDefaultRaycastLayers, test, skip);
        SCOPED_TRACE(i);
        ASSERT_EQ(found, want != nullptr);
        // Both ways found nothing, so there is no hit to compare and the ray is not counted.
        if (!want) continue;
        ++hits;
        EXPECT_EQ(got.collider, want->collider);
        // Distance, normal and point are compared exactly, not within a tolerance: RaycastFirst
        // has to return the very same values.
        EXPECT_EQ(got.distance, want->distance);
        EXPECT_EQ(got.normal, want->normal);
        EXPECT_EQ(got.point, want->point);
    }
    // Guards against a scene or seed where nearly every ray misses and the comparison passes
    // without testing much.
    EXPECT_GT(hits, 150);
}

// Layer names are the running engine's.
class LayerMaskTest : public testing_support::EngineTest {};

TEST_F(LayerMaskTest, NamesAndMasks) {
    const std::pair<const char*, int> named[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2},
                                                 {"Water", 4},   {"UI", 5},            {"Player", 8},
                                                 {"Enemy", 9},   {"DeadVehicle", 10},  {"DestroyableObject", 11},
                                                 {"Ground", 12}, {"WheelSensor", 13}};
    // Each pair is checked in both directions, so the name table and its reverse lookup cannot
    // drift apart.
    for (auto [name, layer] : named) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LayerMask::NameToLayer(name), layer);
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
    }
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // A mask has one bit per layer, so layers 8 and 9 give 256 + 512 = 768.
    EXPECT_EQ(LayerMask::GetMask("Player", "Enemy"), (1 << 8) | (1 << 9));
    EXPECT_TRUE(LayerMask(LayerMask::GetMask("Ground")).Contains(Layers::Ground));

    // The capture has to exist before the call whose warning it counts.
    LogCapture log;
    // An unknown name adds no bit and does not spoil the rest: the player's 256 remains, with one
    // warning that names the missing layer.
    EXPECT_EQ(LayerMask::GetMask("Player", "Nope"), 1 << 8);
    EXPECT_EQ(log.Count("Nope", LogLevel::Warning), 1);

    // Layer 20 is not among the named ones above, so naming it here disturbs none of them. The new
    // name must work at once for lookups and masks, and be gone again when the layer's name is
    // replaced.
    LayerMask::SetLayerName(20, "Pickups");
    EXPECT_EQ(LayerMask::NameToLayer("Pickups"), 20);
    EXPECT_EQ(LayerMask::GetMask("Pickups"), 1 << 20);
    LayerMask::SetLayerName(20, "");
    EXPECT_EQ(LayerMask::NameToLayer("Pickups"), -1);
}
