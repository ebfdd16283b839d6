// The level's spawn: the chosen truck at the spawn point, the kill target, the enemy wake-up after
// five seconds of game time, and the fallback for a stored truck the catalogue does not have.
#include "match_fixture.h"

#include "game/progress/player_prefs_handler.h"

#include "engine/runtime/engine.h"

using namespace engine;
using match_testing::MatchTest;

TEST_F(MatchTest, LevelSpawnsChosenTruckAndWakesGroupsAfterFiveSeconds) {
    PlayerPrefsHandler::SetPlayerSelected(1);
    GameObject* level = W().Instantiate("Career0");
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(reg->player);
    EXPECT_EQ(reg->player->Name(), "Truck1");
    EXPECT_EQ(reg->player->transform().Position(), spawnAt);
    EXPECT_EQ(state->totalEnimiesToKill, 7);
    EXPECT_EQ(TextOf(reg->ui.targetKillText), "7");

    GameObject* group = level->GetComponent<LevelController>()->EnemyInstantiatorToEnable[0].Get();
    RunFor(4.9f);
    EXPECT_FALSE(group->ActiveSelf());
    RunFor(0.2f);
    EXPECT_TRUE(group->ActiveSelf());
}

TEST_F(MatchTest, BadStoredTruckFallsBackToTheFirst) {
    for (int stored : {2, 99, -1}) {
        SCOPED_TRACE(stored);
        PlayerPrefsHandler::SetPlayerSelected(stored);
        GameObject* level = W().Instantiate("Survival");
        ASSERT_TRUE(reg->player);
        EXPECT_EQ(reg->player->Name(), "Truck0");
        EXPECT_EQ(PlayerPrefsHandler::PlayerSelected(), 0) << "the fallback is stored";
        EXPECT_TRUE(m_log.Contains("using truck 0"));
        Destroy(level);
        Destroy(reg->player.Get());
        RunFrames(1);
    }
}
