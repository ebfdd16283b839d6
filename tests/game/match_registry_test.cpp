// The per-scene records: one instance each, found again by search, fresh with every scene.
#include "support/engine_fixture.h"

#include "engine/core/game_object.h"
#include "game/match/game_state_handler.h"

using namespace engine;
using testing_support::EngineTest;

// Loads a scene that creates the record, adds a second one on another object, then reloads the
// scene. The first instance has to survive the duplicate, and the reload has to replace it with
// one holding initial values. A frame runs after every such change, before the result is read.
TEST_F(EngineTest, GameStateHandlerKeepsOneInstanceAndStartsFresh) {
    E().Scenes().Register("Match", [](SceneBuilder& b) {
        b.Step([] { GameObject::Create("state")->AddComponent<GameStateHandler>(); });
    });
    E().Scenes().LoadScene("Match");
    RunFrames(1);
    GameStateHandler* first = GameStateHandler::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->healthKitsAvailable, 1);
    EXPECT_FALSE(first->isLevelWinCalledFlag);
    // A value other than the initial one, so a record carried over the reload would show.
    first->enemiesKilled = 4;

    GameObject* other = GameObject::Create("other");
    Ref<GameStateHandler> dup(other->AddComponent<GameStateHandler>());
    RunFrames(1);
    EXPECT_FALSE(dup) << "a later copy removes its own component";
    EXPECT_TRUE(Ref<GameObject>(other)) << "but not its object";
    EXPECT_EQ(GameStateHandler::Instance(), first);

    E().Scenes().ReloadActiveScene();
    RunFrames(1);
    ASSERT_NE(GameStateHandler::Instance(), nullptr);
    EXPECT_EQ(GameStateHandler::Instance()->enemiesKilled, 0) << "the next match starts from the initial values";
}
