// Culling and batching, without a GPU.
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/render/render_queue.h"
#include "engine/window/screen.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {
// Each test sets props before one camera, builds a queue from MeshRenderer::All() and reads its
// counts and batches, so nothing has to be drawn.
class QueueTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* g = GameObject::Create("Cam");  // at the origin looking along +Z
        cam = g->AddComponent<Camera>();
        // Puts the box at z 150 out of range while the glass at z 30 stays well inside.
        cam->farClipPlane = 100.f;
    }
    MeshRenderer* Add(const glm::vec3& at, MeshPtr mesh, MaterialPtr mat, int layer = 0) {
        GameObject* g = GameObject::Create("Prop");
        g->transform().SetPosition(at);
        g->SetLayer(layer);
        return g->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    }
    // The fixed origin and +Z direction repeat the pose SetUp gives the camera, so a test that
    // moves cam has to change them as well. The default mask has all 32 bits set and lets each
    // layer through.
    RenderQueue Build(uint32_t mask = 0xffffffffu, QueueKind kind = QueueKind::Camera) {
        RenderQueue q;
        BuildQueue(MeshRenderer::All(), Frustum::FromMatrix(cam->ViewProjectionMatrix()), {0, 0, 0}, {0, 0, 1}, mask,
                   kind, q);
        return q;
    }
    Camera* cam = nullptr;
    MeshPtr box = Shapes::Box();
    MeshPtr ball = Shapes::Sphere(0.5f);
};
}  // namespace

TEST_F(QueueTest, CullsWhatTheCameraCannotSee) {
    const MaterialPtr m = MakeLitMaterial(glm::vec4(1.f));
    struct Case {
        glm::vec3 at;
        bool visible;
    } cases[] = {
        {{0, 0, 10}, true},     // straight ahead
        {{0, 0, -10}, false},   // behind
        {{50, 0, 10}, false},   // far off to the right
        {{0, 0, 150}, false},   // past the far plane
        {{0, 0, 0.1f}, true},   // straddles the near plane
        {{10.6f, 0, 10}, true},   // only its edge pokes into view (half width 10.3 m there)
        {{11.5f, 0, 10}, false},  // just past the edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z);
        MeshRenderer* r = Add(c.at, box, m);
        const RenderQueue q = Build();
        EXPECT_EQ(q.visible, c.visible ? 1 : 0);
        EXPECT_EQ(q.culled, c.visible ? 0 : 1);
        // The object goes only at the end of a frame, hence the RunFrames. A box left over from
        // the previous case would be counted again and upset the exact 1 and 0 above.
        Destroy(r->gameObject());
        RunFrames(1);
    }
}

TEST_F(QueueTest, EqualMeshAndMaterialShareOneInstancedBatch) {
    const MaterialPtr red = MakeLitMaterial({1, 0, 0, 1}), blue = MakeLitMaterial({0, 0, 1, 1});
    // Even i is blue and odd i red, so equal draws are never neighbours as added and must be
    // grouped to merge. The pairs are five blue boxes, five red boxes and four red balls: three
    // batches, 14 instances.
    for (int i = 0; i < 10; ++i) Add({i - 5.f, 0, 20}, box, i % 2 ? red : blue);
    for (int i = 0; i < 4; ++i) Add({i - 2.f, 2, 20}, ball, red);
    const RenderQueue q = Build();
    ASSERT_EQ(q.opaque.size(), 3u);
    int total = 0;
    for (const DrawBatch& b : q.opaque) {
        total += static_cast<int>(b.count);
        for (uint32_t i = 0; i < b.count; ++i) {
            const DrawItem* owner = nullptr;
            // The model matrix serves as the key from an instance back to its item. This works
            // because no two props share a position; two at the same spot would make the owner
            // ambiguous.
            for (const DrawItem& it : q.items)
                if (it.model == q.instances[b.firstInstance + i]) owner = &it;
            ASSERT_TRUE(owner);
            EXPECT_EQ(owner->mesh, b.mesh);
            EXPECT_EQ(owner->material, b.material);
        }
    }
    EXPECT_EQ(total, 14);
    EXPECT_EQ(q.instances.size(), 14u);
    // Shadow casters ignore the material: one batch per mesh.
    EXPECT_EQ(Build(0xffffffffu, QueueKind::Shadow).opaque.size(), 2u);
}

TEST_F(QueueTest, TransparentDrawsFarToNearAfterOpaque) {
    auto glass = std::make_shared<Material>(ShaderKind::Lit, glm::vec4(1, 1, 1, 0.5f));
    glass->blend = BlendMode::Transparent;
    // Added at 5, 30, 15, so neither the order of adding nor its reverse happens to be far to
    // near.
    Add({0, 0, 5}, box, glass);
    Add({0, 0, 30}, box, glass);
    Add({0, 0, 15}, box, glass);
    Add({0, 0, 10}, box, MakeLitMaterial(glm::vec4(1.f)));
    const RenderQueue q = Build();
    ASSERT_EQ(q.opaque.size(), 1u);
    ASSERT_EQ(q.transparent.size(), 1u) << "adjacent equal transparent draws still merge";
    ASSERT_EQ(q.transparent[0].count, 3u);
    // Column 3 of a glm matrix is the translation, so [3].z is the prop's z, which is also its
    // distance along the view from a camera at the origin. Instances are laid out in draw order
    // from firstInstance: 30, 15, 5.
    const uint32_t f = q.transparent[0].firstInstance;
    EXPECT_FLOAT_EQ(q.instances[f][3].z, 30.f);
    EXPECT_FLOAT_EQ(q.instances[f + 1][3].z, 15.f);
    EXPECT_FLOAT_EQ(q.instances[f + 2][3].z, 5.f);
    // Transparent things cast no shadow.
    EXPECT_EQ(Build(0xffffffffu, QueueKind::Shadow).visible, 1);
}

TEST_F(QueueTest, LayerMaskAndShadowFlagsFilter) {
    const MaterialPtr m = MakeLitMaterial(glm::vec4(1.f));
    Add({0, 0, 10}, box, m, 0);
    Add({1, 0, 10}, box, m, 3);
    MeshRenderer* noShadow = Add({2, 0, 10}, box, m, 0);
    noShadow->castShadows = false;
    EXPECT_EQ(Build().visible, 3);
    // A layer is one bit of the mask: bit 3 alone keeps the single prop on layer 3, and its
    // complement keeps the two on layer 0.
    EXPECT_EQ(Build(1u << 3).visible, 1);
    EXPECT_EQ(Build(~(1u << 3)).visible, 2);
    // With all layers let through, only the prop whose castShadows is false drops out, 3 to 2. It
    // still counted in the camera queues above.
    EXPECT_EQ(Build(0xffffffffu, QueueKind::Shadow).visible, 2);
    noShadow->gameObject()->SetActive(false);
    EXPECT_EQ(Build().visible, 2);
}
