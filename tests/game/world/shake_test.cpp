// Camera shake: trauma arithmetic, the offset coming off exactly, the blast's fall-off with
// distance, and the object jitter's restore.
#include "game/world/custom_object_shaker.h"
#include "game/world/stress_receiver.h"
#include "game/world/trauma_inducer.h"

#include "support/engine_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

// Each receiver sits on a camera under its own pivot. The pivot gives the world position, so the
// shake can be measured purely as a change in the camera's local position.
class ShakeTest : public testing_support::EngineTest {
protected:
    StressReceiver* Receiver(const glm::vec3& at, const glm::vec3& local = glm::vec3(0.f)) {
        GameObject* parent = GameObject::Create("Pivot");
        parent->transform().SetPosition(at);
        GameObject* cam = GameObject::Create("Camera", parent);
        cam->transform().SetLocalPosition(local);
        return cam->AddComponent<StressReceiver>();
    }
};

}  // namespace

TEST_F(ShakeTest, TraumaAddsClampedAndDecaysOnePerGameSecond) {
    StressReceiver* r = Receiver(glm::vec3(0.f));
    r->InduceStress(0.7f);
    // No frame has run yet, so stress takes effect at once and not on the next update.
    EXPECT_FLOAT_EQ(r->_trauma, 0.7f);
    RunFor(0.2f);
    EXPECT_NEAR(r->_trauma, 0.5f, 1e-4f);
    r->InduceStress(0.7f);
    EXPECT_FLOAT_EQ(r->_trauma, 1.f) << "min(1, 0.5 + 0.7)";
    RunFor(0.5f);
    EXPECT_NEAR(r->_trauma, 0.5f, 1e-4f);
    // Only 0.5 is left, so 0.55 s overshoots and the decay has to stop at exactly zero.
    RunFor(0.55f);
    EXPECT_EQ(r->_trauma, 0.f) << "a full shake lasts 1 s from the second ram";
    // Negative stress is held at zero, so it cannot leave a debt that would swallow the next
    // shake.
    r->InduceStress(-3.f);
    EXPECT_EQ(r->_trauma, 0.f);

    // Time stands still: so does the shake.
    r->InduceStress(0.4f);
    engine::Time::SetTimeScale(0.f);
    RunFor(1.f);
    EXPECT_FLOAT_EQ(r->_trauma, 0.4f);
}

TEST_F(ShakeTest, TheOffsetFollowsTraumaAndComesOffExactly) {
    const glm::vec3 local{0.31f, -0.17f, 0.9f};
    StressReceiver* r = Receiver({5.f, 2.f, 1.f}, local);
    const glm::quat rot0 = r->transform().LocalRotation();
    r->InduceStress(0.7f);
    float most = 0.f;
    // A trauma of 0.7 lasts 0.7 s, so after 30 frames, half a second at 60 a second, it is still
    // shaking. The limit inside is 0.75 on each axis, about 1.3 as a vector length.
    for (int i = 0; i < 30; ++i) {
        RunFrames(1);
        most = std::max(most, glm::length(r->transform().LocalPosition() - local));
        // Never more than the trauma of the frame allows on any axis.
        EXPECT_LE(glm::length(r->_lastPosition), 0.75f * std::sqrt(3.f));
    }
    EXPECT_GT(most, 0.01f) << "it shook";
    EXPECT_TRUE(r->Shaking());
    RunFor(1.f);
    EXPECT_FALSE(r->Shaking());
    EXPECT_EQ(r->_lastPosition, glm::vec3(0.f));
    EXPECT_EQ(r->_lastRotation, glm::vec3(0.f));
    // Compared without a tolerance, so even a rounding residue from adding and removing offsets
    // would fail.
    EXPECT_EQ(r->transform().LocalPosition(), local) << "exactly where it was";
    EXPECT_EQ(r->transform().LocalRotation(), rot0);

    // Someone else moves the camera mid-shake: the shake comes off around the new place.
    r->InduceStress(0.5f);
    RunFrames(5);
    const glm::vec3 moved = r->transform().LocalPosition() + glm::vec3(0.f, 1.f, 0.f);
    r->transform().SetLocalPosition(moved);
    // The new place was set with the current offset still in it, so the rest position is what
    // remains once that offset is subtracted: the old one raised by 1.
    const glm::vec3 expectedBase = moved - r->_lastPosition;
    RunFor(1.f);
    EXPECT_NEAR(glm::length(r->transform().LocalPosition() - expectedBase), 0.f, 1e-5f);
}

TEST_F(ShakeTest, ABlastShakesEachReceiverByItsDistance) {
    struct Case {
        float distance, stress;
    };
    // The stress is 0.6 * (1 - (d / 45)^2). At 22.5 that is 0.6 * 0.75 = 0.45, at 36 it is 0.6 *
    // 0.36 = 0.216, and from 45 outwards it stays zero and does not turn negative.
    const Case cases[] = {{0.f, 0.6f}, {22.5f, 0.45f}, {36.f, 0.6f * (1.f - 0.64f)}, {45.f, 0.f}, {60.f, 0.f}};
    std::vector<StressReceiver*> rs;
    for (const Case& c : cases) rs.push_back(Receiver({c.distance, 0.f, 0.f}));
    GameObject* blast = GameObject::Create("Blast");
    auto* inducer = blast->AddComponent<TraumaInducer>();  // default Delay 1 s
    for (const Case& c : cases) EXPECT_NEAR(inducer->StressAt(c.distance), c.stress, 1e-5f) << c.distance;
    RunFor(0.9f);
    for (StressReceiver* r : rs) EXPECT_EQ(r->_trauma, 0.f) << "not before its delay";
    // Steps frame by frame until the receiver at the centre is hit, so all of them are read before
    // much decays. One frame at 60 a second costs about 0.017, inside the 0.02 tolerance.
    int frames = 0;
    while (rs[0]->_trauma == 0.f && frames++ < 20) RunFrames(1);
    // At most one frame of decay since the blast.
    for (size_t i = 0; i < rs.size(); ++i)
        EXPECT_NEAR(rs[i]->_trauma, cases[i].stress, 0.02f) << cases[i].distance;
}

TEST_F(ShakeTest, TheObjectJitterStaysWithinItsDistanceAndEndsWhereItStarted) {
    GameObject* g = GameObject::Create("Sign");
    // Starting away from the origin shows that the jitter returns to the object's own position and
    // not to zero.
    g->transform().SetLocalPosition({1.f, 2.f, 3.f});
    auto* shaker = g->AddComponent<CustomObjectShaker>();
    shaker->_distance = 0.25f;
    shaker->Begin();
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        RunFrames(1);
        const float d = glm::length(g->transform().LocalPosition() - glm::vec3(1.f, 2.f, 3.f));
        EXPECT_LE(d, 0.25f + 1e-5f);
        moved = moved || d > 0.f;
    }
    EXPECT_TRUE(moved);
    // The shake has 12 steps. Ten frames have run, and this leaves ample time for the rest and the
    // restore.
    RunFor(0.3f);
    EXPECT_EQ(g->transform().LocalPosition(), glm::vec3(1.f, 2.f, 3.f));
    // With a delay between steps the same number of steps takes longer.
    shaker->_delayBetweenShakes = 0.1f;
    shaker->Begin();
    RunFor(0.5f);
    EXPECT_NE(g->transform().LocalPosition(), glm::vec3(1.f, 2.f, 3.f)) << "12 steps of 0.1 s: still shaking";
    // Twelve steps of 0.1 s take 1.2 s, and 1.5 s have now passed.
    RunFor(1.f);
    EXPECT_EQ(g->transform().LocalPosition(), glm::vec3(1.f, 2.f, 3.f));
}
