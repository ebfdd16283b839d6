// The near-death offer's kit drawn on Mesa: a red case with a white cross where the presenter puts
// it on screen, over whatever the scene behind shows.
#include "content/gameplay/health_offer_model.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/world/health/offer_model_presenter.h"
#include "support/render_fixture.h"

using namespace testing_support;

TEST_F(RenderTest, OfferKitIsARedCaseWithAWhiteCrossAtItsSpot) {
    Open(480, 270);
    using engine::GameObject;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({42.f, 55.f, 0.f});
    sun->AddComponent<engine::Light>();
    GameObject* c = GameObject::Create("Camera");
    c->SetTag("MainCamera");
    auto* cam = c->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClear::SolidColor;
    cam->backgroundColor = {0.2f, 0.25f, 0.3f, 1.f};
    GameObject* kit = content::BuildHealthOfferModel();
    auto* presenter = kit->GetComponent<OfferModelPresenter>();
    presenter->spinSpeed = 0.f;  // face on, so the cross is in view
    engine::Time::SetTimeScale(0.f);
    kit->SetActive(true);
    m_renderer->Prewarm();
    RunFrames(2);
    engine::Time::SetTimeScale(1.f);

    const std::string path = OutPath("offer-kit.png");
    std::string err;
    ASSERT_TRUE(m_renderer->SaveScreenshot(path, &err)) << err;
    Picture p = LoadPng(path);
    ASSERT_GT(p.width, 0);
    // The spot in picture rows (top first) and a box around it.
    const int cx = static_cast<int>(presenter->viewportSpot.x * p.width);
    const int cy = static_cast<int>((1.f - presenter->viewportSpot.y) * p.height);
    int red = 0, white = 0;
    for (int y = cy - 30; y < cy + 30; ++y)
        for (int x = cx - 50; x < cx + 50; ++x) {
            const glm::vec3 v = p.At(x, y);
            if (v.r > 0.45f && v.g < 0.25f && v.b < 0.25f) ++red;
            if (v.r > 0.8f && v.g > 0.8f && v.b > 0.8f) ++white;
        }
    EXPECT_GT(red, 2000) << "the case";
    EXPECT_GT(white, 150) << "the cross";
    // Away from the spot only the background shows.
    const glm::vec3 corner = p.Mean(0, 0, 40, 40);
    EXPECT_NEAR(corner.r, 0.2f, 0.03f);
}
