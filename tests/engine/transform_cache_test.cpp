// World placements come from caches kept per transform; these tests change one link of a chain in
// every way game code can, after every cache is warm, and compare each object's world values with
// the same products formed from scratch, to the bit.
#include "support/engine_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstring>
#include <functional>
#include <string>

using namespace engine;

namespace {

// Builds translation * rotation * scale, so a point is scaled first, then turned, then moved. The
// steps keep this order because the results are compared bit by bit, and another grouping of the
// same products can round differently.
glm::mat4 Local(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.f), t.LocalPosition());
    m *= glm::mat4_cast(t.LocalRotation());
    return glm::scale(m, t.LocalScale());
}

// The uncached definitions: this transform first, then each parent on the left.
glm::mat4 FreshWorld(const Transform& t) {
    // For leaf this forms Mid * Leaf, then Root * (Mid * Leaf). Only local values and parent links
    // are read, so a stale world value cannot slip into the expected result.
    glm::mat4 m = Local(t);
    for (const Transform* p = t.Parent(); p; p = p->Parent()) m = Local(*p) * m;
    return m;
}
glm::quat FreshRotation(const Transform& t) {
    // Parents again go on the left, as quaternion products depend on their order.
    glm::quat q = t.LocalRotation();
    for (const Transform* p = t.Parent(); p; p = p->Parent()) q = p->LocalRotation() * q;
    return q;
}
glm::vec3 FreshScale(const Transform& t) {
    // A product per component that leaves rotation out: (1, 2, 1) under (0.5, 0.5, 0.5) gives
    // (0.5, 1, 0.5).
    glm::vec3 s = t.LocalScale();
    for (const Transform* p = t.Parent(); p; p = p->Parent()) s *= p->LocalScale();
    return s;
}
glm::vec3 FreshPosition(const Transform& t) {
    // The w of 1 lets the parent's translation take part. An object without a parent must return
    // its local position untouched, with no matrix in between.
    return t.Parent() ? glm::vec3(FreshWorld(*t.Parent()) * glm::vec4(t.LocalPosition(), 1.f)) : t.LocalPosition();
}

template <class T>
bool SameBits(const T& a, const T& b) {
    // Stricter than ==, since 0 and -0 count as different here. It suits only types without
    // padding, whose bytes would be compared too.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Only the reads matter: they fill the caches, and the results are dropped.
void ReadAll(const Transform& t) {
    (void)t.Position();
    (void)t.Rotation();
    (void)t.LossyScale();
    (void)t.LocalToWorld();
    (void)t.LocalMatrix();
    (void)t.WorldToLocal();
}

class TransformCacheTest : public testing_support::EngineTest {
public:
    // root > mid > leaf > tip, and a second root to move things under (public: the cases reach them).
    GameObject *root = nullptr, *mid = nullptr, *leaf = nullptr, *tip = nullptr, *other = nullptr;

    // The base SetUp has to come first, as the objects are created in the engine it starts. Root
    // mixes a rotation with an uneven scale and mid is rotated below it, so multiplying in the
    // wrong order gives visibly different matrices.
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("Root");
        mid = GameObject::Create("Mid", root);
        leaf = GameObject::Create("Leaf", mid);
        tip = GameObject::Create("Tip", leaf);
        other = GameObject::Create("Other");
        root->transform().SetPositionAndRotation({3.f, 1.f, -2.f}, EulerToQuat({10.f, 35.f, 0.f}));
        root->transform().SetLocalScale({1.f, 2.f, 1.f});
        mid->transform().SetLocalPosition({0.5f, 0.f, 1.25f});
        mid->transform().SetLocalEulerAngles({0.f, -20.f, 5.f});
        leaf->transform().SetLocalPosition({0.f, -0.7f, 0.3f});
        tip->transform().SetLocalPosition({0.1f, 0.2f, 0.3f});
        other->transform().SetPositionAndRotation({-7.f, 0.f, 4.f}, EulerToQuat({0.f, 90.f, 0.f}));
        other->transform().SetLocalScale(glm::vec3(0.5f));
    }

    // The inverse is expected to be taken from the whole world matrix; multiplying the inverses of
    // each link could differ in the last bits. The message carries the case and the object's name,
    // since one loop serves many cases.
    void ExpectFresh(const std::string& what) {
        for (GameObject* g : {root, mid, leaf, tip, other}) {
            const Transform& t = g->transform();
            const std::string at = what + ": " + g->Name();
            EXPECT_TRUE(SameBits(t.LocalMatrix(), Local(t))) << at;
            EXPECT_TRUE(SameBits(t.LocalToWorld(), FreshWorld(t))) << at;
            EXPECT_TRUE(SameBits(t.WorldToLocal(), glm::inverse(FreshWorld(t)))) << at;
            EXPECT_TRUE(SameBits(t.Position(), FreshPosition(t))) << at;
            EXPECT_TRUE(SameBits(t.Rotation(), FreshRotation(t))) << at;
            EXPECT_TRUE(SameBits(t.LossyScale(), FreshScale(t))) << at;
        }
    }
};

TEST_F(TransformCacheTest, EveryChangeUpTheChainReachesEveryCachedWorldValueBelowIt) {
    struct Case {
        const char* name;
        std::function<void(TransformCacheTest&)> change;
    };
    // Each change receives the fixture as an argument, so it works on the pointers of the latest
    // SetUp and may also replace them.
    const Case cases[] = {
        {"root local position", [](auto& f) { f.root->transform().SetLocalPosition({9.f, 0.f, 1.f}); }},
        {"root world position", [](auto& f) { f.root->transform().SetPosition({-4.f, 2.f, 8.f}); }},
        {"root rotation", [](auto& f) { f.root->transform().SetRotation(EulerToQuat({0.f, 170.f, 30.f})); }},
        {"root euler angles", [](auto& f) { f.root->transform().SetEulerAngles({45.f, 0.f, 0.f}); }},
        {"root scale", [](auto& f) { f.root->transform().SetLocalScale({3.f, 1.f, 0.25f}); }},
        {"root translate", [](auto& f) { f.root->transform().Translate({0.f, 0.f, 2.f}); }},
        {"root rotate", [](auto& f) { f.root->transform().Rotate({0.f, 15.f, 0.f}); }},
        {"root rotate in world", [](auto& f) { f.root->transform().Rotate({5.f, 0.f, 0.f}, true); }},
        {"root look at", [](auto& f) { f.root->transform().LookAt({20.f, 3.f, 0.f}); }},
        {"mid local rotation", [](auto& f) { f.mid->transform().SetLocalRotation(EulerToQuat({0.f, 0.f, 60.f})); }},
        {"mid local euler angles", [](auto& f) { f.mid->transform().SetLocalEulerAngles({12.f, 0.f, 0.f}); }},
        {"leaf world position", [](auto& f) { f.leaf->transform().SetPosition({1.f, 1.f, 1.f}); }},
        {"mid under the other root, world kept", [](auto& f) { f.mid->SetParent(f.other, true); }},
        {"mid under the other root, local kept", [](auto& f) { f.mid->SetParent(f.other, false); }},
        {"leaf to the scene root", [](auto& f) { f.leaf->SetParent(nullptr, true); }},
        {"root under the other root", [](auto& f) { f.root->SetParent(f.other, false); }},
        {"mid destroyed: leaf and tip with it", [](auto& f) {
             // Moving tip under root takes it out of the subtree that goes with mid, so its
             // pointer stays valid for the checks.
             f.tip->SetParent(f.root, false);
             engine::TheWorld().DestroyImmediate(f.mid);
             f.mid = f.leaf = f.root;  // gone; check the root in their place
         }},
    };
    for (const Case& c : cases) {
        // gtest has already run SetUp before the body, so each round first tears down the previous
        // scene; the last scene is left to gtest's own TearDown.
        TearDown();
        SetUp();
        // A cold cache would be computed from the new values after the change and so hide a missed
        // update.
        for (GameObject* g : {root, mid, leaf, tip, other}) ReadAll(g->transform());
        c.change(*this);
        ExpectFresh(c.name);
        // And again after a second change on top, with the caches warm from the checks.
        other->transform().SetPosition({1.f, 2.f, 3.f});
        // Both tops of the scene change, so every chain is affected whatever the case did. With
        // root under other, the move of other has to pass through root, mid and leaf to reach tip.
        root->transform().SetLocalScale({1.f, 1.f, 2.f});
        ExpectFresh(std::string(c.name) + ", then the roots again");
    }
}

TEST_F(TransformCacheTest, ASiblingOrAnUnrelatedObjectMovingLeavesTheValuesRight) {
    // The sibling shares mid and root with tip but is not above it, so moving it must not alter
    // tip.
    GameObject* sibling = GameObject::Create("Sibling", mid);
    for (GameObject* g : {root, mid, leaf, tip, other, sibling}) ReadAll(g->transform());
    // Held by value, so it keeps the old matrix whatever happens to the cache afterwards.
    const glm::mat4 before = tip->transform().LocalToWorld();
    sibling->transform().SetLocalPosition({5.f, 5.f, 5.f});
    other->transform().SetLocalScale(glm::vec3(4.f));
    EXPECT_TRUE(SameBits(tip->transform().LocalToWorld(), before));
    // The comparison above covers tip alone; this one also checks other, whose own matrix did have
    // to change.
    ExpectFresh("a sibling and another root moved");
}

}  // namespace
