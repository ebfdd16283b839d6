// Stored progress values: defaults, keys, the boolean convention, persistence across restarts.
#include "support/engine_fixture.h"

#include "engine/store/store.h"
#include "game/progress/player_prefs_handler.h"

#include <functional>

using P = PlayerPrefsHandler;
using testing_support::EngineTest;

namespace {

// Ties a key, written out as text, to its default and its accessors, so that two tests can walk
// the same table. Changing a key or a default in the game shows up here, where it would otherwise
// cut players off from their stored progress.
struct IntProperty {
    const char* key;
    int defaultValue;
    std::function<int()> get;
    std::function<void(int)> set;
};

// A new counter belongs in this table; both the default check and the restart check then cover it.
std::vector<IntProperty> Properties() {
    return {
        {"NosCount", 3, P::NosCount, P::SetNosCount},
        {"bulletCount", 0, P::BulletCount, P::SetBulletCount},
        {"missileCount", 0, P::MissileCount, P::SetMissileCount},
        {"healthCount", 0, P::HealthCount, P::SetHealthCount},
        {"playerSelected", 0, P::PlayerSelected, P::SetPlayerSelected},
        {"FlagModeTime", 120, P::FlagModeTime, P::SetFlagModeTime},
        {"FlagModeOpponents", 2, P::FlagModeOpponents, P::SetFlagModeOpponents},
        {"SelectedLevel", 0, P::SelectedLevel, P::SetSelectedLevel},
        {"UnlockLevel", 1, P::SelectedUnlockedLevelWRTEnv, P::SetSelectedUnlockedLevelWRTEnv},
        {"LevelsCompleted", 0, P::LevelsCompleted, P::SetLevelsCompleted},
        {"SelectedMode", 0, P::SelectedMode, P::SetSelectedMode},
    };
}

}  // namespace

TEST_F(EngineTest, ProgressDefaultsKeysAndWriteThrough) {
    for (const auto& p : Properties()) {
        SCOPED_TRACE(p.key);
        EXPECT_EQ(p.get(), p.defaultValue) << "fresh install";
        // Differs from the default, so a setter that did nothing would fail: NosCount goes from 3
        // to 10. The -99 below stands for a key that was not written.
        p.set(p.defaultValue + 7);
        EXPECT_EQ(engine::Prefs::GetInt(p.key, -99), p.defaultValue + 7) << "stored under its key at once";
        EXPECT_EQ(p.get(), p.defaultValue + 7);
    }
    EXPECT_FALSE(P::IstTutorialCompleted());
    EXPECT_EQ(P::nosCountString, "NosCount");
    EXPECT_EQ(P::PP_unlockedLevel, "UnlockLevel");
}

TEST_F(EngineTest, ProgressSurvivesARestart) {
    // Another offset than above: FlagModeTime, for example, must come back as 131 and not as its
    // default 120.
    for (const auto& p : Properties()) p.set(p.defaultValue + 11);
    P::SetIstTutorialCompleted(true);
    Restart();
    for (const auto& p : Properties()) EXPECT_EQ(p.get(), p.defaultValue + 11) << p.key;
    EXPECT_TRUE(P::IstTutorialCompleted());
}

TEST_F(EngineTest, PerEnvironmentCounterIsItsOwnKey) {
    EXPECT_EQ(P::SelectedUnlockedLevelWRTEnvFunc(0), 1);
    P::SetSelectedUnlockedLevelWRTEnvFunc(0, 5);
    // The number is appended to the name, so environment 12 uses "UnlockLevel12". An unwritten
    // environment starts at 1, like the plain counter.
    P::SetSelectedUnlockedLevelWRTEnvFunc(12, 9);
    EXPECT_EQ(engine::Prefs::GetInt("UnlockLevel0"), 5);
    EXPECT_EQ(engine::Prefs::GetInt("UnlockLevel12"), 9);
    EXPECT_EQ(P::SelectedUnlockedLevelWRTEnv(), 1) << "\"UnlockLevel\" is untouched";
    P::SetSelectedUnlockedLevelWRTEnv(4);
    EXPECT_EQ(P::SelectedUnlockedLevelWRTEnvFunc(0), 5);
}

TEST_F(EngineTest, BooleansAreOneAndZeroAndAnyNonZeroReadsTrue) {
    P::SetIstTutorialCompleted(true);
    EXPECT_EQ(engine::Prefs::GetInt("IsTutorialCompleted"), 1);
    P::SetIstTutorialCompleted(false);
    EXPECT_EQ(engine::Prefs::GetInt("IsTutorialCompleted"), 0);
    EXPECT_FALSE(P::IstTutorialCompleted());
    // Reading tests for non-zero: 5 would fail a comparison with 1, and -1 would fail a test for
    // greater than zero.
    engine::Prefs::SetInt("IsTutorialCompleted", 5);
    EXPECT_TRUE(P::IstTutorialCompleted());
    engine::Prefs::SetInt("IsTutorialCompleted", -1);
    EXPECT_TRUE(P::IstTutorialCompleted());
}
