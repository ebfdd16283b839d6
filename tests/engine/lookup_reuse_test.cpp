// Searches that fill a caller's vector, and components waiting many frames for their first enable.
#include "support/engine_fixture.h"

#include "engine/core/game_object.h"

#include <string>
#include <vector>

using namespace engine;
using testing_support::EngineTest;

namespace {

class Marker : public Component {};
class Other : public Component {};

class StartCounter : public Component {
public:
    int starts = 0;
    long long startFrame = -1;
    bool spawnOnStart = false;
    void Start() override {
        ++starts;
        startFrame = Engine::Get().GetClock().FrameCount();
        // A component woken by a Start starts in the same frame.
        if (spawnOnStart) gameObject()->AddComponent<StartCounter>();
    }
};

std::vector<std::string> Names(const std::vector<GameObject*>& v) {
    std::vector<std::string> out;
    for (GameObject* g : v) out.push_back(g->Name());
    return out;
}

}  // namespace

TEST_F(EngineTest, SearchesIntoAKeptVectorMatchTheReturningOnes) {
    // Root A (enemy) with children A1 (enemy) and A2 (enemy, inactive) and A3 (destroyed); root B
    // (enemy) with a grandchild B11 (enemy); root C (other tag).
    auto make = [](const char* name, GameObject* parent, const char* tag) {
        GameObject* g = GameObject::Create(name, parent);
        g->SetTag(tag);
        g->AddComponent<Marker>();
        return g;
    };
    GameObject* a = make("A", nullptr, "Enemy");
    make("A1", a, "Enemy");
    make("A2", a, "Enemy")->SetActive(false);
    GameObject* a3 = make("A3", a, "Enemy");
    GameObject* b = make("B", nullptr, "Enemy");
    GameObject* b1 = make("B1", b, "Prop");
    make("B11", b1, "Enemy")->AddComponent<Other>();
    make("C", nullptr, "Player");
    Destroy(a3);
    RunFrames(1);

    std::vector<GameObject*> kept = {a, a, a};  // old contents must go
    TheWorld().FindGameObjectsWithTag("Enemy", kept);
    const std::vector<std::string> expect = {"A", "A1", "B", "B11"};
    EXPECT_EQ(Names(kept), expect);
    EXPECT_EQ(Names(TheWorld().FindGameObjectsWithTag("Enemy")), expect);
    TheWorld().FindGameObjectsWithTag("Nobody", kept);
    EXPECT_TRUE(kept.empty());
    EXPECT_EQ(TheWorld().FindWithTag("Player")->Name(), "C");
    EXPECT_EQ(TheWorld().FindObjectsOfType<Marker>().size(), 6u);  // A, A1, B, B1, B11, C
    EXPECT_EQ(TheWorld().FindObjectsOfType<Marker>(true).size(), 7u);  // and the inactive A2

    struct Case {
        GameObject* root;
        bool includeInactive;
        size_t markers;
    };
    const Case cases[] = {{a, false, 2}, {a, true, 3}, {b, false, 3}, {b1, true, 2}};
    std::vector<Marker*> found = {nullptr};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.root->Name());
        k.root->GetComponentsInChildren<Marker>(found, k.includeInactive);
        EXPECT_EQ(found, k.root->GetComponentsInChildren<Marker>(k.includeInactive));
        EXPECT_EQ(found.size(), k.markers);
    }
    std::vector<Component*> comps;
    b1->transform().GetChild(0)->gameObject()->GetComponents<Component>(comps);
    EXPECT_EQ(comps.size(), 2u);
}

TEST_F(EngineTest, ComponentsWaitingForTheirFirstEnableStartOnceWhenEnabled) {
    GameObject* g = GameObject::Create("Holder");
    std::vector<StartCounter*> waiting;
    for (int i = 0; i < 6; ++i) {
        auto* c = g->AddComponent<StartCounter>();
        c->SetEnabled(false);
        waiting.push_back(c);
    }
    auto* live = g->AddComponent<StartCounter>();
    RunFrames(30);  // the queue turns over every frame while they wait
    EXPECT_EQ(live->starts, 1);
    for (StartCounter* c : waiting) EXPECT_EQ(c->starts, 0);

    // Enabled one by one, a few frames apart, the last one waking another as it starts.
    waiting.back()->spawnOnStart = true;
    for (size_t i = 0; i < waiting.size(); ++i) {
        waiting[i]->SetEnabled(true);
        const long long frame = E().GetClock().FrameCount();
        RunFrames(3);
        EXPECT_EQ(waiting[i]->starts, 1) << i;
        EXPECT_EQ(waiting[i]->startFrame, frame + 1) << i;
        for (size_t j = i + 1; j < waiting.size(); ++j) EXPECT_EQ(waiting[j]->starts, 0) << j;
    }
    const std::vector<StartCounter*> all = g->GetComponents<StartCounter>();
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all.back()->starts, 1);
    EXPECT_EQ(all.back()->startFrame, waiting.back()->startFrame);
    RunFrames(10);
    for (StartCounter* c : all) EXPECT_EQ(c->starts, 1);
}
