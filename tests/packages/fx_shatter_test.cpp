// Shatter: the object hides and its pieces fly, fall, land and are gone after the delay.
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_shapes.h"
#include "engine/runtime/engine.h"
#include "packages/fx/shatter.h"
#include "support/physics_fixture.h"

#include <set>

using testing_support::PhysicsTest;

namespace {

// Breaks small hand-built objects with Shatter and follows the debris through the physics steps.
// Crate gives the tests a two-part object whose sizes and materials are known, so piece positions
// and colours can be checked against it. Shatter returns a parent object with the pieces as its
// children, or null when there is nothing to break. The source object is hidden, not destroyed.
class ShatterTest : public PhysicsTest {
protected:
    // A crate (2 x 1 x 1, red) with a lid on top (blue), standing on the ground.
    engine::GameObject* Crate() {
        using namespace engine;
        GameObject* g = GameObject::Create("Crate");
        // The box is 1 high and centred at 0.5, so it stands on y = 0 and ends at 1. The lid's
        // centre is at 0.5 + 0.6 = 1.1 and it is 0.2 thick, so it covers 1.0 to 1.2. The position
        // limits in the tests, 1.1 in x and 1.3 in y, are these extents plus 0.1.
        g->transform().SetPosition({0.f, 0.5f, 0.f});
        g->AddComponent<MeshRenderer>(Shapes::Box({2.f, 1.f, 1.f}), red);
        g->AddComponent<BoxCollider>()->SetSize({2.f, 1.f, 1.f});
        GameObject* lid = GameObject::Create("Lid", g);
        lid->transform().SetLocalPosition({0.f, 0.6f, 0.f});
        lid->AddComponent<MeshRenderer>(Shapes::Box({2.f, 0.2f, 1.f}), blue);
        return g;
    }
    // Kept as members because the tests compare materials by pointer, not by colour: a piece must
    // share the very material of the part it came from.
    engine::MaterialPtr red = engine::MakeLitMaterial({0.9f, 0.1f, 0.1f, 1.f});
    engine::MaterialPtr blue = engine::MakeLitMaterial({0.1f, 0.2f, 0.9f, 1.f});
};

TEST_F(ShatterTest, PiecesFlyFallAndAreGoneAfterTheDelay) {
    Ground();
    engine::GameObject* crate = Crate();
    Steps(1);
    // Counted with the crate already in the world. The crate stays there, hidden, so an equal
    // count at the end means that the debris, and nothing else, has gone.
    const size_t before = W().ObjectCount();
    pkg::fx::ShatterOptions o;
    o.pieces = 12;
    o.lifetime = 4.f;
    engine::GameObject* debris = pkg::fx::Shatter(crate, o);
    ASSERT_NE(debris, nullptr);
    // The raw pointer dangles once the debris is destroyed. The Ref turns false instead, which is
    // how the end of the test can ask.
    engine::Ref<engine::GameObject> debrisRef(debris);
    EXPECT_FALSE(crate->ActiveSelf()) << "the whole object is hidden";
    ASSERT_EQ(debris->transform().ChildCount(), 12);

    std::set<engine::Material*> materials;
    std::vector<engine::Rigidbody*> bodies;
    for (engine::Transform* t : debris->transform().Children()) {
        engine::GameObject* p = t->gameObject();
        EXPECT_EQ(p->Layer(), engine::Layers::DeadVehicle);
        ASSERT_NE(p->GetComponent<engine::BoxCollider>(), nullptr);
        auto* r = p->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        materials.insert(r->SharedMaterial().get());
        bodies.push_back(p->GetComponent<engine::Rigidbody>());
        ASSERT_NE(bodies.back(), nullptr);
        // Inside the crate's box, more or less.
        EXPECT_LT(std::abs(t->Position().x), 1.1f);
        EXPECT_LT(t->Position().y, 1.3f);
    }
    EXPECT_EQ(materials, (std::set<engine::Material*>{red.get(), blue.get()})) << "chunks keep their part's colours";

    // A few steps are enough to see the launch before gravity turns it round. The sums are divided
    // by the 12 pieces, so single pieces may be slow as long as the average is above 1.
    Steps(5);
    float rising = 0.f, spreading = 0.f;
    for (auto* rb : bodies) {
        rising += rb->Velocity().y;
        spreading += glm::length(glm::vec2(rb->Velocity().x, rb->Velocity().z));
    }
    EXPECT_GT(rising / 12.f, 1.f) << "thrown up";
    EXPECT_GT(spreading / 12.f, 1.f) << "and outward";

    // Still within the 4 s lifetime, so the body pointers are valid. The 1.1 s that follow bring
    // the total past 4 s, after which they must not be used.
    StepFor(3.f);
    for (auto* rb : bodies) {
        const glm::vec3 p = rb->transform().Position();
        EXPECT_GT(p.y, -0.05f) << "resting on the ground, not through it";
        EXPECT_LT(p.y, 1.f) << "fallen back down";
    }
    StepFor(1.1f);
    EXPECT_FALSE(debrisRef) << "gone after the delay";
    EXPECT_EQ(W().ObjectCount(), before);
    EXPECT_TRUE(crate->IsDestroyed() == false) << "the original is only hidden";
}

// Both refusals return null, and the object must stay active: hiding it with no debris to take its
// place would make it vanish.
TEST_F(ShatterTest, NothingVisibleNothingToBreak) {
    engine::GameObject* empty = engine::GameObject::Create("Empty");
    EXPECT_EQ(pkg::fx::Shatter(empty), nullptr);
    EXPECT_TRUE(empty->ActiveSelf());
    EXPECT_EQ(pkg::fx::Shatter(nullptr), nullptr);
}

TEST_F(ShatterTest, AGlowRidingOnTheObjectLeavesNoChunks) {
    // A big muzzle flash on the crate (additive, like every glow) must not turn into solid pieces.
    engine::GameObject* crate = Crate();
    auto flashMat = std::make_shared<engine::Material>(engine::ShaderKind::Unlit, glm::vec4(1.f, 0.8f, 0.4f, 1.f));
    // The blend mode marks this as a glow. The sphere is larger than the crate, so if it were
    // counted, pieces would take its material or be placed outside the crate's box.
    flashMat->blend = engine::BlendMode::Additive;
    engine::GameObject* flash = engine::GameObject::Create("Flash", crate);
    flash->AddComponent<engine::MeshRenderer>(engine::Shapes::Sphere(3.f, 10, 6), flashMat);
    pkg::fx::ShatterOptions o;
    o.pieces = 10;
    engine::GameObject* debris = pkg::fx::Shatter(crate, o);
    ASSERT_NE(debris, nullptr);
    ASSERT_EQ(debris->transform().ChildCount(), 10);
    for (engine::Transform* t : debris->transform().Children()) {
        EXPECT_NE(t->gameObject()->GetComponent<engine::MeshRenderer>()->SharedMaterial(), flashMat);
        EXPECT_LT(t->Position().y, 1.3f) << "placed in the crate, not in the flash's bounds";
    }
    // A glow alone is nothing to break.
    engine::GameObject* lone = engine::GameObject::Create("LoneFlash");
    // Has a renderer, unlike the empty object in the test above, but only an additive one, so the
    // result is the same null.
    lone->AddComponent<engine::MeshRenderer>(engine::Shapes::Sphere(1.f, 10, 6), flashMat);
    EXPECT_EQ(pkg::fx::Shatter(lone), nullptr);
}

TEST_F(ShatterTest, AThinPaneGivesFlatShards) {
    using namespace engine;
    GameObject* pane = GameObject::Create("Window");
    pane->transform().SetPosition({0.f, 2.f, 0.f});
    pane->AddComponent<MeshRenderer>(Shapes::Box({2.f, 2.f, 0.05f}), blue);
    GameObject* debris = pkg::fx::Shatter(pane);
    ASSERT_NE(debris, nullptr);
    // The pane is 0.05 thick, and a piece carries its size in its scale, so no shard may be
    // thicker than that. The extra 0.0001 allows for rounding.
    for (Transform* t : debris->transform().Children()) EXPECT_LE(t->LocalScale().z, 0.0501f);
}

}  // namespace
