// Component hook order, activation propagation, destroy and handles, templates.
#include "support/engine_fixture.h"

#include "engine/core/game_object.h"

#include <string>
#include <vector>

using namespace engine;
using testing_support::EngineTest;

namespace {

// Records the hooks a component receives as strings such as "a:Awake" and compares their order
// with the expected one. Tracer components write through this global pointer, which the fixture
// aims at its own vector for the length of a test. Tests alternate a step, such as running a frame
// or switching an object off, with a read that empties the trace, so an expectation covers what
// happened since the last read. Handles, delayed destruction, placement and lookup by type are
// tested on the same fixture.
std::vector<std::string>* g_trace = nullptr;

class Tracer : public Component {
public:
    explicit Tracer(std::string tag) : m_tag(std::move(tag)) {}
    std::string m_tag;

protected:
    void Log(const char* hook) {
        if (g_trace) g_trace->push_back(m_tag + ":" + hook);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

class HooksTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_trace = &trace;
        // The traces expect one FixedUpdate per frame, which depends on this step fitting the
        // frame time that RunFrames uses; changing it can change the traces.
        E().GetClock().SetFixedDeltaTime(1.f / 60.f);
    }
    void TearDown() override {
        // Cleared before the base teardown, so hooks sent while the engine goes away are dropped
        // in Log.
        g_trace = nullptr;
        EngineTest::TearDown();
    }
    // Returns the trace and leaves it empty, so the next call gives just the hooks that ran in
    // between.
    std::vector<std::string> Take() { return std::exchange(trace, {}); }
    std::vector<std::string> trace;
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(HooksTest, NewObjectRunsHooksInOrder) {
    GameObject* g = GameObject::Create("a");
    g->AddComponent<Tracer>("a");
    // No frame has run yet, so these two hooks come from inside AddComponent; Start waits for the
    // next frame.
    EXPECT_EQ(Take(), (V{"a:Awake", "a:OnEnable"}));
    RunFrames(1);
    EXPECT_EQ(Take(), (V{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    W().Destroy(g);
    EXPECT_TRUE(Take().empty()) << "destroy is deferred to the end of the frame";
    RunFrames(1);
    // The doomed object still gets its updates in this frame. Start is absent because it ran in
    // the frame before.
    EXPECT_EQ(Take(), (V{"a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(HooksTest, StartRunsAfterEveryAwakeOfTheFrame) {
    W().RegisterTemplate("pair", [](GameObject* parent) {
        GameObject* root = GameObject::Create("root", parent);
        root->AddComponent<Tracer>("root");
        GameObject* child = GameObject::Create("child", root);
        child->AddComponent<Tracer>("child");
        return root;
    });
    // glm::quat takes w first, so 1, 0, 0, 0 is no rotation.
    GameObject* r = W().Instantiate("pair", glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Take(), (V{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"}))
        << "hooks run inside Instantiate, after the whole tree is built";
    EXPECT_EQ(r->transform().Position(), glm::vec3(1, 2, 3));
    RunFrames(1);
    auto t = Take();
    // Guards the two indexed reads; it asks for at least two because updates of the same frame may
    // follow the Starts.
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[0], "root:Start");
    EXPECT_EQ(t[1], "child:Start");
}

TEST_F(HooksTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* parent = GameObject::Create("p");
    // Must come before the Tracer is added: under an active parent, AddComponent would run Awake
    // at once.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c", parent);
    child->AddComponent<Tracer>("c");
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    RunFrames(2);
    EXPECT_TRUE(Take().empty()) << "no hooks while inactive";
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"c:Awake", "c:OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (V{"c:OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(Take(), (V{"c:OnEnable"})) << "Awake runs once";
}

TEST_F(HooksTest, ComponentEnabledSwitch) {
    GameObject* g = GameObject::Create("g");
    auto* t = g->AddComponent<Tracer>("g");
    RunFrames(1);
    Take();
    t->SetEnabled(false);
    EXPECT_EQ(Take(), (V{"g:OnDisable"}));
    RunFrames(1);
    EXPECT_TRUE(Take().empty()) << "a disabled component gets no updates";
    t->SetEnabled(true);
    EXPECT_EQ(Take(), (V{"g:OnEnable"}));
    // Switching the object off gives the one OnDisable. Disabling the component after that adds
    // nothing, and neither does waking the object, so three calls leave a single entry.
    g->SetActive(false);
    t->SetEnabled(false);
    g->SetActive(true);
    EXPECT_EQ(Take(), (V{"g:OnDisable"})) << "a disabled component stays quiet when its object wakes";
}

TEST_F(HooksTest, HandlesReadEmptyAfterDestroy) {
    GameObject* g = GameObject::Create("g");
    GameObject* child = GameObject::Create("child", g);
    auto* t = child->AddComponent<Tracer>("child");
    // Handles to the object, its child and the child's component: destroying the parent alone must
    // empty all three.
    Ref<GameObject> rg(g), rc(child);
    Ref<Tracer> rt(t);
    W().Destroy(g);
    EXPECT_TRUE(rg && rc && rt) << "still alive until the frame ends";
    EXPECT_TRUE(g->IsDestroyed());
    RunFrames(1);
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rt);
    // A new object reusing the slot does not revive the old handle.
    GameObject* fresh = GameObject::Create("fresh");
    EXPECT_FALSE(rg);
    EXPECT_EQ(Ref<GameObject>(fresh).Get(), fresh);
}

TEST_F(HooksTest, DelayedDestroyWaitsGameTime) {
    GameObject* g = GameObject::Create("g");
    Ref<GameObject> r(g);
    // Due after 0.5 s of game time: 0.4 s is too early, 2 s at scale 0 add nothing, and a further
    // 0.2 s make 0.6 s, past the limit.
    W().Destroy(g, 0.5f);
    RunFor(0.4f);
    EXPECT_TRUE(r);
    Time::SetTimeScale(0.f);
    RunFor(2.f);
    EXPECT_TRUE(r) << "game time stands still at time scale 0";
    Time::SetTimeScale(1.f);
    RunFor(0.2f);
    EXPECT_FALSE(r);
}

TEST_F(HooksTest, SetActivePropagatesAndReparentingUpdatesState) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a);
    GameObject* c = GameObject::Create("c", b);
    c->AddComponent<Tracer>("c");
    Take();
    a->SetActive(false);
    EXPECT_FALSE(c->ActiveInHierarchy());
    EXPECT_TRUE(c->ActiveSelf());
    EXPECT_EQ(Take(), (V{"c:OnDisable"}));
    // Leaving the inactive parents enables c within this call, without a frame, because its own
    // switch was on all along.
    c->SetParent(nullptr);
    EXPECT_TRUE(c->ActiveInHierarchy());
    EXPECT_EQ(Take(), (V{"c:OnEnable"}));
}

TEST_F(HooksTest, WorldPlacementThroughParents) {
    GameObject* a = GameObject::Create("a");
    a->transform().SetPosition({10, 0, 0});
    a->transform().SetEulerAngles({0, 90, 0});
    GameObject* b = GameObject::Create("b", a);
    // The parent's yaw of 90 degrees turns the local (0, 0, 2) into (2, 0, 0); added to the
    // parent's (10, 0, 0), that gives x = 12.
    b->transform().SetLocalPosition({0, 0, 2});
    const glm::vec3 p = b->transform().Position();
    EXPECT_NEAR(p.x, 12.f, 1e-4f) << "positive yaw turns forward (+Z) toward +X";
    EXPECT_NEAR(p.z, 0.f, 1e-4f);
    // With true the world placement is kept: x stays 12, and the yaw that came from the parent
    // becomes b's own.
    b->SetParent(nullptr, true);
    EXPECT_NEAR(b->transform().Position().x, 12.f, 1e-4f);
    EXPECT_NEAR(b->transform().EulerAngles().y, 90.f, 1e-3f);
}

TEST_F(HooksTest, FindObjectOfTypeSkipsInactiveAndDestroyed) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Tracer>("a");
    a->SetActive(false);
    EXPECT_EQ(W().FindObjectOfType<Tracer>(), nullptr);
    EXPECT_NE(W().FindObjectOfType<Tracer>(true), nullptr);
    GameObject* b = GameObject::Create("b");
    auto* tb = b->AddComponent<Tracer>("b");
    EXPECT_EQ(W().FindObjectOfType<Tracer>(), tb);
    W().Destroy(b);
    // The search skips b as soon as Destroy is called, before the frame ends, and a is still
    // inactive, so nothing is found.
    EXPECT_EQ(W().FindObjectOfType<Tracer>(), nullptr);
}

TEST_F(HooksTest, UnknownTemplateIsAnErrorNotACrash) {
    EXPECT_EQ(W().Instantiate("nope"), nullptr);
    EXPECT_EQ(m_log.Count("no template named \"nope\"", LogLevel::Error), 1);
}
