// The flag race: who takes the flag and what follows (the count, the HUD, the flag's return or
// not near the end), dead opponents' return, the fail, and the ranked results with their coins.
#include "flag_fixture.h"

#include "game/match/modes/flag_racer.h"
#include "game/progress/data_container.h"

#include <gtest/gtest.h>

namespace match_testing {
namespace {

using engine::GameObject;

// Each row reads both counters just before its drive, because the counts add up from one row to
// the next. The crate comes last: it must leave the flag up and both counters alone, so its row
// ends without waiting for a return.
TEST_F(FlagTest, ACarDrivingIntoTheFlagTakesItAndTheFlagReturnsThreeSecondsLater) {
    StartRace(3);
    struct Case {
        const char* who;  // "player", "opponent" or "box"
        bool taken;
    } cases[] = {{"player", true}, {"opponent", true}, {"box", false}};
    GameObject* box = GameObject::Create("Crate");
    box->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    box->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(1.f));
    Park(box, {80.f, 1.f, -80.f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        ASSERT_TRUE(Flag()->ActiveSelf());
        const std::string who = c.who;
        GameObject* car = who == "player" ? reg->player.Get() : who == "opponent" ? Opponent(1) : box;
        const int mine = CounterOf(reg->player.Get())->counter;
        const int theirs = CounterOf(Opponent(1))->counter;
        // The car goes back here after the capture. Left on the old spot, it could take the flag
        // again if the flag came back there.
        const glm::vec3 away = car->transform().Position();
        DriveInto(car, Flag());
        EXPECT_EQ(Flag()->ActiveSelf(), !c.taken);
        EXPECT_EQ(CounterOf(reg->player.Get())->counter, mine + (who == "player" ? 1 : 0));
        EXPECT_EQ(CounterOf(Opponent(1))->counter, theirs + (who == "opponent" ? 1 : 0));
        EXPECT_EQ(TextOf(reg->ui.flagsCountText), std::to_string(CounterOf(reg->player.Get())->counter))
            << "the HUD shows the truck's own count";
        GameObject* effect = reg->player->GetComponent<PickUpsHandler>()->flagPickUpEffect.Get();
        // The truck's row runs first, so its effect must have gone out again by the time the
        // opponent's row checks that it is off.
        EXPECT_EQ(effect->ActiveSelf(), who == "player") << "the truck's flag effect, for its own captures only";
        Park(car, away);
        if (!c.taken) continue;
        // The two waits bracket the three-second return: still away after 2.8 seconds, back after
        // 3.1.
        RunFor(2.8f);
        EXPECT_FALSE(Flag()->ActiveSelf());
        RunFor(0.3f);
        EXPECT_TRUE(Flag()->ActiveSelf()) << "placed again at a spot";
    }
}

TEST_F(FlagTest, TwoCarsReachingTheFlagInOneStepCountOneFlag) {
    StartRace(3);
    int captures = 0;
    Handler()->onFlagCaptured.AddListener([&] { ++captures; });
    GameObject* truck = reg->player.Get();
    GameObject* rival = Opponent(0);
    // Both arrive in the same physics step, from either side of the pole.
    const glm::vec3 at = Flag()->transform().Position();
    // Both cars are set down directly, half a unit either side of the flag, before any time
    // passes. Frames as long as one physics step then let both contacts fall in the same step,
    // which moving one car after the other would not do.
    truck->transform().SetPosition(at + glm::vec3(-0.5f, 0.f, 0.f));
    rival->transform().SetPosition(at + glm::vec3(0.5f, 0.f, 0.f));
    RunFrames(3, engine::Time::FixedDeltaTime());
    EXPECT_FALSE(Flag()->ActiveSelf());
    EXPECT_EQ(captures, 1);
    // A sum of exactly 1 rules out both a double count and a flag that nobody was credited with.
    // Which car wins is left open, so the next checks accept either one and only ask that the
    // counter and takenBy agree.
    EXPECT_EQ(CounterOf(truck)->counter + CounterOf(rival)->counter, 1) << "one flag, one car's";
    const GameObject* taker = Flag()->GetComponent<FlagScript>()->takenBy.Get();
    EXPECT_TRUE(taker == truck || taker == rival);
    EXPECT_EQ(CounterOf(const_cast<GameObject*>(taker))->counter, 1) << "the one that took it";
}

TEST_F(FlagTest, AFlagTakenInTheLastTwoSecondsIsNotPlacedAgain) {
    struct Case {
        int timeLeft;
        bool placedAgain;
    } cases[] = {{2, false}, {1, false}, {6, true}};
    StartRace(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeLeft);
        ASSERT_TRUE(Flag()->ActiveSelf());
        // Writing the countdown directly puts the match near its end without playing the minutes
        // before it.
        gc->timeLeft = c.timeLeft;
        const glm::vec3 away = reg->player->transform().Position();
        DriveInto(reg->player.Get(), Flag());
        Park(reg->player.Get(), away);
        // 3.2 seconds is longer than the three-second return and, from 2 on the countdown, also
        // reaches the results, so one wait serves both checks.
        RunFor(3.2f);
        EXPECT_EQ(Flag()->ActiveSelf(), c.placedAgain);
        if (!c.placedAgain) {
            EXPECT_TRUE(reg->ui.flagsModeEndPanel->ActiveSelf()) << "the time ran out meanwhile";
            return;
        }
        gc->timeLeft = 100;
    }
}

TEST_F(FlagTest, DeadOpponentsComeBackAtTheirStartsFiveSecondsLaterUnlessTimeIsUp) {
    StartRace(4);
    GameObject* a = Opponent(0);
    GameObject* b = Opponent(2);
    // Both cars are moved off their starts first. Otherwise the position checks further down would
    // hold even if a respawn left them where they died.
    Park(a, {10.f, 1.f, 10.f});
    Park(b, {-10.f, 1.f, 10.f});
    HealthOf(a)->ApplyDamage(10000.f, nullptr);
    EXPECT_FALSE(a->ActiveSelf()) << "taken off, not destroyed";
    RunFor(3.f);
    // This car dies three seconds after the first. At the check, 5.1 seconds after the first
    // death, it has been down for only 2.1 seconds, so it can only have come back with the first
    // car's wait.
    HealthOf(b)->ApplyDamage(10000.f, nullptr);
    EXPECT_EQ(state->enemiesKilled, 0) << "no kills in this mode";
    RunFor(2.1f);
    // The first death's wait brings back every car that is down at that moment.
    for (GameObject* car : {a, b}) {
        EXPECT_TRUE(car->ActiveSelf());
        EXPECT_EQ(HealthOf(car)->HP, 500.f) << "full raised health";
    }
    EXPECT_EQ(a->transform().Position(), EnemyStart(0));
    // The start belongs to the car's place in the list, not to the order of the deaths: the second
    // car to die is opponent 2 and returns to start 2.
    EXPECT_EQ(b->transform().Position(), EnemyStart(2));

    // Killed with four seconds left, it stays away.
    gc->timeLeft = 4;
    HealthOf(a)->ApplyDamage(10000.f, nullptr);
    // 5.5 seconds passes both the five-second wait and the four seconds left on the countdown.
    RunFor(5.5f);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_TRUE(reg->ui.flagsModeEndPanel->ActiveSelf());
}

TEST_F(FlagTest, TheTrucksDeathTakesTheFlagAndOpponentsAwayAndNoResultsFollow) {
    StartRace(3, 120);
    // The respawn must be pending before the truck dies. The long run below then shows that the
    // fail also holds for a wait that had already begun.
    HealthOf(Opponent(0))->ApplyDamage(10000.f, nullptr);  // a respawn is on its way
    DamageManager* truck = HealthOf(reg->player.Get());
    truck->HP = -1.f;
    truck->Dead();
    EXPECT_TRUE(state->isLevelFailedCalledFlag);
    EXPECT_FALSE(Flag()->ActiveSelf());
    for (const auto& car : Handler()->enemyVehicles) EXPECT_FALSE(car->ActiveSelf());
    // Longer than the whole 120-second match and its extra second, so results that were still due
    // would have appeared by now.
    RunFor(130.f);
    for (const auto& car : Handler()->enemyVehicles) EXPECT_FALSE(car->ActiveSelf()) << "no respawn after the fail";
    EXPECT_FALSE(Flag()->ActiveSelf());
    EXPECT_FALSE(reg->ui.flagsModeEndPanel->ActiveSelf()) << "the game-over panel is the end";
}

// One final standing. The flags in opponents follow the list of opponents, entry i being the car
// renamed "O" plus i + 1. The order holds one name more than that, for the truck, and rank is the
// place of "You" in it, counted from 1.
struct RankCase {
    const char* name;
    int player;
    std::vector<int> opponents;
    std::vector<std::string> order;  // names, first to last
    int rank;
};

TEST_F(FlagTest, ResultsRankByFlagsWithTiesInListOrderAndPayFiveHundredAFlag) {
    const RankCase cases[] = {
        {"player ahead", 3, {3, 1}, {"You", "O1", "O2"}, 1},
        {"all at zero", 0, {0, 0, 0}, {"You", "O1", "O2", "O3"}, 1},
        {"two ahead, tied", 1, {2, 0, 2}, {"O1", "O3", "You", "O2"}, 3},
        {"opponents tied behind", 4, {1, 1, 1, 1, 1}, {"You", "O1", "O2", "O3", "O4", "O5"}, 1},
        {"last", 0, {1}, {"O1", "You"}, 2},
    };
    // In the row "two ahead, tied" the truck has 1 flag and the opponents 2, 0 and 2. O1 and O3
    // lead in list order, the truck is third and O2 last. In "all at zero" the truck comes first,
    // since it stands ahead of the opponents on a tie.
    for (const RankCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartRace(static_cast<int>(c.opponents.size()) + 1);
        CounterOf(reg->player.Get())->counter = c.player;
        for (size_t i = 0; i < c.opponents.size(); ++i) {
            CounterOf(Opponent(i))->m_name = "O" + std::to_string(i + 1);
            CounterOf(Opponent(i))->counter = c.opponents[i];
        }
        // Coins carry over from row to row, so the reward is measured as a difference: 3 flags add
        // 1500, none adds 0.
        const int before = Data_Container::Instance()->Coins();
        EXPECT_EQ(gc->PlayerFlagRank(), c.rank) << "the standing before the end agrees";
        gc->AnnounceResults();
        ASSERT_EQ(gc->listOfCars.size(), c.order.size());
        for (size_t r = 0; r < reg->ui.flagModeUI.size(); ++r) {
            const FlagModeUI& row = reg->ui.flagModeUI[r];
            // The panel has a fixed set of rows. Those past the number of cars must be hidden, and
            // their texts are not looked at.
            ASSERT_EQ(row.playerInfoParent->ActiveSelf(), r < c.order.size()) << "row " << r;
            if (r >= c.order.size()) continue;
            EXPECT_EQ(TextOf(row.nameText), c.order[r]) << "row " << r;
            EXPECT_EQ(TextOf(row.flagsCountText), std::to_string(gc->listOfCars[r]->counter));
            EXPECT_EQ(row.youMarker->ActiveSelf(), static_cast<int>(r) + 1 == c.rank) << "the truck's row is marked";
        }
        EXPECT_EQ(gc->PlayerFlagRank(), c.rank);
        EXPECT_EQ(Data_Container::Instance()->Coins() - before, 500 * c.player);
        EXPECT_EQ(TextOf(reg->ui.flagsRewardText), "+" + std::to_string(500 * c.player));
        EXPECT_TRUE(reg->ui.flagsModeEndPanel->ActiveSelf());
        EXPECT_FALSE(reg->ui.gamePlayHud->ActiveSelf());
        EXPECT_FALSE(Flag()->ActiveSelf());
        for (const auto& car : Handler()->enemyVehicles) EXPECT_FALSE(car->ActiveSelf());
        gc->AnnounceResults();
        EXPECT_EQ(Data_Container::Instance()->Coins() - before, 500 * c.player) << "announced once";

        EndMatch();
    }
}

}  // namespace
}  // namespace match_testing

namespace match_testing {
namespace {

TEST_F(FlagTest, OpponentsRaceTheFlagWhileItIsUpAndRamTheNearestRivalWhileItIsAway) {
    StartRace(4);
    RunFrames(1);
    GameObject* racer = Opponent(0);
    auto* driver = racer->GetComponent<pkg::vehicle::AIDriver>();
    EXPECT_EQ(driver->chaseTarget.Get(), Flag());
    EXPECT_FALSE(driver->tuning.steerRoundVehicles) << "whoever is in the way gets rammed";
    // The truck close by, the other opponents far off.
    Park(reg->player.Get(), racer->transform().Position() + glm::vec3(8.f, 0.f, 0.f));
    Park(Opponent(1), {70.f, 1.f, -70.f});
    Park(Opponent(2), {-70.f, 1.f, -70.f});
    // The flag is switched off by hand instead of being captured, so the test decides on which
    // frame it comes back.
    Flag()->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(driver->chaseTarget.Get(), reg->player.Get());
    Flag()->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(driver->chaseTarget.Get(), Flag()) << "back to the flag the moment it is up";
    // Nobody within reach: it keeps its target and waits for the flag.
    Park(reg->player.Get(), {0.f, 1.f, -90.f});
    Flag()->SetActive(false);
    RunFrames(1);
    // The driver's target was the flag on the frame before, and with no rival near it stays so
    // although the flag is inactive.
    EXPECT_EQ(driver->chaseTarget.Get(), Flag());
}

}  // namespace
}  // namespace match_testing
