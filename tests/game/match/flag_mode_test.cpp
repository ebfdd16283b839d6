// The flag mode: the countdown and the match length the options set, the opponents and the
// vehicles' raised health, captures and where the flag goes next, respawns, and the results.
#include <climits>
#include "flag_fixture.h"

#include "game/menus/flag_mode_selection.h"

#include "engine/runtime/engine.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace match_testing {
namespace {

using engine::GameObject;


TEST_F(FlagTest, TheCountdownShowsTheTimeAndEndsOneSecondAfterTheMatchLength) {
    struct Case {
        int seconds;
        const char* first;      // shown for the first two seconds
        const char* afterThree;  // shown once three seconds have passed
    } cases[] = {{120, "2 : 00", "1 : 58"}, {150, "2 : 30", "2 : 28"}, {65, "1 : 05", "1 : 03"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        PlayerPrefsHandler::SetFlagModeTime(c.seconds);
        StartMatch(LevelController::FlagsMode);
        EXPECT_EQ(TextOf(reg->ui.timerText), c.first) << "shown at once";
        RunFor(1.9f);
        EXPECT_EQ(TextOf(reg->ui.timerText), c.first) << "and still after a second";
        RunFor(1.2f);
        EXPECT_EQ(TextOf(reg->ui.timerText), c.afterThree);
        RunFor(GameController::kIntroLength - 3.1f + 0.05f);
        ASSERT_EQ(engine::Time::TimeScale(), 0.f) << "the info panel stops time";
        const std::string stopped = TextOf(reg->ui.timerText);
        RunFrames(120);
        EXPECT_EQ(TextOf(reg->ui.timerText), stopped) << "the countdown stands still behind the info panel";
        gc->StartFlagMode();
        EXPECT_EQ(engine::Time::TimeScale(), 1.f);
        EXPECT_FALSE(reg->ui.infoPanel->ActiveSelf());
        EXPECT_TRUE(reg->ui.gamePlayHud->ActiveSelf());
        // Results come at the match length plus one second of game time after the scene started.
        RunFor(static_cast<float>(c.seconds) + 1.f - GameController::kIntroLength - 0.1f);
        EXPECT_FALSE(reg->ui.flagsModeEndPanel->ActiveSelf());
        EXPECT_EQ(TextOf(reg->ui.timerText), "0 : 01");
        RunFor(0.2f);
        EXPECT_TRUE(reg->ui.flagsModeEndPanel->ActiveSelf());
        EXPECT_EQ(TextOf(reg->ui.timerText), "0 : 00");
        EXPECT_EQ(gc->timeLeft, 0);
        EndMatch();
    }
}

TEST_F(FlagTest, TheOptionsScreenSetsTheMatchLengthAndTheOpponents) {
    GameObject* screen = GameObject::Create("FlagOptions");
    auto* options = screen->AddComponent<FlagModeSelection>();
    RunFrames(1);
    options->IncreaseTimer();  // 2:30
    options->IncreaseTimer();  // 3:00
    options->IncreaseOpponents();
    options->IncreaseOpponents();  // 4 cars
    options->Select();
    StartMatch(LevelController::FlagsMode);
    EXPECT_EQ(gc->timeLeft, 180);
    EXPECT_EQ(TextOf(reg->ui.timerText), "3 : 00");
    RunFor(GameController::kIntroLength + 0.05f);
    gc->StartFlagMode();
    RunFor(2.1f);
    EXPECT_EQ(Handler()->enemyVehicles.size(), 3u) << "four cars: the truck and three opponents";
    EXPECT_EQ(TextOf(reg->ui.flagsInfoText), "3 : 00   ·   3 RIVALS") << "the info panel says what was chosen";
    RunFor(181.f - GameController::kIntroLength - 2.1f - 0.2f);
    EXPECT_FALSE(reg->ui.flagsModeEndPanel->ActiveSelf());
    RunFor(0.3f);
    EXPECT_TRUE(reg->ui.flagsModeEndPanel->ActiveSelf());
}

TEST_F(FlagTest, OpponentsAndTheFlagComeEightSecondsInWithFiveTimesTheirHealth) {
    for (int opponents : {2, 4, 6}) {
        SCOPED_TRACE(opponents);
        StartFlagMatch(opponents);
        ASSERT_TRUE(Handler());
        ASSERT_TRUE(Flag());
        EXPECT_FALSE(Flag()->ActiveSelf()) << "the flag waits for the start";
        RunFor(1.8f);
        EXPECT_TRUE(Handler()->enemyVehicles.empty()) << "nothing before eight seconds";
        EXPECT_EQ(HealthOf(reg->player.Get())->maxHP, 100);
        RunFor(0.3f);
        ASSERT_EQ(Handler()->enemyVehicles.size(), static_cast<size_t>(opponents - 1));
        for (size_t i = 0; i < Handler()->enemyVehicles.size(); ++i) {
            GameObject* car = Opponent(i);
            EXPECT_EQ(car->transform().Position(), EnemyStart(static_cast<int>(i))) << "opponent " << i;
            auto* driver = car->GetComponent<pkg::vehicle::AIDriver>();
            EXPECT_EQ(driver->targetTag, "Flag");
            EXPECT_EQ(driver->chaseTarget.Get(), Flag());
            EXPECT_FALSE(driver->retargetToNearest) << "the flag stays its target";
            EXPECT_EQ(HealthOf(car)->HP, 5.f * kCarHP);
            EXPECT_EQ(HealthOf(car)->maxHP, 500);
        }
        EXPECT_EQ(HealthOf(reg->player.Get())->maxHP, 500) << "the truck too";
        // Two kinds among up to five cars: a repeated kind gets a number, so the results tell them apart.
        std::set<std::string> names;
        for (const auto& car : Handler()->enemyVehicles) {
            const std::string& name = CounterOf(car.Get())->m_name;
            EXPECT_TRUE(name.rfind("RacerA", 0) == 0 || name.rfind("RacerB", 0) == 0) << name;
            names.insert(name);
        }
        EXPECT_EQ(names.size(), Handler()->enemyVehicles.size());
        ASSERT_TRUE(Flag()->ActiveSelf());
        bool onASpot = false;
        for (const glm::vec3& spot : flagSpots) onASpot = onASpot || Flag()->transform().Position() == spot;
        EXPECT_TRUE(onASpot);
        EndMatch();
    }
}

TEST_F(FlagTest, TheRaisedHealthIsTruncatedAndKeepsTheWearThresholds) {
    // The raise takes the health the car has at that moment: a truck hit during the first seconds
    // keeps its share, and its new maximum is the truncated result.
    struct Case {
        float start, now;
        float hp;
        int maxHP;
    } cases[] = {{100.f, 100.f, 500.f, 500}, {100.f, 87.3f, 436.5f, 436}, {180.f, 0.9f, 4.5f, 4}, {15.f, 15.f, 75.f, 75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        GameObject* car = GameObject::Create("Car");
        car->SetActive(false);
        auto* dm = car->AddComponent<DamageManager>();
        dm->HP = c.start;
        dm->smoke = GameObject::Create("Smoke", car);
        dm->tyre = GameObject::Create("Tyre", car);
        car->SetActive(true);
        dm->HP = c.now;
        const float smoke = dm->smokeDamage, tyres = dm->tyresDamages;
        FlagModeHandler::RaiseHealth(car);
        EXPECT_FLOAT_EQ(dm->HP, c.hp);
        EXPECT_EQ(dm->maxHP, c.maxHP);
        EXPECT_EQ(dm->smokeDamage, smoke);
        EXPECT_EQ(dm->tyresDamages, tyres);
        // Brought back after a death, it has its raised health in full.
        dm->HP = -3.f;
        car->SetActive(false);
        car->SetActive(true);
        EXPECT_EQ(dm->HP, static_cast<float>(c.maxHP));
    }
}

TEST_F(FlagTest, ADamagedSaveOfTheOptionsPlaysTheDefaultMatch) {
    const struct {
        int seconds, cars;
        int wantSeconds;
        size_t wantOpponents;
    } cases[] = {
        {INT_MIN, INT_MIN, 120, 1},  // the countdown would wrap below the smallest int
        {0, 0, 120, 1},
        {-30, -5, 120, 1},
        {INT_MAX, INT_MAX, 120, 1},
        {150, 3, 150, 2},  // what the options screen writes stays as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s, " + std::to_string(c.cars) + " cars");
        StartRace(c.cars, c.seconds);
        // A few seconds into the countdown (the intro and the handler's start-up).
        EXPECT_LE(gc->timeLeft, c.wantSeconds);
        EXPECT_GT(gc->timeLeft, c.wantSeconds - 10);
        EXPECT_EQ(Handler()->enemyVehicles.size(), c.wantOpponents);
        EndMatch();
    }
}

}  // namespace
}  // namespace match_testing
