// The showcase drawn on Mesa through SDL's offscreen driver: a real picture at every quality level.
#include "content/showcase/render_showcase.h"
#include "engine/render/camera.h"
#include "engine/render/quality.h"
#include "support/render_fixture.h"

using namespace testing_support;

TEST_F(RenderTest, ShowcaseIsARealPictureAtEveryQuality) {
    Open(640, 360);
    content::BuildRenderShowcase();
    m_renderer->Prewarm();
    std::vector<Picture> shots;
    for (int level = 0; level < engine::QualitySettings::kLevels; ++level) {
        SCOPED_TRACE("quality " + std::to_string(level));
        engine::QualitySettings::SetLevel(level);
        RunFrames(level == 0 ? 90 : 1);
        const std::string path = OutPath("showcase-q" + std::to_string(level) + ".png");
        std::string err;
        ASSERT_TRUE(m_renderer->SaveScreenshot(path, &err)) << err;
        Picture p = LoadPng(path);
        ASSERT_EQ(p.width, m_window->DrawableSize().x);
        ASSERT_EQ(p.height, m_window->DrawableSize().y);
        EXPECT_GT(p.DistinctColors(), 3000);
        EXPECT_GT(p.LumaStdDev(), 0.06f);
        // Sky across the top: bluer than it is red.
        const glm::vec3 sky = p.Mean(200, 2, 440, 20);
        EXPECT_GT(sky.b, sky.r + 0.05f);
        // The truck, the props and the particles are all on screen.
        const auto& s = m_renderer->Stats();
        EXPECT_GT(s.visibleMeshes, 30);
        EXPECT_GE(s.particleSystems, 4);
        EXPECT_GT(s.particles, 50);
        EXPECT_EQ(s.uploads, 0) << "everything should have been uploaded by Prewarm";
        EXPECT_EQ(s.shadowCasters > 0, level == 2);
        shots.push_back(std::move(p));
    }
}
