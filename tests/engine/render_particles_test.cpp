// Particle systems simulate headless, deterministically, within their budget.
#include "engine/core/game_object.h"
#include "engine/render/particle_presets.h"
#include "engine/render/particle_system.h"
#include "engine/render/quality.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
// Runs particle systems without drawing them and checks counts, positions and curves. Tests either
// let engine frames drive a system, or call Emit and Simulate on it directly when an exact time
// step matters. Most start from a plain setting in which nothing is emitted and particles stand
// still and live long, then switch on just what they examine. The random seed and the quality
// level are shared by all systems, so tests that depend on them set them before creating one.
class ParticleTest : public EngineTest {
protected:
    ParticleSystem* Make(ParticleSettings s, glm::vec3 at = {}) { return SpawnParticles(s, at); }
    static ParticleSettings Plain() {
        ParticleSettings s;
        s.rateOverTime = 0.f;
        // Outlasts every run in the tests that keep this value, so their counts show what was
        // emitted with no particle having expired.
        s.startLifetime = 10.f;
        s.startSpeed = 0.f;
        s.duration = 1.f;
        s.looping = false;
        return s;
    }
};
}  // namespace

TEST_F(ParticleTest, EmitsFromRateAndBurstsThenStops) {
    struct Case {
        const char* name;
        float rate;
        std::vector<ParticleBurst> bursts;
        bool looping;
        float run;
        int expect;
    } cases[] = {
        {"rate", 30.f, {}, false, 0.5f, 15},
        {"rate stops at the end", 30.f, {}, false, 2.f, 30},
        {"one burst", 0.f, {{0.f, 12, 1, 0.f}}, false, 0.5f, 12},
        {"burst later", 0.f, {{0.6f, 7, 1, 0.f}}, false, 0.5f, 0},
        {"repeated burst", 0.f, {{0.f, 5, 3, 0.2f}}, false, 1.2f, 15},
        {"looping burst", 0.f, {{0.f, 4, 1, 0.f}}, true, 2.5f, 12},
    };
    // The counts follow from the one-second duration. A rate of 30 gives 15 in half a second and
    // stops at 30; 5 particles repeated 3 times at 0, 0.2 and 0.4 s give 15; a looping burst of 4
    // fires at 0, 1 and 2 s within 2.5 s and gives 12.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSettings s = Plain();
        s.rateOverTime = c.rate;
        s.bursts = c.bursts;
        s.looping = c.looping;
        ParticleSystem* ps = Make(s);
        RunFor(c.run);
        EXPECT_NEAR(ps->ParticleCount(), c.expect, 1);
        // Playing means still emitting: a system that does not loop stops playing after its
        // duration even though its particles live on.
        EXPECT_EQ(ps->IsPlaying(), c.looping || c.run < s.duration);
        Destroy(ps->gameObject());
        RunFrames(1);
    }
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    auto run = [&](uint64_t seed) {
        // Seeding comes before the system is made, so that everything it draws from the generator
        // starts from the same state.
        E().GetRandom().Seed(seed);
        ParticleSystem* ps = Make(ParticlePresets::Confetti(), {1.f, 2.f, 3.f});
        RunFrames(20);
        std::vector<glm::vec3> out;
        for (const Particle& p : ps->Particles()) out.push_back(p.position);
        Destroy(ps->gameObject());
        RunFrames(1);
        return out;
    };
    const auto a = run(7), b = run(7), c = run(8);
    // Two empty lists would be equal too, so there must be particles before the comparison means
    // anything.
    ASSERT_FALSE(a.empty());
    // Positions are compared exactly, without a tolerance, because the same seed must repeat the
    // same arithmetic.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleTest, QualityBudgetCapsLiveParticles) {
    ParticleSettings s = Plain();
    s.maxParticles = 100;
    // The burst asks for 500, far over the limit of 100, so the count shows the budget alone.
    s.bursts = {{0.f, 500, 1, 0.f}};
    // The share of maxParticles allowed per level, for a limit of 100: 35 on low, 70 on medium and
    // all of it on high.
    const int expected[] = {35, 70, 100};
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        QualitySettings::SetLevel(level);
        ParticleSystem* ps = Make(s);
        RunFrames(2);
        EXPECT_EQ(ps->ParticleCount(), expected[level]);
        EXPECT_EQ(ps->MaxAlive(), expected[level]);
        Destroy(ps->gameObject());
        RunFrames(1);
    }
}

TEST_F(ParticleTest, LifetimeGravityAndOverLifetimeCurves) {
    ParticleSettings s = Plain();
    s.startLifetime = 1.f;
    s.gravityModifier = 1.f;
    s.simulationSpace = ParticleSpace::World;
    s.startColor = {1.f, 0.5f, 0.f, 1.f};
    s.colorOverLifetime.keys = {{0.f, glm::vec4(1.f)}, {1.f, {1.f, 1.f, 1.f, 0.f}}};
    s.sizeOverLifetime.keys = {{0.f, 1.f}, {1.f, 3.f}};
    ParticleSystem* ps = Make(s);
    // Stopping first leaves the single particle from Emit as the only one, and lets IsAlive turn
    // false once that one has died.
    ps->Stop();
    ps->Emit(1);
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->ParticleCount(), 1);
    const Particle& p = ps->Particles()[0];
    // Halfway through a life of 1 s, gravity has added 9.81 * 0.5 = 4.905 downwards, alpha is
    // midway from 1 to 0, and size is midway from 1 to 3. The colour curve multiplies the start
    // colour, so green stays 0.5 * 1.
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
    EXPECT_LT(p.position.y, 0.f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(p.size, 2.f, 1e-3f);
    // The total is now 0.5 + 0.6 = 1.1 s, past the lifetime of 1 s. The values of p are read
    // before this call, since the particle is removed by it.
    ps->Simulate(0.6f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, WorldParticlesStayBehindALocalOnesFollow) {
    for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
        ParticleSettings s = Plain();
        s.simulationSpace = space;
        // A point shape and zero speed put the particle exactly at the emitter, so its x is 0 when
        // the object then moves to 10.
        s.shape = EmitShape::Point;
        ParticleSystem* ps = Make(s);
        ps->Emit(1);
        ps->transform().SetPosition({10.f, 0.f, 0.f});
        ps->Simulate(0.1f);
        // Particle positions are stored in the system's own simulation space, so they are
        // converted before the two modes are compared.
        const glm::vec3 world = glm::vec3(ps->SimulationToWorld() * glm::vec4(ps->Particles()[0].position, 1.f));
        EXPECT_NEAR(world.x, space == ParticleSpace::World ? 0.f : 10.f, 1e-4f);
        EXPECT_NEAR(ps->ParticleBounds().Center().x, world.x, 1e-3f);
        Destroy(ps->gameObject());
        RunFrames(1);
    }
}

TEST_F(ParticleTest, DistanceEmissionStopClearAndSelfDestroy) {
    ParticleSettings dust = ParticlePresets::TyreDust();
    dust.rateOverDistance = 2.f;
    ParticleSystem* ps = Make(dust);
    RunFrames(5);
    EXPECT_EQ(ps->ParticleCount(), 0) << "standing still leaves no dust";
    // Moving 5 units at 2 particles per unit gives 10, even when the whole distance is covered in
    // one frame.
    ps->transform().SetPosition({5.f, 0.f, 0.f});
    RunFrames(1);
    EXPECT_EQ(ps->ParticleCount(), 10);
    // A plain Stop ends emission and keeps the live particles; passing true clears them as well.
    ps->Stop();
    EXPECT_EQ(ps->ParticleCount(), 10);
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);

    // Held through a Ref, which tests false once the object is destroyed; a raw pointer could not
    // be checked after that.
    Ref<GameObject> boom = Make(ParticlePresets::Explosion())->gameObject();
    RunFor(0.5f);
    ASSERT_TRUE(boom);
    EXPECT_GT(boom->GetComponent<ParticleSystem>()->ParticleCount(), 0);
    RunFor(2.f);
    EXPECT_FALSE(boom) << "a one-shot destroys its object once it has played out";
}

TEST_F(ParticleTest, PresetsByNameAllEmit) {
    for (const char* name : {"Explosion", "Smoke", "Sparks", "TyreDust", "Confetti", "MoneyBurst"}) {
        SCOPED_TRACE(name);
        ParticleSettings s;
        ASSERT_TRUE(ParticlePresets::ByName(name, s));
        ParticleSystem* ps = Make(s);
        // The first frames let the timed presets emit. The move that follows is for those that
        // emit by distance.
        RunFrames(10);
        ps->transform().SetPosition({3.f, 0.f, 0.f});  // tyre dust wants movement
        RunFrames(2);
        EXPECT_GT(ps->ParticleCount(), 0);
        EXPECT_LE(ps->ParticleCount(), ps->MaxAlive());
    }
    ParticleSettings s;
    // An unknown name must return false, so callers can tell it from a preset.
    EXPECT_FALSE(ParticlePresets::ByName("Fireworks", s));
}
