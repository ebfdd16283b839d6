// One-instance components: what each registration policy makes of a second instance, a lost
// registration, an instance on its way out and a scene load.
#include "support/engine_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/singleton.h"

#include <sstream>
#include <string>

using namespace engine;
using testing_support::EngineTest;

namespace {

struct FirstService : Singleton<FirstService> {
    FirstService() { dontDestroyOnLoad = true; }
};
struct FirstInScene : Singleton<FirstInScene> {};
struct NewestService : Singleton<NewestService, Registration::NewestWins> {
    NewestService() { dontDestroyOnLoad = true; }
};
struct NewestInScene : Singleton<NewestInScene, Registration::NewestWins> {};
struct SceneRecord : SceneRegistry<SceneRecord> {};

struct Seen {
    bool secondHolds = false;           // a second instance, made while the first lives, is the instance
    bool firstObjectLives = false;      // a frame later
    bool secondObjectLives = false;
    bool secondComponentLives = false;
    bool loserTakesOverWhenReactivated = false;
    bool lostRegistrationFoundBySearch = false;
    bool successorWhileDying = false;   // one made in the frame its predecessor is destroyed registers
    bool survivesSceneLoad = false;     // in the persistent scene, still the instance

    std::string Describe() const {
        std::ostringstream s;
        s << "secondHolds " << secondHolds << ", firstObjectLives " << firstObjectLives << ", secondObjectLives "
          << secondObjectLives << ", secondComponentLives " << secondComponentLives
          << ", loserTakesOverWhenReactivated " << loserTakesOverWhenReactivated
          << ", lostRegistrationFoundBySearch " << lostRegistrationFoundBySearch << ", successorWhileDying "
          << successorWhileDying << ", survivesSceneLoad " << survivesSceneLoad;
        return s.str();
    }
};

class SingletonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().Scenes().Register("Next", [](SceneBuilder& b) { b.Step([] { GameObject::Create("next-root"); }); });
    }

public:
    // Public: the case table takes its address, which clang allows a derived test only for public members.
    template <class T>
    Seen Observe() {
        Seen seen;
        // Under a parent: a survivor has to detach before it can move to the persistent scene.
        Ref<GameObject> a(GameObject::Create("A", GameObject::Create("Parent")));
        Ref<T> first(a->AddComponent<T>());
        EXPECT_EQ(T::Instance(), first.Get());
        Ref<GameObject> b(GameObject::Create("B"));
        Ref<T> second(b->AddComponent<T>());
        seen.secondHolds = T::Instance() == second.Get();
        RunFrames(1);
        seen.firstObjectLives = bool(a);
        seen.secondObjectLives = bool(b);
        seen.secondComponentLives = bool(second);

        Ref<T> loser = seen.secondHolds ? first : second;
        if (loser) {
            loser->gameObject()->SetActive(false);
            loser->gameObject()->SetActive(true);
            seen.loserTakesOverWhenReactivated = T::Instance() == loser.Get();
        }

        T* holder = T::Instance();
        EXPECT_NE(holder, nullptr);
        T::instance.Reset();  // as when the registration is dropped while its holder lives on
        seen.lostRegistrationFoundBySearch = T::Instance() == holder;
        T::instance = holder;

        Destroy(holder->gameObject());
        Ref<T> successor(GameObject::Create("C")->AddComponent<T>());
        seen.successorWhileDying = T::Instance() == successor.Get();
        RunFrames(1);

        T* kept = T::Instance();
        if (!kept) kept = GameObject::Create("D")->AddComponent<T>();
        Ref<T> keptRef(kept);
        E().Scenes().LoadScene("Next");
        RunFrames(1);
        T* now = T::Instance();
        seen.survivesSceneLoad = now && now == keptRef.Get() && now->gameObject()->GetScene() == E().Scenes().PersistentScene();
        return seen;
    }
};

}  // namespace

TEST_F(SingletonTest, EachPolicyKeepsItsOwnRule) {
    struct Case {
        const char* name;
        Seen (SingletonTest::*observe)();
        Seen expected;
    };
    const Case cases[] = {
        // The copy goes, the first stays; a lost registration is found again; a dying first still holds.
        {"first wins, surviving loads", &SingletonTest::Observe<FirstService>,
         {false, true, false, false, false, true, false, true}},
        {"first wins, in its scene", &SingletonTest::Observe<FirstInScene>,
         {false, true, false, false, false, true, false, false}},
        // The newer takes over and a carried-over older one is destroyed; never searched for.
        {"newest wins, surviving loads", &SingletonTest::Observe<NewestService>,
         {true, false, true, true, false, false, true, true}},
        // In a scene the older one stays, unregistered, and takes over again when it is re-activated.
        {"newest wins, in its scene", &SingletonTest::Observe<NewestInScene>,
         {true, true, true, true, true, false, true, false}},
        // The copy drops only its component; an instance on its way out makes way at once.
        {"per scene", &SingletonTest::Observe<SceneRecord>, {false, true, true, false, false, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((this->*c.observe)().Describe(), c.expected.Describe());
    }
}

TEST_F(SingletonTest, NoEngineNoInstance) {
    m_engine.reset();
    EXPECT_EQ(FirstInScene::Instance(), nullptr);
    EXPECT_EQ(SceneRecord::Instance(), nullptr);
    EXPECT_EQ(NewestInScene::Instance(), nullptr);
}

TEST_F(SingletonTest, TheRegistryNameIsTheSameRegistration) {
    auto* r = GameObject::Create("R")->AddComponent<SceneRecord>();
    EXPECT_EQ(SceneRecord::_instance.Get(), r);
    EXPECT_EQ(&SceneRecord::_instance, &SceneRecord::instance);
}
