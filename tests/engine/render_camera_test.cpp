// Camera projections without a window: they use Screen's nominal size.
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/window/screen.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
// Checks how a Camera maps world points to screen points and back, and how cameras are ranked,
// with no window involved. The fixture gives each test an 800x600 screen and one camera, and the
// tests then move points through WorldToScreenPoint, ScreenToWorldPoint and ScreenPointToRay.
// Screen points carry pixels in x and y and the distance ahead of the camera in z. The expected
// pixels follow from the screen size set in SetUp, so changing it there breaks the numbers below.
class CameraTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(800, 600);
        GameObject* g = GameObject::Create("Cam");
        // The camera is off the origin, pitched and turned, so a projection that ignored the
        // transform would miss the expected pixels.
        g->transform().SetPosition({1.f, 2.f, 3.f});
        g->transform().SetEulerAngles({10.f, 30.f, 0.f});
        cam = g->AddComponent<Camera>();
        cam->fieldOfView = 60.f;
    }
    Camera* cam = nullptr;
};
}  // namespace

TEST_F(CameraTest, ScreenYCountsUpFromTheBottom) {
    const Transform& t = cam->transform();
    // Ten units straight ahead must land on the middle of 800x600, at (400, 300), with a depth of
    // 10.
    const glm::vec3 ahead = t.Position() + t.Forward() * 10.f;
    const glm::vec3 centre = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 400.f, 0.01f);
    EXPECT_NEAR(centre.y, 300.f, 0.01f);
    EXPECT_NEAR(centre.z, 10.f, 1e-4f);
    const glm::vec3 above = cam->WorldToScreenPoint(ahead + t.Up());
    const glm::vec3 right = cam->WorldToScreenPoint(ahead + t.Right());
    EXPECT_GT(above.y, 300.f);
    EXPECT_NEAR(above.x, 400.f, 0.01f);
    EXPECT_GT(right.x, 400.f);
    // A point behind the camera has negative depth.
    EXPECT_LT(cam->WorldToScreenPoint(t.Position() - t.Forward()).z, 0.f);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    // These cover two opposite corners, an arbitrary point and one close to the camera, each at
    // its own depth.
    const glm::vec3 cases[] = {{0.f, 0.f, 5.f}, {800.f, 600.f, 2.f}, {123.f, 456.f, 40.f}, {400.f, 10.f, 0.5f}};
    for (const glm::vec3& s : cases) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y << "," << s.z);
        const glm::vec3 w = cam->ScreenToWorldPoint(s);
        const glm::vec3 back = cam->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, s.x, 0.02f);
        EXPECT_NEAR(back.y, s.y, 0.02f);
        EXPECT_NEAR(back.z, s.z, 1e-3f);
        const Ray r = cam->ScreenPointToRay({s.x, s.y});
        EXPECT_NEAR(glm::length(r.direction), 1.f, 1e-5f);
        // The ray passes through the world point.
        const glm::vec3 toW = w - r.origin;
        // With a unit direction, the cross product's length is the distance from the point to the
        // ray's line. The tolerance grows with the distance, plus a small floor for near points.
        EXPECT_NEAR(glm::length(glm::cross(toW, r.direction)), 0.f, 1e-3f * glm::length(toW) + 1e-4f);
    }
}

TEST_F(CameraTest, ViewportRectShiftsScreenPoints) {
    cam->rect = {0.5f, 0.f, 0.5f, 0.5f};  // bottom-right quarter
    // The rect is in fractions of the screen: x starts at 0.5 * 800 = 400 and the size is 400x300.
    // The view's centre is therefore (400 + 200, 0 + 150) = (600, 150), in whole-screen pixels.
    const glm::vec4 px = cam->PixelRect();
    EXPECT_EQ(px, glm::vec4(400.f, 0.f, 400.f, 300.f));
    EXPECT_NEAR(cam->Aspect(), 400.f / 300.f, 1e-6f);
    const Transform& t = cam->transform();
    const glm::vec3 c = cam->WorldToScreenPoint(t.Position() + t.Forward() * 3.f);
    EXPECT_NEAR(c.x, 600.f, 0.01f);
    EXPECT_NEAR(c.y, 150.f, 0.01f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraAndDepthOrders) {
    GameObject* other = GameObject::Create("Other");
    auto* second = other->AddComponent<Camera>();
    // The lower depth puts this camera first in AllByDepth, although it was added second.
    second->depth = -1.f;
    EXPECT_EQ(Camera::main(), cam);  // none tagged: the first enabled
    other->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), second);
    const auto ordered = Camera::AllByDepth();
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered.front(), second);
    // Switching the object off takes its camera out of both lookups, so main falls back to the
    // untagged one.
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(Camera::AllByDepth().size(), 1u);
}
