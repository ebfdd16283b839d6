// Missiles: homing on a moving target, splash damage that falls off, the trail left to fade.
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"
#include "packages/weapons/missile.h"
#include "packages/weapons/pool_manager.h"
#include "packages/weapons/splash_damage.h"
#include "packages/weapons/weapon_effects.h"
#include "weapons_fixture.h"

using namespace weapons_testing;
using namespace pkg::weapons;

namespace {

// Slides its kinematic body sideways at a steady speed.
class Slider : public engine::Component {
public:
    // Set after AddComponent returns, so a Slider left alone stays where it is.
    glm::vec3 velocity{0.f};

protected:
    // Moves by velocity times the fixed step, so the distance covered follows simulated time and
    // not the frame rate.
    void FixedUpdate() override {
        transform().SetPosition(transform().Position() + velocity * engine::Time::FixedDeltaTime());
    }
};

// Makes the body kinematic, so gravity and blasts add nothing to the scripted motion. Returns the
// log it was given, which lets the call wrap MakeTarget.
DamageLog* Moving(DamageLog* log, glm::vec3 velocity) {
    log->gameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    log->gameObject()->AddComponent<Slider>()->velocity = velocity;
    return log;
}

// Shoot builds the same scene for each test and leaves its pieces in the fields; the turn rate is
// the one thing the tests vary.
class MissileTest : public WeaponsTest {
protected:
    // A missile truck at the origin and a target 40 m ahead, 12 m to the side, driving across at 6 m/s.
    void Shoot(float turnRate) {
        // The target starts about 16.7 degrees to the side (atan of 12 / 40), near enough to
        // straight ahead for the 30 degree seekAngle to pick it up.
        truck = MakeTruck({0.f, 0.5f, 0.f}, {kMissiles});
        launcher = truck.gun();
        launcher->turnRate = turnRate;
        launcher->damage = 40.f;
        launcher->seekAngle = 30.f;
        launcher->seekMask = engine::Physics::kAllLayers;
        target = Moving(MakeTarget({12.f, 1.5f, 40.f}), {6.f, 0.f, 0.f});
        Steps(1);
        // A failed ASSERT returns from this helper only; the calling test carries on after Shoot.
        ASSERT_TRUE(truck.rig->Launch(0));
    }
    Truck truck;
    Launcher* launcher = nullptr;
    DamageLog* target = nullptr;
};

TEST_F(MissileTest, HomesOnAMovingTargetAndExplodes) {
    Shoot(160.f);
    PoolManager* pool = PoolManager::Instance();
    ASSERT_EQ(pool->LiveCount(kMissileTemplate), 1);
    auto missiles = W().FindObjectsOfType<Missile>();
    ASSERT_EQ(missiles.size(), 1u);
    EXPECT_EQ(missiles[0]->Flight().target.Get(), target->gameObject()) << "locked on at launch";
    EXPECT_EQ(pool->LiveCount(kTrailTemplate), 1);
    // In 3 s the target would slide 18 m, from x = 12 to x = 30, so a missile aimed at its
    // starting point would miss.
    Play(3.f);
    ASSERT_EQ(target->hits.size(), 1u);
    // Full damage is 40, so more than 30 means that less than a quarter was lost to falloff.
    EXPECT_GT(target->hits[0].amount, 30.f) << "a direct hit takes (nearly) all of it";
    EXPECT_EQ(target->hits[0].attacker.Get(), truck.root);
    EXPECT_EQ(pool->LiveCount(kMissileTemplate), 0) << "back in the pool";
    EXPECT_GE(pool->CreatedCount(kExplosionTemplate), 1);
}

TEST_F(MissileTest, WithoutTurningItFliesStraightPastTheTarget) {
    // Seeking stays on and only the steering is gone, so a miss here shows that the hit in the
    // homing test comes from turning.
    Shoot(0.f);
    Play(3.f);
    EXPECT_TRUE(target->hits.empty());
    Play(2.f);
    EXPECT_EQ(PoolManager::Instance()->LiveCount(kMissileTemplate), 0) << "blew up at the end of its life";
}

TEST_F(MissileTest, ItsTrailStaysToFadeAfterTheMissileIsGone) {
    Shoot(160.f);
    PoolManager* pool = PoolManager::Instance();
    // Stays null if no particle system sits on an object of that name; the ASSERT below stops the
    // test before it is used.
    engine::ParticleSystem* trail = nullptr;
    for (auto* ps : W().FindObjectsOfType<engine::ParticleSystem>())
        if (ps->gameObject()->Name() == "MissileTrail") trail = ps;
    ASSERT_NE(trail, nullptr);
    Play(0.5f);
    EXPECT_GT(trail->ParticleCount(), 10) << "smoke is laid along the path";
    while (pool->LiveCount(kMissileTemplate) > 0 && engine::Time::GameTime() < 5.0) Steps(1);
    // The loop above ends either when the missile is gone or when game time reaches 5 s; this
    // tells the two apart.
    ASSERT_EQ(pool->LiveCount(kMissileTemplate), 0);
    // The trail has stopped playing but still has particles, so it must count as live until they
    // are gone.
    EXPECT_FALSE(trail->IsPlaying());
    EXPECT_GT(trail->ParticleCount(), 0) << "still hanging in the air";
    EXPECT_EQ(pool->LiveCount(kTrailTemplate), 1);
    Play(3.f);
    EXPECT_EQ(pool->LiveCount(kTrailTemplate), 0) << "faded and back in the pool";
}

TEST_F(WeaponsTest, SplashDamageFallsOffWithDistanceAndSparesTheFirer) {
    Truck t = MakeTruck({0.f, 0.5f, -4.f});  // its body reaches to z = -2.5, inside the blast
    struct Case {
        float x;          // centre of a 1 m box; its near face is 0.5 m closer
        // Worked from the near face: the box at 1.5 is 1 m away and takes 60 * (1 - 1/6) = 50. The
        // box at 7.5 is 7 m away, beyond the 6 m radius.
        float expected;   // 60 * (1 - d / 6)
    };
    const Case cases[] = {{1.5f, 50.f}, {3.5f, 30.f}, {5.5f, 10.f}, {7.5f, 0.f}};
    std::vector<DamageLog*> logs;
    for (const Case& c : cases) logs.push_back(MakeTarget({c.x, 0.f, 0.f}, glm::vec3(1.f)));
    // The truck gets a log of its own, so a hit on the firer would be recorded and not go unseen.
    auto* own = t.root->AddComponent<DamageLog>();
    SplashSettings s;
    s.radius = 6.f;
    s.damage = 60.f;
    s.force = 0.f;
    // Three of the four boxes are in reach. They stand in one row along x, so this also shows that
    // a nearer box does not shield those behind it.
    auto hits = ApplySplashDamage(glm::vec3(0.f), s, t.root);
    EXPECT_EQ(hits.size(), 3u);
    for (size_t i = 0; i < logs.size(); ++i) {
        SCOPED_TRACE(cases[i].x);
        // The zero is a literal from the table, so the exact comparison holds. It asks for no hit
        // at all, not for a hit of zero.
        if (cases[i].expected == 0.f) {
            EXPECT_TRUE(logs[i]->hits.empty());
            continue;
        }
        ASSERT_EQ(logs[i]->hits.size(), 1u);
        EXPECT_NEAR(logs[i]->hits[0].amount, cases[i].expected, 0.05f);
        EXPECT_EQ(logs[i]->hits[0].attacker.Get(), t.root);
    }
    EXPECT_TRUE(own->hits.empty());
}

TEST_F(WeaponsTest, SplashPushesBodiesAwayFromTheBlast) {
    DamageLog* crate = MakeTarget({2.f, 0.f, 0.f}, glm::vec3(1.f), true);
    SplashSettings s;
    s.radius = 6.f;
    s.damage = 10.f;
    s.force = 1500.f;
    // With no firer given there is nobody to spare or to credit.
    ApplySplashDamage(glm::vec3(0.f), s, nullptr);
    Steps(1);
    const glm::vec3 v = crate->GetComponent<engine::Rigidbody>()->Velocity();
    EXPECT_GT(v.x, 0.5f);
    // The crate is level with the blast, so a purely radial push would give no upward speed; the
    // push has to lift as well.
    EXPECT_GT(v.y, 0.f);
}

TEST_F(WeaponsTest, AMissileThatHitsAWallHurtsThoseNearIt) {
    Truck t = MakeTruck({0.f, 0.5f, 0.f}, {kMissiles});
    t.gun()->damage = 50.f;
    t.gun()->splashRadius = 8.f;
    t.gun()->seekMask = 0;  // nothing to lock on: straight ahead
    Wall({0.f, 1.5f, 20.f}, {6.f, 6.f, 1.f});
    // A blast at the wall's near face, about z = 19.5, is some 2.5 m from this box and some 5.9 m
    // from the other. Both are within the 8 m radius, at clearly different distances.
    DamageLog* close = MakeTarget({2.f, 1.5f, 17.f}, glm::vec3(1.f));
    DamageLog* far = MakeTarget({-6.f, 1.5f, 17.f}, glm::vec3(1.f));
    Steps(1);
    ASSERT_TRUE(t.rig->Launch(0));
    Play(1.f);
    ASSERT_EQ(close->hits.size(), 1u);
    ASSERT_EQ(far->hits.size(), 1u);
    EXPECT_GT(close->hits[0].amount, far->hits[0].amount);
    // Less than the full 50 shows that the box was caught by the splash and not struck directly.
    EXPECT_LT(close->hits[0].amount, 50.f);
}

}  // namespace
