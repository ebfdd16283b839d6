// What the levels carry for stunts and cut-scenes: a trigger over every stunt ramp's lip with the
// ramp's kind, every kind somewhere in the career, the spin triggers, a cut-scene spot waking each
// group with its own viewpoint, and blasts that shake the camera.
#include "gameplay_fixture.h"

#include "content/gameplay/gameplay_content.h"
#include "content/gameplay/level_stunts.h"

#include "game/world/ai_group.h"
#include "game/world/cut_scene_camera_init.h"
#include "game/world/stunts/perform_stunt_instance.h"
#include "game/world/stunts/stunt_performer.h"
#include "game/world/hazards/blast_shake.h"
#include "game/world/stress_receiver.h"
#include "game/world/trauma_inducer.h"

#include "packages/weapons/weapon_effects.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"

#include <set>

using content_testing::GameplayContentTest;
using engine::GameObject;

namespace {

// Holds at most one built level, which Build replaces and TearDown removes, so a test can walk
// through many levels without two standing in the world at once.
class LevelStuntsTest : public GameplayContentTest {
protected:
    // The level goes before the base class tears down, while W() can still be used to destroy it.
    void TearDown() override {
        if (level) W().DestroyImmediate(level);
        GameplayContentTest::TearDown();
    }
    GameObject* Build(const std::string& name) {
        if (level) W().DestroyImmediate(level);
        // Assigned even when the result is null, so `level` never keeps pointing at the object
        // destroyed just above.
        level = W().Instantiate(name);
        return level;
    }
    GameObject* level = nullptr;
};

}  // namespace

// Works from the data to the scene: for each ramp with a stunt it computes the lip, takes the
// nearest trigger and compares the two.
TEST_F(LevelStuntsTest, EveryStuntRampHasItsKindOverItsLipAndTheCareerHasEveryKind) {
    std::set<int> kinds;
    int levelsWithRamps = 0;
    for (size_t i = 0; i < Db().careerLevels.size(); ++i) {
        const content::LevelDef& def = Db().careerLevels[i];
        SCOPED_TRACE(def.file);
        GameObject* root = Build(content::templates::CareerLevel(static_cast<int>(i)));
        ASSERT_NE(root, nullptr);
        std::vector<PerformStuntInstance*> triggers = root->GetComponentsInChildren<PerformStuntInstance>(true);
        size_t stuntRamps = 0;
        for (const content::RampDef& r : def.ramps) {
            // Asks whether a kind is present, not what it is, so kind 0 still counts as a stunt.
            // Ramps without one are left out of the trigger count.
            if (!r.stuntType) continue;
            const glm::quat rot = engine::EulerToQuat(r.rotation);
            // The lip lies at full height and half the length ahead of the ramp's position, turned
            // with the ramp. Unrotated at the origin with height 3 and length 10, it is at (0, 3,
            // 5).
            const glm::vec3 lip = r.position + rot * glm::vec3(0.f, r.height, r.length * 0.5f);
            // The trigger of this ramp: the one nearest its lip.
            const PerformStuntInstance* best = nullptr;
            for (const PerformStuntInstance* t : triggers)
                if (!best || glm::length(t->transform().Position() - lip) < glm::length(best->transform().Position() - lip))
                    best = t;
            ASSERT_NE(best, nullptr);
            EXPECT_LT(glm::length(best->transform().Position() - lip), 2.f) << "over the lip";
            EXPECT_EQ(static_cast<int>(best->stuntType), *r.stuntType);
            auto* box = best->gameObject()->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->IsTrigger());
            EXPECT_GE(box->Size().x, r.width) << "as wide as the ramp";
            kinds.insert(*r.stuntType);
            ++stuntRamps;
        }
        // Two ramps could have picked the same nearest trigger above; equal totals show that none
        // is missing or left over.
        EXPECT_EQ(triggers.size(), stuntRamps);
        levelsWithRamps += stuntRamps > 0 ? 1 : 0;
        EXPECT_EQ(root->GetComponentsInChildren<StuntPerformer>(true).size(), def.spinTriggers.size());
    }
    // A set keeps a kind once however many ramps share it, so its size is the number of different
    // kinds.
    EXPECT_EQ(kinds.size(), 9u) << "every kind 0 to 8";
    // Strictly more than half: with 20 levels at least 11 must have a stunt ramp.
    EXPECT_GT(levelsWithRamps, static_cast<int>(Db().careerLevels.size()) / 2);
    EXPECT_FALSE(Db().survival.spinTriggers.empty());
}

// Each spot is matched to the group it wakes through its own list, not through the index i, so the
// two searches need not return the same order.
TEST_F(LevelStuntsTest, EachGroupHasACutSceneSpotThatWakesItWithAViewpointOfItsOwn) {
    // The constant is wrapped in std::string because a braced list in a range-for needs elements
    // of one type.
    for (const std::string& name : {content::templates::CareerLevel(4), content::templates::CareerLevel(19),
                                    std::string(content::templates::kSurvivalLevel)}) {
        SCOPED_TRACE(name);
        GameObject* root = Build(name);
        ASSERT_NE(root, nullptr);
        const std::vector<AIGroup*> groups = root->GetComponentsInChildren<AIGroup>(true);
        const std::vector<CutSceneCameraInit*> spots = root->GetComponentsInChildren<CutSceneCameraInit>(true);
        ASSERT_EQ(spots.size(), groups.size());
        for (size_t i = 0; i < spots.size(); ++i) {
            const CutSceneCameraInit* s = spots[i];
            ASSERT_EQ(s->EnemyInstantiatorToEnable.size(), 1u);
            const AIGroup* g = s->EnemyInstantiatorToEnable[0].Get();
            ASSERT_NE(g, nullptr);
            glm::vec3 off = s->transform().Position() - g->transform().Position();
            // Height is dropped because groups are raised above the ground. An offset of (0.3, 2,
            // 0.4) then measures 0.5 and passes, where the full length would be over 2.
            off.y = 0.f;
            EXPECT_LT(glm::length(off), 1.f) << "at its group";
            auto* sphere = s->gameObject()->GetComponent<engine::SphereCollider>();
            ASSERT_NE(sphere, nullptr);
            EXPECT_TRUE(sphere->IsTrigger());
            EXPECT_GT(sphere->Radius(), CutSceneCameraInit::kShotDistance);
            // Before the first frame the viewpoint is still in cameraObject: off the ground, away.
            const GameObject* view = s->cameraObject.Get();
            ASSERT_NE(view, nullptr);
            EXPECT_GT(view->transform().Position().y, 4.f);
            // Height counts in this distance, unlike in the one to the group.
            EXPECT_GT(glm::length(view->transform().Position() - s->transform().Position()), 12.f);
        }
    }
}

TEST_F(LevelStuntsTest, TheExplosionShakesAsItGoesOff) {
    content::RegisterShakeTemplates();
    GameObject* blast = W().Instantiate(pkg::weapons::kExplosionTemplate);
    ASSERT_NE(blast, nullptr);
    auto* inducer = blast->GetComponent<TraumaInducer>();
    ASSERT_NE(inducer, nullptr);
    EXPECT_EQ(inducer->Delay, 0.f);
    // Registering again (another engine start, the weapon pool's own registration) keeps one inducer.
    content::RegisterShakeTemplates();
    // Only the constructor's effect is wanted; the temporary pool is gone at the end of the
    // statement.
    pkg::weapons::WeaponPool();
    // A fresh instance is needed, since `blast` was built before the second registration and could
    // not show a doubled inducer.
    GameObject* again = W().Instantiate(pkg::weapons::kExplosionTemplate);
    EXPECT_EQ(again->GetComponents<TraumaInducer>().size(), 1u);
}

// Runs one jolt of each strength at the same receiver and reads the trauma after a single frame,
// before it has had time to decay much.
TEST_F(LevelStuntsTest, AHazardsBreakShakesTheCameraByItsKindAndLeavesNothingBehind) {
    content::RegisterShakeTemplates();
    GameObject* cam = GameObject::Create("Camera");
    auto* receiver = cam->AddComponent<StressReceiver>();
    struct Case {
        const char* what;
        float stress;
    };
    for (const Case c : {Case{"window", BlastShake::kWindow}, Case{"wreck", BlastShake::kWreck}}) {
        // Cleared for each case, or what is left of the first jolt could count towards the second.
        receiver->_trauma = 0.f;
        BlastShake::At(glm::vec3(0.f), c.stress);
        RunFrames(1);
        // At the camera itself: the full stress, less at most a frame of decay.
        EXPECT_NEAR(receiver->_trauma, c.stress, 0.02f) << c.what;
        RunFor(1.f);
        // The jolt's object is looked up by its template name, so this finds a leftover instance
        // and not the template itself.
        EXPECT_EQ(W().Find(BlastShake::kTemplate), nullptr) << c.what << ": the jolt is gone";
    }
}
