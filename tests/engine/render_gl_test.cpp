// What the renderer draws, read back from Mesa's offscreen window: shadows, the focus blur, the
// sky's rotation and mountains, the UI on top, quality levels and edge smoothing, and the shaders
// in both GLSL dialects.
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/focus_blur.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/quality.h"
#include "engine/render/sky.h"
#include "support/render_fixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;
using namespace testing_support;

namespace {

// Builds small scenes, draws them through the fixture's renderer and judges the pixels read back.
// A test opens a window of a known size, fills RenderSettings and the scene, runs a frame and
// grabs it as a Picture; settings changed afterwards show up only once another frame has run.
// Results are mostly compared with a second frame or a second spot in the same frame, so exact
// colours rarely matter. The helpers at the top make a checkerboard texture, a mesh object and a
// camera facing straight down.
std::shared_ptr<Texture> Checker(int size, int cell) {
    auto t = std::make_shared<Texture>();
    t->width = t->height = size;
    t->rgba.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Integer division gives the cell, and the parity of the cell sum alternates the
            // shade. With cell 4, texel (5, 2) is in cell (1, 0), an odd sum, so it is light.
            const uint8_t v = ((x / cell + y / cell) % 2) ? 230 : 25;
            uint8_t* p = &t->rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    // Without linear filtering the cell edges stay hard, which gives the blur test strong detail
    // to lose.
    t->linearFilter = false;
    return t;
}

GameObject* Prop(MeshPtr mesh, MaterialPtr mat, glm::vec3 at) {
    GameObject* g = GameObject::Create("Prop");
    g->transform().SetPosition(at);
    g->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return g;
}

Camera* LookingDown(glm::vec3 at) {
    GameObject* g = GameObject::Create("Cam");
    g->transform().SetPosition(at);
    // A pitch of 90 degrees turns the view straight down, so ground points spread out around the
    // middle of the picture.
    g->transform().SetEulerAngles({90.f, 0.f, 0.f});
    return g->AddComponent<Camera>();
}

}  // namespace

TEST_F(RenderTest, SunShadowsDarkenTheGroundOnlyWithShadowMaps) {
    Open(320, 240);
    // Fog off keeps the two ground points comparable, with light and shadow as the difference
    // between them.
    RenderSettings::Get().fog = false;
    Prop(Shapes::Plane(60.f, 60.f), MakeLitMaterial({0.6f, 0.6f, 0.6f, 1.f}, 0.f), {});
    Prop(Shapes::Box({2.f, 0.2f, 2.f}), MakeLitMaterial({0.6f, 0.6f, 0.6f, 1.f}, 0.f), {0.f, 3.f, 0.f});
    GameObject* sun = GameObject::Create("Sun");
    // The slab is 3 m up, so its shadow shifts by 3 / tan(60) = 1.73 m and covers roughly z 0.73
    // to 2.73.
    sun->transform().SetEulerAngles({60.f, 0.f, 0.f});  // down and toward +Z: the shadow lands 1.7 m on
    sun->AddComponent<Light>()->shadowStrength = 1.f;
    Camera* cam = LookingDown({0.f, 12.f, 1.73f});
    // This point is inside the shadow, yet clear of the slab as seen from above: the slab's near
    // edge at z = 1 hides the ground only to about z = 0.75. The other point has the same z but
    // lies 3 m to the side, outside the shadow.
    const glm::vec3 shade = cam->WorldToScreenPoint({0.f, 0.f, 2.2f});
    const glm::vec3 open = cam->WorldToScreenPoint({3.f, 0.f, 2.2f});
    auto luma = [&](const glm::vec3& s) {
        Picture p = Grab();
        // Screen points count y up from the bottom while picture rows count down from the top, so
        // the row is flipped. For a height of 240, y = 0 reads row 239.
        return p.Luma(static_cast<int>(s.x), p.height - 1 - static_cast<int>(s.y));
    };
    float shaded[3], lit[3];
    for (int level = 0; level < 3; ++level) {
        // The level is set before the frame runs, because Stats and the pixels below describe the
        // last frame drawn.
        QualitySettings::SetLevel(level);
        RunFrames(1);
        EXPECT_EQ(m_renderer->Stats().shadowMap, level == 2);
        shaded[level] = luma(shade);
        lit[level] = luma(open);
    }
    // The open ground must look alike on low and high, so the drop checked last comes from the
    // shadow and not from a change in overall brightness.
    EXPECT_NEAR(lit[0], lit[2], 0.03f);
    EXPECT_NEAR(shaded[0], lit[0], 0.03f) << "no shadow maps on low";
    EXPECT_NEAR(shaded[1], lit[1], 0.03f) << "nor on medium";
    EXPECT_LT(shaded[2], lit[2] * 0.7f) << "the slab's shadow on high";
}

TEST_F(RenderTest, FocusBlurSoftensTheBorderAndKeepsTheCentre) {
    Open(320, 240);
    RenderSettings::Get().fog = false;
    auto mat = MakeLitMaterial(glm::vec4(1.f), 0.f);
    // Unlit shading leaves the checker as the source of contrast, with no lighting gradient over
    // the plane.
    mat->shader = ShaderKind::Unlit;
    mat->texture = Checker(256, 4);
    Prop(Shapes::Plane(20.f, 20.f), mat, {});
    Camera* cam = LookingDown({0.f, 8.f, 0.f});
    auto* blur = cam->gameObject()->AddComponent<FocusBlur>();
    blur->focusSize = 0.4f;
    blur->falloff = 0.2f;
    // The first frame has the component in place at zero strength, so strength is the one thing
    // that differs between the two pictures.
    blur->strength = 0.f;
    RunFrames(1);
    const Picture sharp = Grab();
    blur->strength = 1.f;
    RunFrames(1);
    const Picture soft = Grab();
    const int w = sharp.width, h = sharp.height;
    // Detail is measured in the same two windows before and after: 40x40 pixels in the middle and
    // 38x38 near a corner.
    const float centreBefore = sharp.Detail(w / 2 - 20, h / 2 - 20, w / 2 + 20, h / 2 + 20);
    const float centreAfter = soft.Detail(w / 2 - 20, h / 2 - 20, w / 2 + 20, h / 2 + 20);
    const float cornerBefore = sharp.Detail(2, 2, 40, 40);
    const float cornerAfter = soft.Detail(2, 2, 40, 40);
    // The corner must have had detail to begin with, or the check that it drops below 30 percent
    // would say nothing.
    EXPECT_GT(cornerBefore, 0.1f);
    EXPECT_NEAR(centreAfter, centreBefore, centreBefore * 0.05f);
    EXPECT_LT(cornerAfter, cornerBefore * 0.3f);
    // The mask the shader uses, as the component reports it.
    EXPECT_FLOAT_EQ(blur->BlurAmountAt({0.5f, 0.5f}, 4.f / 3.f), 0.f);
    // The mask is asked with the picture's own aspect, 320 / 240 = 4 / 3. A corner gets the full
    // blur and the centre none.
    EXPECT_FLOAT_EQ(blur->BlurAmountAt({0.f, 0.f}, 4.f / 3.f), 1.f);
}

TEST_F(RenderTest, SkyRotationTurnsTheSky) {
    Open(320, 240);
    RenderSettings::Get().skybox = MakeSkyMaterial();
    GameObject* g = GameObject::Create("Cam");
    g->transform().SetEulerAngles({-3.f, 0.f, 0.f});  // at the horizon: mountains and clouds
    g->AddComponent<Camera>();
    auto frame = [&](float degrees) {
        RenderSettings::Get().skybox->SetFloat("_Rotation", degrees);
        RunFrames(1);
        return Grab();
    };
    // A full turn must bring back the first picture, while 40 degrees must give a different one.
    const Picture a = frame(0.f), b = frame(40.f), c = frame(360.f);
    // Guards against a blank sky, which would look the same at every angle.
    EXPECT_GT(a.DistinctColors(), 500);
    double moved = 0, back = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        moved += std::abs(a.rgba[i] - b.rgba[i]);
        back += std::abs(a.rgba[i] - c.rgba[i]);
    }
    // Both sums are divided by the number of channel values, so the limits are mean differences
    // per channel on the 0 to 255 scale.
    EXPECT_GT(moved / a.rgba.size(), 1.0);
    EXPECT_LT(back / a.rgba.size(), 0.05);
    // Sky above, bluer; towards the horizon, lighter.
    EXPECT_GT(a.Mean(0, 0, a.width, 10).b, a.Mean(0, 0, a.width, 10).r);
}

TEST_F(RenderTest, MountainOutlineRisesAndFallsRoundTheHorizon) {
    Open(320, 240);
    RenderSettings::Get().fog = false;
    SkyOptions o;
    o.cloudCover = 0.f;  // a clear sky: the outline is the only sharp change above the horizon
    o.mountainHeight = 8.f;
    RenderSettings::Get().skybox = MakeSkyMaterial(o);
    // The untilted camera puts the horizon at row 120 of 240, which the row limits below rely on.
    GameObject::Create("Cam")->AddComponent<Camera>();  // level, the horizon across the middle
    // Each column's outline: the first row from the top where the colour steps (the far ring's top
    // is faint against the sky in places; then it is the near ring's).
    auto outline = [&](float degrees) {
        RenderSettings::Get().skybox->SetFloat("_Rotation", degrees);
        RunFrames(1);
        const Picture p = Grab();
        std::vector<int> rows;
        // Every fourth column is sampled, 80 for a 320-pixel width.
        for (int x = 0; x < p.width; x += 4) {
            // Starts at 1 because each row is compared with the one above it. The search ends at
            // row 124, so a column with no step reports 124 and fails the upper limit of 122.
            int y = 1;
            while (y < p.height / 2 + 4 && std::abs(p.Luma(x, y) - p.Luma(x, y - 1)) < 0.04f) ++y;
            rows.push_back(y);
        }
        return rows;
    };
    for (float degrees : {0.f, 90.f, 180.f, 270.f}) {  // 180: looking across where the table wraps
        SCOPED_TRACE(degrees);
        const std::vector<int> rows = outline(degrees);
        const auto [lo, hi] = std::minmax_element(rows.begin(), rows.end());
        EXPECT_GT(*lo, 60) << "mountains reach no higher than 8 degrees";
        EXPECT_LT(*hi, 120 + 2) << "and stand on the horizon";
        // The spread between the highest and lowest outline must be at least 6 rows, so a level
        // strip of mountains fails.
        EXPECT_GE(*hi - *lo, 6) << "a ridge, not a flat band";
    }
}

TEST_F(RenderTest, QualityLevelsDifferInCost) {
    Open(400, 300);
    Prop(Shapes::Box(), MakeLitMaterial(glm::vec4(1.f)), {0.f, 0.f, 5.f});
    GameObject::Create("Cam")->AddComponent<Camera>();
    GameObject::Create("Sun")->AddComponent<Light>()->transform().SetEulerAngles({50.f, 0.f, 0.f});
    int pixels[3];
    for (int level = 0; level < 3; ++level) {
        QualitySettings::SetLevel(level);
        RunFrames(1);
        const RenderStats& s = m_renderer->Stats();
        // The size of the scene picture stands for the cost: it must grow with each level and
        // reach the full 400x300 on high.
        pixels[level] = s.sceneWidth * s.sceneHeight;
        // High smooths edges in the final copy instead of multisampling.
        EXPECT_EQ(s.msaaSamples, level == 1 ? 2 : 0);
        // Edge smoothing and the shadow map belong to level 2, and two-sample multisampling to
        // level 1; low has none of them.
        EXPECT_EQ(s.edgeSmoothing, level == 2);
        EXPECT_EQ(s.shadowMap, level == 2);
    }
    EXPECT_EQ(pixels[2], 400 * 300);
    EXPECT_LT(pixels[0], pixels[1]);
    EXPECT_LT(pixels[1], pixels[2]);
}

TEST_F(RenderTest, HighSmoothsHardEdgesAndLeavesFlatAreasAlone) {
    Open(320, 240);
    QualitySettings::SetLevel(2);
    RenderSettings::Get().fog = false;
    // A white slab turned 30 degrees on black: drawn unfiltered every pixel would be 0 or 1.
    auto white = std::make_shared<Material>(ShaderKind::Unlit, glm::vec4(1.f));
    Prop(Shapes::Box({2.f, 2.f, 0.2f}), white, {0.f, 0.f, 6.f})->transform().SetEulerAngles({0.f, 0.f, 30.f});
    Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    // A plain black background gives the slab's outline full contrast and leaves no sky gradient
    // to be counted as blended pixels.
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = {0.f, 0.f, 0.f, 1.f};
    RunFrames(1);
    const Picture p = Grab();
    // Counts the pixels that are neither near black nor near white. The outline is about 280
    // pixels long, so the lower limit asks for blending along half of it and the upper one allows
    // a band about 4 pixels wide.
    int between = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (const float l = p.Luma(x, y); l > 0.1f && l < 0.9f) ++between;
    // The slab's outline is about 4 x 70 px; most of its stair-steps get blended.
    EXPECT_GT(between, 150) << "edges left hard";
    EXPECT_LT(between, 1200) << "smoothing spread past the edges";
    EXPECT_FLOAT_EQ(p.Luma(p.width / 2, p.height / 2), 1.f) << "the slab's flat middle is untouched";
    EXPECT_FLOAT_EQ(p.Luma(4, 4), 0.f) << "so is the empty background";
}

TEST_F(RenderTest, ShadersCompileAsDesktopAndEsGlsl) {
    Open(64, 64);
    const auto errors = m_renderer->CheckShaderDialects();
    // Each compile error becomes its own failure, so one run lists them all; an empty list passes.
    for (const std::string& e : errors) ADD_FAILURE() << e;
}

TEST_F(RenderTest, KeptFrameAndRedrawnFrameAreTheSamePicture) {
    Open(160, 90);
    RenderSettings::Get().skybox = MakeSkyMaterial();
    RenderSettings::Get().skybox->SetFloat("_CloudSpeed", 0.f);  // the same sky frame after frame
    Prop(Shapes::Sphere(1.f), MakeLitMaterial({0.9f, 0.2f, 0.1f, 1.f}), {0.f, 0.f, 6.f});
    GameObject::Create("Cam")->AddComponent<Camera>();
    GameObject::Create("Sun")->AddComponent<Light>()->transform().SetEulerAngles({40.f, 30.f, 0.f});
    RunFrames(1);
    const Picture redrawn = Grab();
    // Nothing in the scene changes between the two frames, so the picture with keeping on must
    // match the earlier one byte for byte.
    m_renderer->Options().keepLastFrame = true;
    RunFrames(1);
    const Picture kept = Grab();
    ASSERT_EQ(kept.rgba.size(), redrawn.rgba.size());
    EXPECT_EQ(kept.rgba, redrawn.rgba);
    // Two blank pictures would also be equal, so the frame must hold a fair number of colours.
    EXPECT_GT(kept.DistinctColors(), 100);
    const std::string path = OutPath("kept.png");
    ASSERT_TRUE(m_renderer->SaveScreenshot(path));
    // PNG is lossless, so the saved file must give back exactly the bytes that were grabbed.
    EXPECT_EQ(LoadPng(path).rgba, kept.rgba);
    m_renderer->Options().keepLastFrame = false;
    RunFrames(1);
    EXPECT_EQ(Grab().rgba, kept.rgba) << "no stale kept copy once keeping stops";
}
