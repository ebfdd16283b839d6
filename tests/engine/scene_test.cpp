// Scenes by name, asynchronous loads that hold at 0.9, survivors across loads, messages and events.
#include "support/engine_fixture.h"

#include "engine/core/event.h"
#include "engine/core/game_object.h"

#include <thread>

using namespace engine;
using testing_support::EngineTest;

namespace {

struct Marker : Component {
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The counter is static and outlives each test's engine, so it has to be reset for every
        // test.
        Marker::awakes = 0;
        E().Scenes().Register("A", [](SceneBuilder& b) {
            b.Step([] { GameObject::Create("a-root")->AddComponent<Marker>(); });
        });
        E().Scenes().Register("B", [](SceneBuilder& b) {
            // Four steps make the progress of an asynchronous load move in quarters. Each step
            // captures i by value because it runs after this loop has ended.
            for (int i = 0; i < 4; ++i)
                b.Step([i] { GameObject::Create("b-part-" + std::to_string(i))->AddComponent<Marker>(); });
        });
    }
};

}  // namespace

TEST_F(SceneTest, LoadReplacesTheActiveSceneAtFrameEnd) {
    ASSERT_TRUE(E().Scenes().LoadScene("A"));
    // LoadScene only accepts the request; the switch waits for the end of the frame, so code
    // running in this frame keeps its scene.
    EXPECT_EQ(E().Scenes().ActiveSceneName(), "");
    RunFrames(1);
    EXPECT_EQ(E().Scenes().ActiveSceneName(), "A");
    EXPECT_NE(W().Find("a-root"), nullptr);
    E().Scenes().ReloadActiveScene();
    RunFrames(1);
    EXPECT_EQ(Marker::awakes, 2) << "reload builds a fresh copy";
    // Two awakes but a single root: the old copy was removed, not joined by a second one.
    EXPECT_EQ(E().Scenes().ActiveScene()->RootObjects().size(), 1u);
}

TEST_F(SceneTest, UnknownSceneIsAClearError) {
    EXPECT_FALSE(E().Scenes().LoadScene("Nowhere"));
    EXPECT_EQ(E().Scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(m_log.Count("no scene named \"Nowhere\"", LogLevel::Error), 2);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
    E().Scenes().LoadScene("A");
    RunFrames(1);
    auto op = E().Scenes().LoadSceneAsync("B");
    ASSERT_TRUE(op);
    op->SetAllowSceneActivation(false);
    std::vector<float> progress;
    for (int i = 0; i < 8; ++i) {
        RunFrames(1);
        progress.push_back(op->Progress());
    }
    // One step is built per frame and the steps share the first 0.9: a quarter of it, 0.225, after
    // frame 1 and all of it after frame 4. The remaining frames show that it holds there.
    EXPECT_FLOAT_EQ(progress[0], 0.9f * 1 / 4);
    EXPECT_FLOAT_EQ(progress[3], 0.9f);
    EXPECT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(E().Scenes().ActiveSceneName(), "A");
    EXPECT_EQ(Marker::awakes, 1) << "objects of the scene being loaded don't wake early";
    EXPECT_EQ(W().Find("b-part-0"), nullptr);
    op->SetAllowSceneActivation(true);
    RunFrames(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.f);
    EXPECT_EQ(E().Scenes().ActiveSceneName(), "B");
    // One from A and four from B, whose parts all wake in the frame that activates the scene.
    EXPECT_EQ(Marker::awakes, 5);
    EXPECT_EQ(W().Find("a-root"), nullptr);
}

TEST_F(SceneTest, SurvivorsKeepLivingAcrossLoads) {
    E().Scenes().LoadScene("A");
    RunFrames(1);
    GameObject* keeper = GameObject::Create("keeper");
    GameObject* child = GameObject::Create("child", keeper);
    // Only the parent is marked; the child has to survive because it hangs below it.
    DontDestroyOnLoad(keeper);
    Ref<GameObject> rk(keeper), rc(child);
    E().Scenes().LoadScene("B");
    RunFrames(1);
    EXPECT_TRUE(rk);
    EXPECT_TRUE(rc);
    EXPECT_EQ(W().Find("keeper"), keeper);
    EXPECT_EQ(keeper->GetScene(), E().Scenes().PersistentScene());
}

TEST_F(SceneTest, MessagesReachReceiversByName) {
    struct Target : Component {
        float got = 0;
        void Awake() override {
            // any_cast needs the exact type, so senders must pass a float: 5.f works, while 5 or
            // 5.0 would throw std::bad_any_cast.
            OnMessage("ApplyDamage", [this](const std::any& a) { got += std::any_cast<float>(a); });
        }
    };
    GameObject* root = GameObject::Create("root");
    auto* t = root->AddComponent<Target>();
    GameObject* part = GameObject::Create("part", root);
    EXPECT_TRUE(root->SendMessage("ApplyDamage", 5.f));
    EXPECT_FALSE(part->SendMessage("ApplyDamage", 5.f)) << "no receiver required";
    // SendMessage stays on its own object, and part has no receiver. The upward form climbs to
    // root, so Target gets 5 + 2 = 7.
    EXPECT_TRUE(part->SendMessageUpwards("ApplyDamage", 2.f));
    EXPECT_FLOAT_EQ(t->got, 7.f);
}

TEST_F(SceneTest, EventListenersMayLeaveWhileRaised) {
    Event<int> ev;
    int a = 0, b = 0;
    Event<int>::Id ida = 0;
    // Declared before the listener, which captures it by reference and reads it only when raised,
    // after AddListener has returned the id.
    ida = ev.AddListener([&](int v) {
        a += v;
        ev.RemoveListener(ida);
    });
    ev.AddListener([&](int v) { b += v; });
    ev.Invoke(1);
    ev.Invoke(1);
    EXPECT_EQ(a, 1);
    // The second listener must still be reached in the very Invoke during which the first one
    // removes itself; skipping it there would leave b at 1.
    EXPECT_EQ(b, 2);
    EXPECT_EQ(ev.ListenerCount(), 1u);
}

TEST_F(SceneTest, MainThreadQueueRunsPostsAtTheNextFrame) {
    int ran = 0;
    std::thread t([&] { E().Queue().Post([&] { ++ran; }); });
    // Joining first means the post has certainly been made and ran is read without a race, so the
    // 0 shows that posting alone doesn't run the function.
    t.join();
    EXPECT_EQ(ran, 0);
    RunFrames(1);
    EXPECT_EQ(ran, 1);
}
