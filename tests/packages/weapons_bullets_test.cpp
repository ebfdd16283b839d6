// Ray shots: who takes the damage, range, the firer's own colliders, and the effects they leave.
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"
#include "packages/weapons/bullets.h"
#include "packages/weapons/pool_manager.h"
#include "packages/weapons/weapon_effects.h"
#include "weapons_fixture.h"

using namespace weapons_testing;
using namespace pkg::weapons;

namespace {

// Most tests here call FireBullet directly on a launcher and its current muzzle, then check two
// views of the same shot: the returned ShotResult, and the DamageLog of whatever should have
// received the message. Skipping the rig's Launch leaves clip and fire interval out of the
// picture. The last test does go through Launch, because it follows the pooled effects of a shot
// from creation to reuse.
TEST_F(WeaponsTest, ABulletDamagesTheReceivingParentAndNamesTheAttacker) {
    Truck t = MakeTruck({0.f, 0.5f, 0.f});
    t.gun()->damage = 7.5f;
    DamageLog* target = MakeTarget({0.f, 1.5f, 30.f});
    ShotResult r = FireBullet(*t.gun(), *t.gun()->CurrentMuzzle());
    ASSERT_TRUE(r.hit);
    EXPECT_EQ(r.object->Name(), "Hull") << "the collider's own object is what was hit";
    EXPECT_EQ(r.receiver.Get(), target->gameObject()) << "its parent receives the message";
    EXPECT_NEAR(r.end.z, 29.f, 1e-3f);
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_FLOAT_EQ(target->hits[0].amount, 7.5f);
    EXPECT_EQ(target->hits[0].attacker.Get(), t.root) << "the attacker is the rig's vehicle";
}

// The two middle cases bracket the limit. A target at 54.4 has its face at 53.4, which is 49.9 m
// from the muzzle and inside the 50 m range; at 54.6 the face is 50.1 m away and the shot falls
// short.
TEST_F(WeaponsTest, ShotsEndAtTheirRange) {
    struct Case {
        float targetZ;
        bool hit;
    };
    // The muzzle is at z = 3.5 and the target's near face 1 m before its centre.
    for (const Case c : {Case{40.f, true}, Case{54.4f, true}, Case{54.6f, false}, Case{90.f, false}}) {
        SCOPED_TRACE(c.targetZ);
        Truck t = MakeTruck({0.f, 0.5f, 0.f});
        t.gun()->range = 50.f;
        DamageLog* target = MakeTarget({0.f, 1.5f, c.targetZ});
        ShotResult r = FireBullet(*t.gun(), *t.gun()->CurrentMuzzle());
        EXPECT_EQ(r.hit, c.hit);
        EXPECT_EQ(target->hits.size(), c.hit ? 1u : 0u);
        if (!c.hit) {
            EXPECT_NEAR(r.end.z, 53.5f, 1e-3f) << "a miss shows its tracer to the end of the range";
        }
        // Both objects go before the next case. The first target, with its face at z = 39, would
        // otherwise stop the later shots, which have to reach past 53.
        W().DestroyImmediate(t.root);
        W().DestroyImmediate(target->gameObject());
    }
}

// The log on the truck's root is there to catch a mistake: a hit on the bar would be reported to
// its parent, just as a hit on a target's hull is.
TEST_F(WeaponsTest, ShotsPassThroughTheFirersOwnColliders) {
    Truck t = MakeTruck({0.f, 0.5f, 0.f});
    auto* own = t.root->AddComponent<DamageLog>();
    // A bull bar of the firing truck right in the line of fire.
    engine::GameObject* bar = engine::GameObject::Create("BullBar", t.root);
    // In world space the bar is centred at y = 1.5 and z = 6, between the muzzle at 3.5 and the
    // target's face at 19.
    bar->transform().SetLocalPosition({0.f, 1.f, 6.f});
    bar->AddComponent<engine::BoxCollider>()->SetSize({3.f, 3.f, 0.5f});
    DamageLog* target = MakeTarget({0.f, 1.5f, 20.f});
    ShotResult r = FireBullet(*t.gun(), *t.gun()->CurrentMuzzle());
    // A hit on the bar would satisfy this as well, so the two logs below decide which object was
    // struck.
    EXPECT_TRUE(r.hit);
    EXPECT_TRUE(own->hits.empty());
    EXPECT_EQ(target->hits.size(), 1u);
}

TEST_F(WeaponsTest, AHitOnSomethingThatTakesNoDamageIsHarmless) {
    Truck t = MakeTruck({0.f, 0.5f, 0.f});
    Wall({0.f, 1.5f, 15.f}, {4.f, 4.f, 1.f});
    ShotResult r = FireBullet(*t.gun(), *t.gun()->CurrentMuzzle());
    // Hit and receiver are separate answers: the ray was stopped, but nothing up the hierarchy
    // takes the message.
    EXPECT_TRUE(r.hit);
    EXPECT_FALSE(r.receiver);
}

// Both targets are 1 m cubes well to the side, so a straight shot along x = 0 passes them. A hit
// therefore proves that the shot was bent, and a miss that it was left alone.
TEST_F(WeaponsTest, AutoAimBendsShotsOntoTheRigTargetNearTheLine) {
    Truck t = MakeTruck({0.f, 0.5f, 0.f});
    t.gun()->autoAimAngle = 8.f;
    DamageLog* near = MakeTarget({3.f, 1.5f, 40.f}, glm::vec3(1.f));  // about 4.7 degrees off the line
    t.rig->SetTarget(near->gameObject());
    EXPECT_TRUE(FireBullet(*t.gun(), *t.gun()->CurrentMuzzle()).hit);
    EXPECT_EQ(near->hits.size(), 1u);
    DamageLog* wide = MakeTarget({12.f, 1.5f, 40.f}, glm::vec3(1.f));  // about 18 degrees off
    t.rig->SetTarget(wide->gameObject());
    // The near target is still standing, so this also shows that auto-aim follows the rig's target
    // and not whatever lies closest to the line.
    EXPECT_FALSE(FireBullet(*t.gun(), *t.gun()->CurrentMuzzle()).hit);
    EXPECT_TRUE(wide->hits.empty());
}

// Two hundred shots are measured where they meet a wall large enough to catch the whole cone. The
// upper bound checks the cone's angle, the lower bound that shots do scatter, and the mean that
// they do not lean to one side.
TEST_F(WeaponsTest, SpreadScattersShotsWithinItsCone) {
    Truck t = MakeTruck({0.f, 0.5f, 0.f});
    t.gun()->spread = 2.f;
    Wall({0.f, 1.5f, 103.5f}, {80.f, 80.f, 1.f});  // 100 m from the muzzle
    float widest = 0.f;
    glm::vec2 mean(0.f);
    for (int i = 0; i < 200; ++i) {
        ShotResult r = FireBullet(*t.gun(), *t.gun()->CurrentMuzzle());
        ASSERT_TRUE(r.hit);
        // The muzzle is at x = 0 and y = 1.5, so this is the shot's offset from the unscattered
        // line.
        const glm::vec2 off(r.end.x, r.end.y - 1.5f);
        widest = std::max(widest, glm::length(off));
        mean += off / 200.f;
    }
    // tan(2 deg) * 100 m = 3.49 m at most; a real spread uses most of that.
    EXPECT_LE(widest, 3.5f);
    EXPECT_GT(widest, 2.f);
    EXPECT_LT(glm::length(mean), 0.6f) << "centred on the line";
}

TEST_F(WeaponsTest, EachShotShowsATracerMuzzleFlashAndSparksThatAreCleanedUp) {
    Truck t = MakeTruck({0.f, 0.5f, 0.f});
    t.gun()->fireInterval = 0.05f;
    // The test launches at most 181 times, so a clip of 500 never runs dry and no reload
    // interrupts the stream.
    t.gun()->clipSize = t.gun()->shotsInClip = 500;
    MakeTarget({0.f, 1.5f, 40.f});
    ASSERT_TRUE(t.rig->Launch(0));
    PoolManager* pool = PoolManager::Instance();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->LiveCount(kTracerTemplate), 1);
    EXPECT_EQ(pool->LiveCount(kMuzzleFlashTemplate), 1);
    EXPECT_EQ(pool->LiveCount(kImpactTemplate), 1);
    auto flashes = W().FindObjectsOfType<MuzzleFlash>();
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_TRUE(flashes[0]->transform().IsChildOf(&t.gun()->CurrentMuzzle()->transform())) << "rides on the muzzle";
    auto tracers = W().FindObjectsOfType<Tracer>();
    ASSERT_EQ(tracers.size(), 1u);
    const float z0 = tracers[0]->transform().Position().z;
    Steps(2);
    EXPECT_GT(tracers[0]->transform().Position().z, z0) << "the tracer travels";
    // The tracer's z scale is its drawn length, which may be shorter than the configured length
    // but not longer.
    EXPECT_LE(tracers[0]->transform().LocalScale().z, tracers[0]->length + 1e-3f);

    Play(2.f);
    EXPECT_EQ(pool->LiveCount(kTracerTemplate), 0);
    EXPECT_EQ(pool->LiveCount(kMuzzleFlashTemplate), 0);
    EXPECT_EQ(pool->LiveCount(kImpactTemplate), 0);
    EXPECT_TRUE(W().FindObjectsOfType<Tracer>().empty()) << "idle copies are inactive";

    // Continuous fire reuses the copies: after a warm-up no new objects are made.
    for (int i = 0; i < 120; ++i) {
        t.rig->Launch(0);
        Steps(1);
    }
    Play(2.f);
    // The count is taken after two quiet seconds, when the effects are back in the pool. The
    // second burst is given the same pause, so that like is compared with like.
    const size_t warm = W().ObjectCount();
    const int made = pool->CreatedCount(kTracerTemplate);
    for (int i = 0; i < 60; ++i) {
        t.rig->Launch(0);
        Steps(1);
    }
    Play(2.f);
    EXPECT_EQ(W().ObjectCount(), warm);
    EXPECT_EQ(pool->CreatedCount(kTracerTemplate), made);
    // Without this the pool checks would also pass for a gun that stayed silent. At 0.02 s a step,
    // an interval of 0.05 s lets every third launch through, about 60 in all.
    EXPECT_GE(t.gun()->ShotsFired(), 50);
}

}  // namespace
