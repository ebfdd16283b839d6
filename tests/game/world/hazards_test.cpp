// The level hazards: the train's obstacle wait and restart, windows by who breaks them, wheels that
// come off on the counted hit, the breakable pool's replacement, the wreck trigger and the rocket.
#include "damage_fixture.h"

#include "support/physics_fixture.h"

#include "game/world/constants.h"
#include "game/world/hazards/blast_shake.h"
#include "game/world/hazards/break_window.h"
#include "game/world/hazards/breakable_object.h"
#include "game/world/hazards/destroy_vehicles_on_trigger_level_win.h"
#include "game/world/hazards/destroyables_object_controller.h"
#include "game/world/hazards/rocket_controller.h"
#include "game/world/hazards/train_controller.h"
#include "game/world/hazards/tyres_damage_manager.h"
#include "game/world/health/health_script.h"

#include "packages/fx/sound_effects.h"

#include "engine/core/time.h"
#include "engine/physics/layers.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"

namespace {

using engine::GameObject;
using pkg::fx::SoundEffects;

// Base of the hazard suites that need no vehicle. The window, wheel and pool tests fire triggers
// by calling OnTriggerEnter by hand with a collider from Toucher, so the tag and the moment are
// exact; the train and rocket tests step the physics instead.
class HazardsTest : public testing_support::PhysicsTest {
protected:
    // A collider on an object of its own, tagged, for trigger calls made by hand.
    engine::Collider* Toucher(const std::string& tag) {
        GameObject* g = GameObject::Create(tag + "Body");
        g->SetTag(tag);
        return g->AddComponent<engine::BoxCollider>();
    }
};

// ---- Train ----

struct TrainCase {
    const char* what;
    float obstacleAhead;  // metres ahead of the ray origin; < 0 for none
    // Has no effect when obstacleAhead is negative, because then no wall is built.
    int obstacleLayer;
    float stopsAt;        // where it waits; < 0: it runs on
};

class TrainTest : public HazardsTest {
protected:
    // Builds a train with one wheel that runs from one marker object to the other. The two points
    // must differ, since the start marker is turned to face the end and a zero direction has no
    // rotation.
    TrainController* Train(glm::vec3 from, glm::vec3 to, float speed = 10.f) {
        GameObject* start = GameObject::Create("Start");
        start->transform().SetPositionAndRotation(from, engine::LookRotation(to - from));
        GameObject* end = GameObject::Create("End");
        end->transform().SetPosition(to);
        GameObject* g = GameObject::Create("Train");
        // Kept inactive while the markers, speeds and mask are filled in, so that activation finds
        // them set.
        g->SetActive(false);
        auto* t = g->AddComponent<TrainController>();
        t->startPos = start;
        t->endPos = end;
        t->speed = speed;
        t->tyresSpeed = 30.f;
        // The mask holds one bit per layer, so a wall on the Ground layer does not match it.
        t->layerMask = 1 << engine::Layers::Enemy;
        GameObject* wheel = GameObject::Create("Wheel", g);
        t->tyres.emplace_back(wheel);
        g->SetActive(true);
        return t;
    }
};

class TrainObstacleTest : public TrainTest, public ::testing::WithParamInterface<TrainCase> {};

// Puts an optional wall on the track, runs for a fixed time and checks where the train is. The
// expected stop is 5 m short of the wall's near face, or the start itself if the wall is already
// closer: a face at 8 m gives 3 m, a face at 3 m gives 0.
TEST_P(TrainObstacleTest, WaitsForWhatLiesOnItsMaskWithinFiveMetres) {
    const TrainCase& c = GetParam();
    TrainController* t = Train({0.f, 1.f, 0.f}, {0.f, 1.f, 100.f});
    if (c.obstacleAhead >= 0.f) {
        // The wall is 1 m thick and placed by its centre, so the extra half metre puts its near
        // face at exactly obstacleAhead: for 3 the centre is at 3.5 and the face at 3.
        GameObject* wall = Wall({0.f, 1.f, c.obstacleAhead + 0.5f}, glm::vec3(1.f));
        wall->SetLayer(c.obstacleLayer);
    }
    // Sixty steps of 0.02 s are 1.2 s, in which a free train covers 12 m at 10 m/s. That clears
    // the 10 m checked below and also leaves the 8 m case time to close in and wait.
    Steps(60);
    const float z = t->transform().Position().z;
    if (c.stopsAt < 0.f) {
        EXPECT_GT(z, 10.f) << c.what;
        EXPECT_FALSE(t->Blocked()) << c.what;
    } else {
        // It may close in by at most one frame's travel past the 5-m mark.
        EXPECT_NEAR(z, c.stopsAt, 0.21f) << c.what;
        EXPECT_TRUE(t->Blocked()) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Obstacles, TrainObstacleTest,
                         ::testing::Values(TrainCase{"nothing ahead", -1.f, 0, -1.f},
                                           TrainCase{"an enemy 3 m ahead", 3.f, engine::Layers::Enemy, 0.f},
                                           TrainCase{"an enemy at the ray's last metre", 4.9f, engine::Layers::Enemy, 0.f},
                                           TrainCase{"an enemy 8 m ahead: it closes to 5 m", 8.f, engine::Layers::Enemy, 3.f},
                                           TrainCase{"a wall off the mask 1 m ahead", 1.f, engine::Layers::Ground, -1.f}));

// Follows one train through a whole round: held at the start, released, arrived, waiting at the
// end and back at the start. The phases build on each other, so their order matters.
TEST_F(TrainTest, ResumesWhenTheWayClearsAndRestartsFiveSecondsAfterTheEnd) {
    TrainController* t = Train({0.f, 1.f, 0.f}, {0.f, 1.f, 20.f});
    GameObject* blocker = Wall({0.f, 1.f, 3.f}, glm::vec3(1.f));
    blocker->SetLayer(engine::Layers::Enemy);
    Steps(20);
    // The blocker's near face is at 2.5 m, inside the 5 m reach from the outset, so the train must
    // not have moved at all.
    EXPECT_FLOAT_EQ(t->transform().Position().z, 0.f);
    const glm::quat wheelBefore = t->tyres[0]->transform().LocalRotation();
    Steps(5);
    EXPECT_EQ(t->tyres[0]->transform().LocalRotation(), wheelBefore) << "the wheels stop while it waits";
    engine::Destroy(blocker);
    int steps = 0;
    // The cap of 500 steps, 10 s of game time, turns a train that does not arrive into a failed
    // check instead of an endless loop.
    while (!t->isReached && steps < 500) {
        Steps(1);
        ++steps;
    }
    // Two seconds are 100 steps; the tolerance allows five steps either way.
    EXPECT_NEAR(steps * 0.02f, 2.f, 0.1f) << "20 m at 10 m/s once the way is clear";
    // An exact comparison: at 0.2 m a step the train has to be placed on the end point, not merely
    // stopped near it.
    EXPECT_EQ(t->transform().Position(), glm::vec3(0.f, 1.f, 20.f)) << "it stops exactly at the end point";
    const glm::quat atEnd = t->tyres[0]->transform().LocalRotation();
    steps = 0;
    // The flag drops when the train restarts, so this loop counts the wait itself, about 250 steps
    // for 5 s.
    while (t->isReached && steps < 500) {
        Steps(1);
        ++steps;
    }
    EXPECT_NEAR(steps * 0.02f, TrainController::kRestartDelay, 0.05f) << "it waits 5 s at the end";
    EXPECT_NE(t->tyres[0]->transform().LocalRotation(), atEnd) << "the wheels keep turning at the end";
    // Not compared with 0, because the train may already have moved a step or two of 0.2 m since
    // the restart.
    EXPECT_LT(t->transform().Position().z, 0.5f) << "back at the start";
}

// ---- Window ----

struct WindowCase {
    const char* tag;
    bool breaks;
    bool ownRendererOff;  // else the configured one
};

class WindowTest : public HazardsTest, public ::testing::WithParamInterface<WindowCase> {};

// The window carries two renderers, its own and a configured one on a child, so the test can tell
// which of them a break switches off: the configured one for the player, its own for an enemy.
TEST_P(WindowTest, BreaksForTrucksAndEnemyCarsOnly) {
    const WindowCase& c = GetParam();
    GameObject* w = GameObject::Create("Window");
    auto* own = w->AddComponent<engine::MeshRenderer>(engine::Shapes::Box(glm::vec3(1.f)), nullptr);
    auto* trigger = w->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    GameObject* paneObj = GameObject::Create("Pane", w);
    auto* configured = paneObj->AddComponent<engine::MeshRenderer>(engine::Shapes::Box(glm::vec3(1.f)), nullptr);
    GameObject* glass = GameObject::Create("Glass", w);
    glass->SetActive(false);
    auto* bw = w->AddComponent<BreakWindow>();
    bw->breakAbleObject = glass;
    bw->meshRenderer = configured;
    // Runs a frame with the fields in place before the first touch.
    RunFrames(1);
    SoundEffects::ClearHistory();

    bw->OnTriggerEnter(Toucher(c.tag));
    EXPECT_EQ(bw->Broken(), c.breaks) << c.tag;
    EXPECT_EQ(glass->ActiveSelf(), c.breaks) << c.tag;
    // The trigger goes off together with the break and stays on for a tag that does not break the
    // window.
    EXPECT_EQ(trigger->Enabled(), !c.breaks) << c.tag;
    // For the player, breaks is true and ownRendererOff false, so its own renderer must stay on
    // and the configured one go off. An enemy reverses the two, and without a break both stay on.
    EXPECT_EQ(own->Enabled(), !(c.breaks && c.ownRendererOff)) << c.tag;
    EXPECT_EQ(configured->Enabled(), !(c.breaks && !c.ownRendererOff)) << c.tag;
    EXPECT_EQ(SoundEffects::PlayCount("GlassBreak"), c.breaks ? 1 : 0) << c.tag;
    // The reference turns false once the object is destroyed, where the plain pointer would be
    // left dangling.
    const engine::Ref<GameObject> ref(w);
    // The two runs bracket the 8 s removal: still there at 7.5 s, gone by 8.5 s.
    RunFor(7.5f);
    EXPECT_TRUE(ref) << c.tag;
    RunFor(1.f);
    EXPECT_EQ(static_cast<bool>(ref), !c.breaks) << c.tag << ": a broken window is gone 8 s later";
}

INSTANTIATE_TEST_SUITE_P(Tags, WindowTest,
                         ::testing::Values(WindowCase{"Player", true, false}, WindowCase{"Enemy", true, true},
                                           WindowCase{"Train", false, false}, WindowCase{"Untagged", false, false}));

// ---- Detachable wheel ----

struct WheelCase {
    const char* what;
    std::vector<float> hitTimes;  // game seconds at which a tagged body enters
    const char* tag;
    int detachAfterHit;  // 1-based index of the hit that detaches it; 0 for never
};

class WheelTest : public HazardsTest, public ::testing::WithParamInterface<WheelCase> {};

// Sends the same collider into the wheel at the listed game times and notes which hit takes it
// off. A hit too soon after a counted one is ignored, so the number of hits and the number counted
// can differ.
TEST_P(WheelTest, ComesOffOnTheFifthCountedHit) {
    const WheelCase& c = GetParam();
    GameObject* car = GameObject::Create("Car");
    GameObject* suspension = GameObject::Create("WheelCollider", car);
    GameObject* wheel = GameObject::Create("Wheel", car);
    wheel->AddComponent<engine::MeshRenderer>(engine::Shapes::Cylinder(0.5f, 0.3f), nullptr);
    auto* tyres = wheel->AddComponent<TyresDamageManager>();
    tyres->tagsToDetect = {"Player"};
    tyres->wheelCollider = suspension;
    engine::Collider* body = Toucher(c.tag);
    SoundEffects::ClearHistory();
    RunFrames(1);

    int detachedAt = 0;
    for (size_t i = 0; i < c.hitTimes.size(); ++i) {
        while (engine::Time::GameTime() < c.hitTimes[i]) RunFrames(1);
        tyres->OnTriggerEnter(body);
        // Keeps the first hit that finds the wheel damaged; zero means not yet, which is why the
        // index is stored plus one.
        if (tyres->isDamaged && detachedAt == 0) detachedAt = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(detachedAt, c.detachAfterHit) << c.what;
    if (c.detachAfterHit == 0) {
        EXPECT_TRUE(wheel->ActiveSelf()) << c.what;
        return;
    }
    // The original wheel is hidden rather than destroyed, so its component can still be read below
    // for the loose copy.
    EXPECT_FALSE(wheel->ActiveSelf()) << c.what;
    EXPECT_EQ(suspension->transform().LocalScale(), glm::vec3(TyresDamageManager::kStubScale)) << c.what;
    GameObject* loose = tyres->newTyre.Get();
    ASSERT_NE(loose, nullptr) << c.what;
    // Without the damage component the debris cannot count hits or shed a further wheel.
    EXPECT_EQ(loose->GetComponent<TyresDamageManager>(), nullptr) << "the copy is only debris";
    EXPECT_NE(loose->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_NE(loose->GetComponent<engine::SphereCollider>(), nullptr);
    EXPECT_NE(loose->GetComponent<engine::MeshRenderer>(), nullptr) << "it looks like the wheel";
    EXPECT_EQ(SoundEffects::PlayCount("WheelOff"), 1) << "one detachment, however many hits follow";
}

// In the 0.3 s case the hits at 1, 1.6, 2.2, 2.8 and 3.4 s count and those between are ignored, so
// the fifth counted hit is the ninth sent. The 0.6 s case counts all five, which puts the ignored
// span between the two spacings.
INSTANTIATE_TEST_SUITE_P(
    Hits, WheelTest,
    ::testing::Values(WheelCase{"five hits 0.6 s apart", {1.f, 1.6f, 2.2f, 2.8f, 3.4f}, "Player", 5},
                      WheelCase{"hits 0.3 s apart count every other", {1.f, 1.3f, 1.6f, 1.9f, 2.2f, 2.5f, 2.8f, 3.1f, 3.4f}, "Player", 9},
                      WheelCase{"four counted hits are not enough", {1.f, 2.f, 3.f, 4.f}, "Player", 0},
                      WheelCase{"later hits change nothing", {1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f}, "Player", 5},
                      WheelCase{"untracked tags never count", {1.f, 2.f, 3.f, 4.f, 5.f, 6.f}, "Enemy", 0}));

// ---- Breakable pool ----

class PoolTest : public HazardsTest {
protected:
    // Builds a pool whose props are children of its root. The root stays inactive until the props
    // and the controller's numbers are in place, so the controller starts with its full set.
    DestroyablesObjectController* Pool(int props, int active, float wait = 0.f, bool destroyOnHit = false) {
        GameObject* root = GameObject::Create("Pool");
        root->SetActive(false);
        for (int i = 0; i < props; ++i) {
            GameObject* p = GameObject::Create("Prop " + std::to_string(i), root);
            auto* b = p->AddComponent<BreakableObject>();
            b->hitSFX = "PropBreak";
            b->destroyOnHit = destroyOnHit;
            m_props.push_back(b);
        }
        auto* c = root->AddComponent<DestroyablesObjectController>();
        c->totalNumbersToInstantiate = active;
        c->waitTimeToInstantiate = wait;
        root->SetActive(true);
        return c;
    }
    // A destroyed prop's reference tests false and is skipped, so this counts survivors that are
    // switched on.
    int ActiveProps() const {
        int n = 0;
        for (const auto& p : m_props)
            if (p && p->gameObject()->ActiveSelf()) ++n;
        return n;
    }
    // Null when no prop is out; a caller must have seen one active before using the result.
    BreakableObject* FirstActive() const {
        for (const auto& p : m_props)
            if (p && p->gameObject()->ActiveSelf()) return p.Get();
        return nullptr;
    }
    std::vector<engine::Ref<BreakableObject>> m_props;
};

// With a wait of 2 s the props come out at about 0, 2 and 4 s, so the checks fall just after each.
TEST_F(PoolTest, BringsOutItsPropsOneWaitApartAndReplacesABurstOneAtOnce) {
    DestroyablesObjectController* pool = Pool(5, 3, 2.f);
    RunFrames(1);
    EXPECT_EQ(ActiveProps(), 1) << "the first at once";
    RunFor(2.1f);
    EXPECT_EQ(ActiveProps(), 2);
    RunFor(2.1f);
    EXPECT_EQ(ActiveProps(), 3);
    EXPECT_EQ(pool->currentActiveObjects, 3);
    // Longer than two further waits, so a fourth prop would have had time to appear.
    RunFor(5.f);
    EXPECT_EQ(ActiveProps(), 3) << "never more than the pool's number";

    SoundEffects::ClearHistory();
    BreakableObject* hit = FirstActive();
    // No frame runs between this call and the checks below, so the return to the pool, the reset
    // and the replacement must all happen inside the call, despite the pool's 2 s wait.
    hit->OnTriggerEnter(Toucher("Player"));
    EXPECT_FALSE(hit->gameObject()->ActiveSelf()) << "back to the pool";
    EXPECT_FALSE(hit->doesHitted) << "ready for its next turn";
    EXPECT_EQ(ActiveProps(), 3) << "a replacement came out in the same frame";
    EXPECT_EQ(pool->currentActiveObjects, 3);
    EXPECT_EQ(SoundEffects::PlayCount("PropBreak"), 1);
}

TEST_F(PoolTest, WithNoPropLeftInThePoolNoneReplacesTheBurstOne) {
    DestroyablesObjectController* pool = Pool(2, 2);
    RunFrames(3);
    ASSERT_EQ(ActiveProps(), 2);
    // Hits the prop directly, without a collider or a tag. Both props are out at this point, so
    // there is no spare to bring in.
    FirstActive()->Hit({100.f, nullptr});
    EXPECT_EQ(ActiveProps(), 1);
    EXPECT_EQ(pool->currentActiveObjects, 1);
    // The refill found no spare when it ran and ends after its one wait: the pool stays short,
    // which is why level data must give a pool more spots than props out at once.
    RunFor(20.5f);
    EXPECT_EQ(ActiveProps(), 1);
    EXPECT_EQ(pool->currentActiveObjects, 1);
}

TEST_F(PoolTest, OnlyThePlayersTruckBurstsAPropAndADestroyOnHitPropIsGoneForGood) {
    DestroyablesObjectController* pool = Pool(3, 1, 0.f, true);
    RunFrames(2);
    BreakableObject* prop = FirstActive();
    ASSERT_NE(prop, nullptr);
    // These tags must leave the prop unmarked as well as active, otherwise the player's hit below
    // would find it already used.
    for (const char* tag : {"Enemy", "Train", "Untagged"}) prop->OnTriggerEnter(Toucher(tag));
    EXPECT_TRUE(prop->gameObject()->ActiveSelf());
    EXPECT_FALSE(prop->doesHitted);
    // Taken before the hit, since the prop's own pointer cannot be used once it is destroyed.
    const engine::Ref<GameObject> ref(prop->gameObject());
    prop->OnTriggerEnter(Toucher("Player"));
    RunFrames(1);
    EXPECT_FALSE(ref) << "destroyed, not pooled";
    EXPECT_EQ(pool->currentActiveObjects, 1) << "a destroyed prop does not tell its pool";
}

// ---- Wreck trigger ----

struct WreckCase {
    const char* what;
    const char* tag;
    bool damageManager;  // on the body's root, the collider on a child
    bool wrecks;
    int errors;
    int explosions;
};

class WreckTest : public damage_testing::DamageTest, public ::testing::WithParamInterface<WreckCase> {};

// The tag is read from the object that holds the collider, while the damage manager sits on its
// root, so the trigger has to search upwards from the part it touched.
TEST_P(WreckTest, WrecksWhatIsTaggedDestroyAbleAndSaysWhenItCannot) {
    const WreckCase& c = GetParam();
    GameObject* zone = GameObject::Create("WreckZone");
    auto* zoneBody = zone->AddComponent<engine::Rigidbody>();
    zoneBody->SetUseGravity(false);
    auto* trigger = zone->AddComponent<DestroyVehiclesOnTriggerLevelWin>();
    GameObject* root = nullptr;
    DamageManager* dm = nullptr;
    if (c.damageManager) {
        dm = Vehicle("Enemy", 300.f, true);
        root = dm->gameObject();
    } else {
        root = GameObject::Create("Scenery");
    }
    GameObject* part = GameObject::Create("Chassis", root);
    part->SetTag(c.tag);
    auto* collider = part->AddComponent<engine::BoxCollider>();
    // Drops what the set-up logged, so the count below covers the trigger call alone.
    m_log.Clear();
    SoundEffects::ClearHistory();

    trigger->OnTriggerEnter(collider);
    EXPECT_EQ(m_log.Count("No Damage manager", engine::LogLevel::Error), c.errors) << c.what;
    EXPECT_EQ(SoundEffects::PlayCount("Explosion"), c.explosions) << c.what;
    if (dm) {
        // The wreck takes 1000 from the health and does not stop at zero: 300 becomes -700.
        EXPECT_EQ(dm->HP, c.wrecks ? 300.f - 1000.f : 300.f) << c.what;
    }
    // The zone's body starts out non-kinematic and turns kinematic with the explosion, even when
    // the thing that entered has no health.
    EXPECT_EQ(zoneBody->IsKinematic(), c.explosions > 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Entering, WreckTest,
                         ::testing::Values(WreckCase{"a car", "DestroyAble", true, true, 0, 1},
                                           WreckCase{"scenery without health", "DestroyAble", false, false, 1, 1},
                                           WreckCase{"an untagged car", "Enemy", true, false, 0, 0}));

// ---- Rocket ----

struct RocketCase {
    const char* what;
    const char* rocketTag;
    const char* targetTag;
    float targetHealthAfter;
};

class RocketTest : public HazardsTest, public ::testing::WithParamInterface<RocketCase> {};

// Fires a rocket at a wall 30 m away. It explodes whatever the tags are; the damage of 1000 needs
// both a Bullet rocket and an Enemy target.
TEST_P(RocketTest, FliesStraightAndHitsEnemyTargetsForAThousand) {
    const RocketCase& c = GetParam();
    GameObject* target = Wall({0.f, 1.f, 30.f}, {4.f, 4.f, 1.f});
    target->SetTag(c.targetTag);
    auto* health = target->AddComponent<HealthScript>();
    health->startingHealth = 1500.f;

    GameObject* r = GameObject::Create("Rocket");
    r->SetActive(false);
    r->SetTag(c.rocketTag);
    r->transform().SetPosition({0.f, 1.f, 0.f});
    auto* body = r->AddComponent<engine::Rigidbody>();
    body->SetMass(5000.f);
    // Without gravity the path stays level, so the sideways and vertical speeds can be checked
    // against zero.
    body->SetUseGravity(false);
    r->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    auto* rocket = r->AddComponent<rocketController>();
    r->SetActive(true);
    // The count is shared and may already be above zero, so the test compares the difference.
    const int shakes = BlastShake::Count();
    Steps(2);
    const glm::vec3 v = body->Velocity();
    EXPECT_GT(v.z, 20.f) << "one launch shove along its nose";
    EXPECT_NEAR(v.x, 0.f, 1e-3f);
    EXPECT_NEAR(v.y, 0.f, 1e-3f);
    // The rocket's front starts at 0.2 m and the wall's near face is at 29.5 m, so arriving within
    // the 1.04 s run by then takes about 28 m/s.
    StepFor(1.f);
    EXPECT_TRUE(rocket->Exploded()) << c.what;
    EXPECT_FLOAT_EQ(health->currentHealth, c.targetHealthAfter) << c.what;
    EXPECT_EQ(BlastShake::Count(), shakes + 1) << "the blast asks for a camera shake";
    const engine::Ref<GameObject> ref(r);
    // The hit came at some point in the steps before, so 2.2 s more covers the 2 s delay even for
    // a hit on the last of them.
    StepFor(2.2f);
    EXPECT_FALSE(ref) << "gone 2 s after its hit";
}

INSTANTIATE_TEST_SUITE_P(Tags, RocketTest,
                         ::testing::Values(RocketCase{"a bullet rocket on an enemy", "Bullet", "Enemy", 500.f},
                                           RocketCase{"an untagged rocket", "Untagged", "Enemy", 1500.f},
                                           RocketCase{"a bullet rocket on scenery", "Bullet", "Untagged", 1500.f}));

}  // namespace
