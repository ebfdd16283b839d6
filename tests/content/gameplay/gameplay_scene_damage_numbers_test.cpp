// Floating damage numbers: one of the scene's number effects pops up at the screen point of the
// world position as the chase camera sees it, rises, fades and goes away; nothing shows for a
// point behind the camera.
#include "gameplay_scene_fixture.h"

#include "game/match/hud/damage_value_particle.h"
#include "game/world/tps_monster_truck_camera.h"

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

using namespace engine;
using gameplay_testing::GameplaySceneTest;

namespace {

class DamageNumbers : public GameplaySceneTest, public ::testing::WithParamInterface<glm::vec3> {
protected:
    // The chase camera held still at the origin looking along +Z.
    Camera* HoldCamera() {
        reg->chaseCamera->SetEnabled(false);
        GameObject* rig = reg->chaseCamera->gameObject();
        rig->transform().SetPositionAndRotation(glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
        for (GameObject* g = reg->mainCamera->gameObject(); g != rig; g = g->Parent()) {
            g->transform().SetLocalPosition(glm::vec3(0.f));
            g->transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        }
        return reg->mainCamera.Get();
    }
    std::vector<GameObject*> Showing() const {
        std::vector<GameObject*> out;
        for (const auto& p : reg->ui.damageValueParticles)
            if (p->ActiveInHierarchy()) out.push_back(p.Get());
        return out;
    }
};

TEST_P(DamageNumbers, NumberAppearsOverTheWorldPoint) {
    Load();
    SkipIntro();
    Camera* cam = HoldCamera();
    const glm::vec3 world = GetParam();
    const glm::vec3 sp = cam->WorldToScreenPoint(world);
    ASSERT_GT(sp.z, 0.f);
    gc->PlayDamageValueParticles(world);
    RunFrames(1);  // laid out at the next frame's start
    const auto showing = Showing();
    ASSERT_EQ(showing.size(), 1u);
    // Window pixels measure y from the top, the camera from the bottom.
    const glm::vec2 expected(sp.x, float(kH) - sp.y);
    const glm::vec2 at = showing[0]->GetComponent<RectTransform>()->ScreenRect().Center();
    EXPECT_NEAR(at.x, expected.x, 2.f);
    EXPECT_NEAR(at.y, expected.y, 6.f) << "it has only just started to rise";

    RunFor(0.5f);
    const glm::vec2 later = showing[0]->GetComponent<RectTransform>()->ScreenRect().Center();
    EXPECT_LT(later.y, at.y - 20.f) << "rises";
    RunFor(1.f);
    EXPECT_TRUE(Showing().empty()) << "and is gone";
}

INSTANTIATE_TEST_SUITE_P(Points, DamageNumbers,
                         ::testing::Values(glm::vec3(0.f, 0.f, 10.f), glm::vec3(3.f, 1.5f, 12.f),
                                           glm::vec3(-6.f, -2.f, 20.f), glm::vec3(1.f, 3.f, 6.f)));

TEST_F(DamageNumbers, NothingShowsForAPointBehindTheCamera) {
    Load();
    SkipIntro();
    HoldCamera();
    gc->PlayDamageValueParticles({0.f, 0.f, -10.f});
    RunFrames(1);
    EXPECT_TRUE(Showing().empty());
}

TEST_F(DamageNumbers, QuickHitsUseSeveralEffectsAtOnce) {
    Load();
    SkipIntro();
    HoldCamera();
    for (int i = 0; i < 12; ++i) gc->PlayDamageValueParticles({float(i) - 6.f, 0.f, 10.f});
    RunFrames(1);
    EXPECT_GE(Showing().size(), 2u) << "picked at random among the effects";
}

}  // namespace
