// Kill rewards: the drop under a dead car (on the ground it stands on, or just below it), and the
// reward and effects that level content binds to death events.
#include "damage_fixture.h"

#include "game/world/reward_on_death.h"

#include "support/physics_fixture.h"

#include "engine/physics/box_collider.h"
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

namespace damage_testing {
namespace {

// Checks what a death leaves behind in a world with physics running. The fixture registers five
// named templates whose factories count their calls in one shared map, and lays a ground slab for
// the probes. Rewards arrive by two routes: the dropper component probes along the car's own down
// axis and places its drop on what it meets, while the controller's RewardOnKill uses the pose of
// the object it is given. The last two tests drive TriggerDeathParticleEffect, first for which
// effect is picked, then for how long the spawned objects live.
const glm::quat kRewardOwnRotation = engine::EulerToQuat({0.f, 30.f, 0.f});

class KillRewardTest : public DamageTest {
protected:
    void SetUp() override {
        DamageTest::SetUp();
        physics = testing_support::StartPhysics(E());
        for (const char* name : {"RewardA", "RewardB", "FxA", "FxB", "FxC"}) {
            // Runs once per spawned copy, so the map counts spawns by name. A template that was
            // never spawned leaves no key behind, and the empty-catalogue test relies on that.
            W().RegisterTemplate(name, [this, name](engine::GameObject* parent) {
                ++made[name];
                engine::GameObject* g = engine::GameObject::Create(name, parent);
                g->transform().SetLocalRotation(kRewardOwnRotation);
                return g;
            });
        }
        // With a single entry the random pick is certain; tests that need a choice replace the
        // list.
        reg->prefabsContainer.rewardsOnKill = {"RewardA"};
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        // The slab is 1 high, so a centre at -0.5 puts its top at y = 0, the height the expected
        // drop points are worked out from.
        ground->transform().SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<engine::BoxCollider>()->SetSize({100.f, 1.f, 100.f});
    }
    // The physics world was started on the base fixture's engine, so it is released before the
    // base tears down.
    void TearDown() override {
        physics.reset();
        DamageTest::TearDown();
    }
    static engine::GameObject* Placement(const glm::vec3& at, const glm::vec3& euler) {
        engine::GameObject* g = engine::GameObject::Create("Car");
        g->transform().SetPositionAndRotation(at, engine::EulerToQuat(euler));
        return g;
    }
    static bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-3f; }

    std::unique_ptr<engine::PhysicsWorld> physics;
    std::map<std::string, int> made;
};

TEST_F(KillRewardTest, TheDropLandsWhereTheCarsOwnDownAxisMeetsSomething) {
    struct Case {
        const char* name;
        glm::vec3 at, euler;
        std::optional<float> wallAhead;  // a wall this far along the car's down axis
        bool hit;
    };
    // The cars and the wall stay in the world for the whole loop, so the later cases sit 10 apart
    // in z to keep a sideways probe from meeting the wall of another case.
    const Case cases[] = {
        {"upright over the ground", {1.f, 2.f, 4.f}, {0.f, 70.f, 0.f}, {}, true},
        {"pitched over the ground", {0.f, 1.f, 0.f}, {30.f, 0.f, 0.f}, {}, true},
        {"too high: more than 3 below", {1.f, 3.5f, 4.f}, {0.f, 0.f, 0.f}, {}, false},
        {"on its side against a wall", {0.f, 2.f, 10.f}, {0.f, 0.f, 90.f}, 2.f, true},
        {"on its side in the open", {0.f, 2.f, 20.f}, {0.f, 0.f, 90.f}, {}, false},
        {"upside down looks up", {0.f, 1.f, 30.f}, {0.f, 0.f, 180.f}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* car = Placement(c.at, c.euler);
        const glm::vec3 down = -car->transform().Up();
        // Expected result of a miss: a fixed distance below the car in world space, however the
        // car is tilted. The two branches below replace it when the probe should hit.
        glm::vec3 expectedPoint = c.at - glm::vec3(0.f, RewardOnDeath::kDropWithoutGround, 0.f);
        glm::vec3 expectedNormal{0.f, 1.f, 0.f};
        if (c.wallAhead) {
            engine::GameObject* wall = engine::GameObject::Create("Wall");
            // The wall is a unit cube, so half its size is added to put the near face, not the
            // centre, at the wanted distance: for 2 the centre goes to 2.5 and the face stays at
            // 2.
            wall->transform().SetPosition(c.at + down * (*c.wallAhead + 0.5f));
            wall->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(1.f));
            expectedPoint = c.at + down * *c.wallAhead;
            expectedNormal = -down;
        } else if (c.hit) {
            // Stretches the down axis until it reaches y = 0. Pitched by 30 degrees at height 1,
            // down.y is about -0.866, so the probe travels about 1.155 and lands to one side of
            // the car.
            expectedPoint = c.at + down * (c.at.y / -down.y);
        }
        auto* drop = car->AddComponent<RewardOnDeath>();
        // Called directly, with no death and no frame in between, so this covers the probe and the
        // placing alone.
        drop->GiveReward();
        engine::GameObject* reward = drop->rewardInstantiated.Get();
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->Name(), "RewardA");
        EXPECT_EQ(drop->lastProbe.hit, c.hit);
        EXPECT_TRUE(Near(drop->lastProbe.direction, down));
        EXPECT_TRUE(Near(reward->transform().Position(), expectedPoint))
            << reward->transform().Position().x << "," << reward->transform().Position().y << ","
            << reward->transform().Position().z;
        if (c.hit) {
            // On a hit the template's rotation gives way to the surface normal. Just the forward
            // axis is compared, so the roll around it is left open.
            EXPECT_TRUE(Near(reward->transform().Forward(), expectedNormal)) << "it faces out of the surface";
        } else {
            // A quaternion and its negative are the same rotation, hence the absolute value. The
            // limit of 0.9999 allows a difference of about 1.6 degrees.
            EXPECT_GT(std::abs(glm::dot(reward->transform().Rotation(), kRewardOwnRotation)), 0.9999f)
                << "it keeps the template's own rotation";
        }
    }
}

TEST_F(KillRewardTest, ADyingEnemyDropsOneRewardOnlyWhenItCarriesTheDropper) {
    reg->prefabsContainer.rewardsOnKill = {"RewardA", "RewardB"};
    DamageManager* with = Vehicle("Enemy", 100.f, true);
    with->transform().SetPosition({5.f, 1.f, 5.f});
    auto* drop = with->gameObject()->AddComponent<RewardOnDeath>();
    DamageManager* without = Vehicle("Enemy", 100.f, true);
    RunFrames(1);  // the dropper joins the death event before the first frame
    EXPECT_EQ(with->rewardOnDeath.Get(), drop);
    EXPECT_FALSE(without->rewardOnDeath);
    with->ApplyDamage(200.f, nullptr);
    without->ApplyDamage(200.f, nullptr);
    // Either name may be drawn, so the sum is what must be 1: the carrier adds one spawn and the
    // other enemy none.
    EXPECT_EQ(made["RewardA"] + made["RewardB"], 1);
    ASSERT_TRUE(drop->rewardInstantiated);
    // The car died upright at y = 1, so the probe meets the ground straight below it at y = 0.
    EXPECT_TRUE(Near(drop->rewardInstantiated->transform().Position(), {5.f, 0.f, 5.f}));
}

TEST_F(KillRewardTest, AnEmptyCatalogueDropsNothing) {
    reg->prefabsContainer.rewardsOnKill.clear();
    auto* drop = Placement({0.f, 1.f, 0.f}, {})->AddComponent<RewardOnDeath>();
    drop->GiveReward();
    EXPECT_FALSE(drop->rewardInstantiated);
    // The controller's own route has to cope with the empty list as well as the dropper.
    gc->RewardOnKill(drop->gameObject());
    EXPECT_TRUE(made.empty());
}

TEST_F(KillRewardTest, RewardOnKillMakesAnyCatalogueEntryAtThePlacement) {
    reg->prefabsContainer.rewardsOnKill = {"RewardA", "RewardB"};
    engine::GameObject* at = Placement({3.f, 0.f, 2.f}, {0.f, 45.f, 0.f});
    // Forty draws make a missing name a real failure: with even odds, one of two names stays away
    // with a chance of 2 in 2^40.
    for (int i = 0; i < 40; ++i) gc->RewardOnKill(at);
    EXPECT_EQ(made["RewardA"] + made["RewardB"], 40);
    EXPECT_GT(made["RewardA"], 0);
    EXPECT_GT(made["RewardB"], 0);
    engine::GameObject* one = W().Find("RewardA");
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(Near(one->transform().Position(), {3.f, 0.f, 2.f}));
    // Unlike the dropper, this route gives the reward the rotation of the placement instead of the
    // template's own.
    EXPECT_GT(std::abs(glm::dot(one->transform().Rotation(), at->transform().Rotation())), 0.9999f);
    // A reward without a parent is not taken along when the car it came from is destroyed.
    EXPECT_EQ(one->Parent(), nullptr);
}

TEST_F(KillRewardTest, TheDeathEffectNeverUsesTheLastEntryUnlessItIsTheOnlyOne) {
    struct Case {
        std::vector<std::string> effects;
        std::map<std::string, bool> appears;
    };
    const Case cases[] = {
        {{"FxA"}, {{"FxA", true}}},
        {{"FxA", "FxB"}, {{"FxA", true}, {"FxB", false}}},
        {{"FxA", "FxB", "FxC"}, {{"FxA", true}, {"FxB", true}, {"FxC", false}}},
    };
    engine::GameObject* at = Placement({0.f, 0.f, 0.f}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effects.size());
        // Counts left from the previous case would let a name pass here without being spawned in
        // this one.
        made.clear();
        reg->prefabsContainer.deathEffectsParticles = c.effects;
        for (int i = 0; i < 40; ++i) gc->TriggerDeathParticleEffect(at);
        for (const auto& [name, shows] : c.appears) EXPECT_EQ(made[name] > 0, shows) << name;
    }
}

TEST_F(KillRewardTest, TheDeathEffectsPlayAndClearThemselvesAway) {
    using engine::GameObject;
    GameObject* hud = GameObject::Create("Hud");
    GameObject* money = GameObject::Create("MoneyOnKill", hud);
    auto* burst = money->AddComponent<engine::ParticleSystem>();
    // Stopped first, so that playing later can be put down to the trigger.
    burst->Stop(true);
    GameObject* upwards = GameObject::Create("MoneyUpwards", hud);
    upwards->SetActive(false);
    upwards->transform().SetLocalPosition({0.f, 2.f, 0.f});
    // An unusual value that serves as a marker: finding 77 on the copy shows that component
    // settings are carried over, as the Sparkle child shows for the hierarchy.
    upwards->AddComponent<engine::ParticleSystem>()->settings.maxParticles = 77;
    GameObject::Create("Sparkle", upwards)->AddComponent<engine::ParticleSystem>();
    reg->particleMoneyOnKill = money;
    reg->particleMoneyUpwords = upwards;
    reg->prefabsContainer.deathEffectsParticles = {"FxA"};
    GameObject* at = Placement({4.f, 0.f, 4.f}, {0.f, 90.f, 0.f});

    gc->TriggerDeathParticleEffect(at);
    EXPECT_TRUE(burst->IsPlaying());
    GameObject* copy = nullptr;
    // The copy has the same name and parent as the original, so the pointer comparison is what
    // tells them apart.
    for (engine::Transform* t : hud->transform().Children())
        if (t->gameObject() != upwards && t->gameObject()->Name() == "MoneyUpwards") copy = t->gameObject();
    ASSERT_NE(copy, nullptr) << "a copy beside the original";
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_FALSE(upwards->ActiveSelf()) << "the original stays put away";
    EXPECT_TRUE(Near(copy->transform().LocalPosition(), {0.f, 2.f, 0.f}));
    ASSERT_NE(copy->GetComponent<engine::ParticleSystem>(), nullptr);
    EXPECT_EQ(copy->GetComponent<engine::ParticleSystem>()->settings.maxParticles, 77);
    EXPECT_NE(copy->FindChild("Sparkle"), nullptr);
    GameObject* fx = W().Find("FxA");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->Parent(), at) << "the effect rides on the placement";
    EXPECT_TRUE(Near(fx->transform().Position(), {4.f, 0.f, 4.f}));

    // These references turn empty once their objects are destroyed, so they can be tested
    // afterwards where the raw pointers cannot. The checks fall at 1.9, 2.1 and 3.1 s.
    engine::Ref<GameObject> copyRef = copy, fxRef = fx;
    RunFor(1.9f);
    EXPECT_TRUE(copyRef);
    RunFor(0.2f);
    EXPECT_FALSE(copyRef) << "gone after 2 s";
    EXPECT_TRUE(fxRef);
    RunFor(1.f);
    EXPECT_FALSE(fxRef) << "gone after 3 s";
    // The cleanup must take the copy and leave the scene's own objects, since the next kill needs
    // them again.
    EXPECT_TRUE(upwards && money);
}

}  // namespace
}  // namespace damage_testing
