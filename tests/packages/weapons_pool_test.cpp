// The pooled-object manager: reuse, prewarm, cap, timed return, reset on reuse, no leaks.
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"
#include "packages/weapons/pool_manager.h"
#include "packages/weapons/poolable.h"
#include "support/engine_fixture.h"

using namespace pkg::weapons;
using testing_support::EngineTest;

namespace {

// Counts its pool hooks and what its object went through.
class Counter : public engine::Component, public PoolListener {
public:
    // enables is counted apart from spawns, so a test can tell the pool's own hook from the
    // engine's activation of the object.
    int spawns = 0, despawns = 0, enables = 0;
    void OnSpawn() override { ++spawns; }
    void OnDespawn() override { ++despawns; }

protected:
    void OnEnable() override { ++enables; }
};

class PoolTest : public EngineTest {
protected:
    void SetUp() override {
        // The base must go first: it creates the engine that W() dereferences.
        EngineTest::SetUp();
        // Spark has a Poolable on its root and is pooled; Rock below has none and takes the plain
        // path.
        W().RegisterTemplate("Spark", [](engine::GameObject* parent) {
            engine::GameObject* g = engine::GameObject::Create("Spark", parent);
            g->AddComponent<Counter>();
            g->AddComponent<Poolable>();
            // The child makes each Spark two objects, so a leaked child would show in the object
            // count too.
            engine::GameObject::Create("Glow", g);
            return g;
        });
        W().RegisterTemplate("Rock", [](engine::GameObject* parent) {
            return engine::GameObject::Create("Rock", parent);
        });
        pool = PoolManager::GetOrCreate();
    }
    PoolManager* pool = nullptr;
};

TEST_F(PoolTest, ADespawnedCopyComesBackOnTheNextSpawn) {
    engine::GameObject* a = pool->Spawn("Spark", {1.f, 2.f, 3.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_NE(a, nullptr);
    // The raw pointer cannot tell whether the object still exists; the Ref can, and it is tested
    // after the despawn.
    engine::Ref<engine::GameObject> handle(a);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(a->transform().Position(), glm::vec3(1.f, 2.f, 3.f));
    // Fetched once and read again after the despawn and the second spawn, which works because the
    // pool keeps the object and its components.
    auto* counter = a->GetComponent<Counter>();
    EXPECT_EQ(counter->spawns, 1);
    EXPECT_EQ(pool->LiveCount("Spark"), 1);

    a->transform().SetLocalScale(glm::vec3(5.f));  // a user changed it; reuse puts it back
    pool->Despawn(a);
    EXPECT_FALSE(a->ActiveInHierarchy());
    EXPECT_TRUE(a->GetComponent<Poolable>()->IsIdle());
    EXPECT_EQ(counter->despawns, 1);
    EXPECT_EQ(pool->IdleCount("Spark"), 1);
    EXPECT_TRUE(handle) << "kept, not destroyed";

    engine::GameObject* b = pool->Spawn("Spark", {0.f, 0.f, 9.f}, engine::EulerToQuat({0.f, 90.f, 0.f}));
    EXPECT_EQ(engine::Ref<engine::GameObject>(b), handle) << "the same object handle comes back";
    EXPECT_EQ(b->transform().LocalScale(), glm::vec3(1.f));
    EXPECT_NEAR(b->transform().Position().z, 9.f, 1e-5f);
    EXPECT_NEAR(b->transform().EulerAngles().y, 90.f, 1e-3f);
    EXPECT_EQ(counter->spawns, 2);
    // Reuse switches the object off and on again, so OnEnable runs a second time on the same
    // component.
    EXPECT_EQ(counter->enables, 2);
    EXPECT_EQ(pool->CreatedCount("Spark"), 1);
}

TEST_F(PoolTest, PrewarmMakesIdleCopiesUpFront) {
    // The three settings are the number of copies made up front, the cap, and whether a full pool
    // takes back its oldest copy.
    pool->Register("Spark", {3, 10, true});
    EXPECT_EQ(pool->IdleCount("Spark"), 3);
    EXPECT_EQ(pool->CreatedCount("Spark"), 3);
    // Three spawns use up exactly the three idle copies, so the created count must not move.
    for (int i = 0; i < 3; ++i) pool->Spawn("Spark", glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(pool->CreatedCount("Spark"), 3);
    EXPECT_EQ(pool->LiveCount("Spark"), 3);
    EXPECT_EQ(pool->IdleCount("Spark"), 0);
}

TEST_F(PoolTest, TheCapRecyclesTheOldestOrRefuses) {
    struct Case {
        bool recycle;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.recycle);
        // Registering the name again replaces its settings. The second pass starts with the two
        // idle copies left by the first, already at the cap of 2.
        pool->Register("Spark", {0, 2, c.recycle});
        const glm::quat q(1.f, 0.f, 0.f, 0.f);
        engine::GameObject* first = pool->Spawn("Spark", glm::vec3(0.f), q);
        engine::GameObject* second = pool->Spawn("Spark", glm::vec3(0.f), q);
        ASSERT_TRUE(first && second);
        // Both copies are in use here, so this spawn can only take one back or fail.
        engine::GameObject* third = pool->Spawn("Spark", glm::vec3(0.f), q);
        EXPECT_EQ(pool->TotalCount("Spark"), 2) << "never more than the cap";
        if (c.recycle) {
            EXPECT_EQ(third, first) << "the oldest copy in use is taken back";
            EXPECT_EQ(pool->LiveCount("Spark"), 2);
        } else {
            EXPECT_EQ(third, nullptr);
            EXPECT_TRUE(m_log.Contains("cap"));
        }
        // Puts both copies back, so the next case begins with nothing live. In the recycling case
        // third is the same object as first and needs no despawn of its own.
        pool->Despawn(first);
        pool->Despawn(second);
    }
}

TEST_F(PoolTest, DespawnAfterADelayAndByLifetime) {
    const glm::quat q(1.f, 0.f, 0.f, 0.f);
    engine::GameObject* a = pool->Spawn("Spark", glm::vec3(0.f), q);
    // The two runs below end at about 0.4 s and 0.6 s, either side of the 0.5 s delay.
    pool->Despawn(a, 0.5f);
    RunFor(0.4f);
    EXPECT_TRUE(a->ActiveInHierarchy());
    RunFor(0.2f);
    EXPECT_FALSE(a->ActiveInHierarchy());
    EXPECT_EQ(pool->LiveCount("Spark"), 0);

    // Set on the idle copy. It counts for the next spawn only because that spawn returns this same
    // object, which the ASSERT confirms.
    a->GetComponent<Poolable>()->lifetime = 1.f;
    engine::GameObject* b = pool->Spawn("Spark", glm::vec3(0.f), q);
    ASSERT_EQ(b, a);
    RunFor(0.9f);
    EXPECT_TRUE(b->ActiveInHierarchy());
    // Brings the total to about 1.1 s, just past the lifetime of 1 s.
    RunFor(0.2f);
    EXPECT_FALSE(b->ActiveInHierarchy()) << "back after its lifetime";
}

TEST_F(PoolTest, ManyCyclesLeakNoObjects) {
    const glm::quat q(1.f, 0.f, 0.f, 0.f);
    std::vector<engine::GameObject*> batch;
    // One cycle has 20 copies live at once, lets a frame pass, returns them all and lets another
    // frame pass, so deferred work is done before the objects are counted.
    auto cycle = [&] {
        for (int i = 0; i < 20; ++i) batch.push_back(pool->Spawn("Spark", glm::vec3(static_cast<float>(i)), q));
        RunFrames(1);
        for (auto* g : batch) pool->Despawn(g);
        batch.clear();
        RunFrames(1);
    };
    // The first cycle has to create its 20 copies, so the baseline is taken after it.
    cycle();
    const size_t objects = W().ObjectCount();
    // 2000 more spawns, all of which must be served by the same 20 copies.
    for (int i = 0; i < 100; ++i) cycle();
    EXPECT_EQ(W().ObjectCount(), objects);
    EXPECT_EQ(pool->CreatedCount("Spark"), 20);
}

TEST_F(PoolTest, PoolabilityIsLearntFromTheTemplate) {
    EXPECT_TRUE(pool->IsPoolable("Spark")) << "its root carries a Poolable";
    EXPECT_FALSE(pool->IsPoolable("Rock"));
    // An unknown name is an ordinary "no", not an error.
    EXPECT_FALSE(pool->IsPoolable("NoSuchTemplate"));
    // Asking about Spark made one copy to inspect. It went into the pool as idle, and asking did
    // not make it live.
    EXPECT_EQ(pool->IdleCount("Spark"), 1) << "the copy it looked at is kept";
    // A plain template is instantiated plainly: the copy is the caller's.
    engine::GameObject* rock = pool->Spawn("Rock", {0.f, 1.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->GetComponent<Poolable>(), nullptr);
    pool->Despawn(rock);
    // The frame lets the destruction take effect before the lookup by name.
    RunFrames(1);
    EXPECT_EQ(W().Find("Rock"), nullptr) << "not pooled, so destroyed";
}

TEST_F(PoolTest, ThereIsOneInstanceAndItGoesWithItsScene) {
    EXPECT_EQ(PoolManager::Instance(), pool);
    EXPECT_EQ(PoolManager::GetOrCreate(), pool);
    engine::GameObject* live = pool->Spawn("Spark", glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
    // The object is to be destroyed at the end, so its survival and its end are both read through
    // the Ref, not the pointer.
    engine::Ref<engine::GameObject> liveRef(live);
    engine::Destroy(pool->gameObject());
    RunFrames(1);
    EXPECT_EQ(PoolManager::Instance(), nullptr);
    // A copy in use has no parent, so destroying the pool's object does not take it along. The
    // ASSERT also guards the use of live below.
    ASSERT_TRUE(liveRef);
    live->GetComponent<Poolable>()->Despawn();  // no pool left: it is destroyed
    RunFrames(1);
    EXPECT_FALSE(liveRef);
}

}  // namespace
