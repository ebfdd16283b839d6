// The near-death offer's 3D kit: built hidden, made of solid parts that cast no shadows, held at its
// spot in front of the main camera and spinning while game time stands still.
#include "content/gameplay/health_offer_model.h"

#include "game/world/health/offer_model_presenter.h"

#include "support/engine_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;

class OfferModelTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* c = GameObject::Create("Camera");
        c->SetTag("MainCamera");
        c->transform().SetPositionAndRotation({4.f, 3.f, -6.f}, engine::EulerToQuat({12.f, 35.f, 0.f}));
        cam = c->AddComponent<engine::Camera>();
        model = content::BuildHealthOfferModel();
        presenter = model->GetComponent<OfferModelPresenter>();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.f);
        EngineTest::TearDown();
    }
    // Where the model sits in the camera's view: viewport x, y and depth.
    glm::vec3 InView() const { return cam->WorldToViewportPoint(model->transform().Position()); }

    engine::Camera* cam = nullptr;
    GameObject* model = nullptr;
    OfferModelPresenter* presenter = nullptr;
};

TEST_F(OfferModelTest, BuiltHiddenFromSolidShadowlessParts) {
    EXPECT_FALSE(model->ActiveSelf());
    ASSERT_NE(presenter, nullptr);
    const auto parts = model->GetComponentsInChildren<engine::MeshRenderer>(true);
    EXPECT_GE(parts.size(), 10u);
    for (const engine::MeshRenderer* r : parts) {
        ASSERT_TRUE(r->mesh && r->SharedMaterial()) << r->gameObject()->Name();
        EXPECT_FALSE(r->castShadows) << r->gameObject()->Name();
        EXPECT_FALSE(r->SharedMaterial()->IsTransparent()) << r->gameObject()->Name();
    }
}

TEST_F(OfferModelTest, SitsAtItsScreenSpotAndSpinsOnRealTimeWhileTimeStandsStill) {
    engine::Time::SetTimeScale(0.f);
    model->SetActive(true);
    // In place at once, before any frame ran.
    glm::vec3 v = InView();
    EXPECT_NEAR(v.x, presenter->viewportSpot.x, 1e-4f);
    EXPECT_NEAR(v.y, presenter->viewportSpot.y, 1e-4f);
    EXPECT_NEAR(v.z, presenter->viewportSpot.z, 1e-3f);

    RunFor(1.f, 1.f / 64.f);
    EXPECT_NEAR(presenter->Angle(), presenter->spinSpeed, 1e-2f);
    EXPECT_EQ(engine::Time::GameTime(), 0.0);

    // The camera moves (the chase rig follows the truck); the model keeps its spot on screen.
    cam->transform().SetPositionAndRotation({-10.f, 5.f, 20.f}, engine::EulerToQuat({0.f, -120.f, 0.f}));
    RunFrames(1, 1.f / 64.f);
    v = InView();
    EXPECT_NEAR(v.x, presenter->viewportSpot.x, 1e-4f);
    EXPECT_NEAR(v.y, presenter->viewportSpot.y, 1e-4f);

    // Each showing starts facing the camera again.
    model->SetActive(false);
    model->SetActive(true);
    EXPECT_EQ(presenter->Angle(), 0.f);
}

}  // namespace
