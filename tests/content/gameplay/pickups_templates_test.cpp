// The collectible templates as levels place them: the component's grandparent is the placement,
// the trigger and first renderer are where the pickups look for them, rewards stand upright on the
// ground they are turned to, and a collected pickup hides its whole model.
#include "game/world/pickups_fixture.h"

#include "content/data/content_db.h"
#include "content/gameplay/gameplay_content.h"
#include "content/gameplay/template_names.h"

#include "game/world/pickups/coins_pick_up.h"
#include "game/world/pickups/items.h"
#include "game/world/pickups/pick_up.h"

#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

namespace pickups_testing {
namespace {

namespace names = content::templates;

// Builds the pickup templates by name in the fixture's world, then checks their structure, how
// they behave when the truck takes them, and the names the prefab catalogue hands out. SetUp
// registers the templates before each test, since instantiation looks them up by name. Component
// finds the pickup logic below a placement root, and Drawn reduces what is visible to a number
// that tests compare before and after a collection. Tests that build several instances destroy
// each one and run a frame before the next.
class TemplatesTest : public PickupsTest {
protected:
    void SetUp() override {
        PickupsTest::SetUp();
        content::RegisterPickupTemplates(content::ContentDb{});
    }
    // Every renderer under `root` that would draw.
    static int Drawn(engine::GameObject* root) {
        int n = 0;
        // Only the enabled flag counts, so a renderer outside the camera's view is still included.
        for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>()) n += r->Enabled() ? 1 : 0;
        return n;
    }
    template <class T>
    static T* Component(engine::GameObject* root) {
        return root->GetComponentInChildren<T>();
    }
};

TEST_F(TemplatesTest, EveryCollectibleSitsTwoLevelsUnderItsPlacementWithItsTrigger) {
    struct Case {
        std::string name;
        int kind;  // 0 consumable, 1 item, 2 coin
    };
    // The kind follows the component class, not the name: the money reward is an Items like the
    // money pack, while the other rewards are PickUps.
    const Case cases[] = {{names::kPickUpHealth, 0},      {names::kPickUpBullets, 0},       {names::kPickUpMissile, 0},
                          {names::kPickUpNOS, 0},         {names::kItemHealth, 1},          {names::kItemMoneyBriefcase, 1},
                          {names::kItemMoneyPack, 1},     {names::kItemShowRewardedVideo, 1}, {names::kCoin, 2},
                          {names::kRewardHealth, 0},      {names::kRewardBullets, 0},       {names::kRewardMissile, 0},
                          {names::kRewardNOS, 0},         {names::kRewardMoneyPack, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* root = W().Instantiate(c.name, {3.f, 0.f, 4.f}, engine::EulerToQuat({0.f, 30.f, 0.f}));
        ASSERT_NE(root, nullptr);
        // The casts give the three branches one common type. A failed lookup stays null through
        // them and is caught by the assertion below.
        engine::Component* comp = c.kind == 0   ? static_cast<engine::Component*>(Component<PickUp>(root))
                                  : c.kind == 1 ? static_cast<engine::Component*>(Component<Items>(root))
                                                : static_cast<engine::Component*>(Component<CoinsPickUp>(root));
        ASSERT_NE(comp, nullptr);
        // The chain is root, one middle object, then the component's object. An extra or missing
        // level would make the grandparent something other than the placement.
        EXPECT_EQ(comp->gameObject()->Parent()->Parent(), root);
        auto* trigger = comp->GetComponent<engine::Collider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->IsTrigger());
        EXPECT_NE(comp->GetComponent<engine::AudioSource>(), nullptr);
        EXPECT_EQ(comp->gameObject()->GetComponentInChildren<engine::MeshRenderer>()->gameObject()->Name(), "Model");
        EXPECT_GE(Drawn(root), 3) << "a model, its parts and a ground ring";
        // The kind also guards these downcasts, which are valid only for the class looked up
        // above.
        if (c.kind == 0) {
            EXPECT_NE(static_cast<PickUp*>(comp)->pickUpSound, nullptr);
        } else if (c.kind == 2) {
            EXPECT_NE(static_cast<CoinsPickUp*>(comp)->coinsParticleEffect.Get(), nullptr);
        }
        // Destroy takes effect with the frame, so one is run to clear this placement before the
        // next case.
        engine::Destroy(root);
        RunFrames(1);
    }
}

TEST_F(TemplatesTest, ARewardTurnedToTheGroundStandsUprightOnIt) {
    struct Case {
        glm::vec3 normal;
    };
    // Flat ground, then a slope: (0.3, 1, 0) normalizes to about (0.287, 0.958, 0), a tilt of
    // roughly 16.7 degrees.
    for (const Case& c : {Case{{0.f, 1.f, 0.f}}, Case{glm::normalize(glm::vec3(0.3f, 1.f, 0.f))}}) {
        engine::GameObject* root = W().Instantiate(names::kRewardBullets);
        ASSERT_NE(root, nullptr);
        EXPECT_NEAR(glm::dot(root->transform().Forward(), glm::vec3(0.f, 1.f, 0.f)), 1.f, 1e-4f)
            << "as built, the root's forward is up";
        // This replaces the built rotation and aims the root's forward along the normal. The
        // model's up must follow it; the turn around the normal is left unchecked.
        root->transform().SetRotation(engine::LookRotation(c.normal));
        engine::GameObject* model = Component<PickUp>(root)->gameObject()->FindChild("Model");
        EXPECT_NEAR(glm::dot(model->transform().Up(), c.normal), 1.f, 1e-3f) << "the model stands on the ground";
        engine::Destroy(root);
        RunFrames(1);
    }
}

TEST_F(TemplatesTest, ACollectedPackHidesItsWholeModelAndItsPlacementGoes) {
    // Starting from zero makes the 25 below the yield of this one pack.
    PlayerPrefsHandler::SetBulletCount(0);
    // A Ref rather than a raw pointer, because the placement is destroyed during the test and the
    // last check asks whether it still exists.
    engine::Ref<engine::GameObject> root = W().Instantiate(names::kPickUpBullets, {0.f, 0.f, 20.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    RunFrames(2);
    DriveInto(Truck(), Component<PickUp>(root.Get()));
    EXPECT_EQ(PlayerPrefsHandler::BulletCount(), 25);
    EXPECT_EQ(Drawn(root.Get()), 0) << "the model's parts and its ring go with its first renderer";
    // The placement outlives the collection, hidden, and must be gone 1.1 s later.
    RunFor(1.1f);
    EXPECT_FALSE(root);
}

TEST_F(TemplatesTest, ACoinTemplateComesBackWholeAndSparklesWhenTaken) {
    engine::GameObject* root = W().Instantiate(names::kCoin, {0.f, 0.f, 30.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    RunFrames(2);
    // Taken before the collection, as the count to which the returning coin is compared.
    const int drawn = Drawn(root);
    CoinsPickUp* coin = Component<CoinsPickUp>(root);
    engine::GameObject* truck = Truck();
    DriveInto(truck, coin);
    EXPECT_EQ(Drawn(root), 0);
    EXPECT_TRUE(coin->coinsParticleEffect->GetComponent<engine::ParticleSystem>()->IsAlive());
    // The truck has to leave first, or it could take the coin again on its return and the final
    // count would be zero.
    DriveOut(truck);
    RunFor(20.5f);
    ASSERT_TRUE(root->ActiveSelf());
    RunFrames(1);
    EXPECT_EQ(Drawn(root), drawn);
}

TEST_F(TemplatesTest, TheCatalogueNamesRegisteredRewardsAndDeathEffects) {
    PrefabsContainer prefabs;
    content::FillPickupPrefabs(prefabs);
    EXPECT_NE(prefabs.healthPickupAudioClip, nullptr);
    ASSERT_FALSE(prefabs.rewardsOnKill.empty());
    for (const std::string& r : prefabs.rewardsOnKill) EXPECT_TRUE(W().HasTemplate(r)) << r;
    ASSERT_GE(prefabs.deathEffectsParticles.size(), 3u);
    for (const std::string& d : prefabs.deathEffectsParticles) {
        SCOPED_TRACE(d);
        engine::GameObject* fx = W().Instantiate(d, {5.f, 0.f, 5.f}, glm::quat(1.f, 0.f, 0.f, 0.f), nullptr);
        ASSERT_NE(fx, nullptr);
        auto systems = fx->GetComponentsInChildren<engine::ParticleSystem>();
        // An effect is made of at least two systems, and each must be non-looping, or the wait
        // below would not empty it.
        EXPECT_GE(systems.size(), 2u);
        for (auto* s : systems) {
            EXPECT_FALSE(s->settings.looping) << "a burst ends by itself";
            EXPECT_GT(s->transform().Position().y, 0.f);
        }
        // Half a second of margin over the 3 s limit. The effect's root is still there afterwards,
        // so it is destroyed by hand.
        RunFor(3.5f);
        EXPECT_TRUE(fx->GetComponentsInChildren<engine::ParticleSystem>().empty()) << "spent within 3 s";
        engine::Destroy(fx);
        RunFrames(1);
    }
}

}  // namespace
}  // namespace pickups_testing
