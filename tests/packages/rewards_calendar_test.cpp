// The daily calendar and the timed rewards on a clock the test moves: day boundaries, a clock set
// back and forward, a missed day, the cycle's wrap, and a restart between a claim and its payout.
#include "support/engine_fixture.h"

#include "engine/core/game_object.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "packages/rewards/daily_rewards.h"
#include "packages/rewards/timed_rewards.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using namespace pkg::rewards;

namespace {

// Unix seconds of a local date and time.
long long LocalTime(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&t));
}

TEST(RewardsCalendar, WhereARecordStandsAgainstToday) {
    auto rec = [](long long last, int streak) {
        DailyRecord r;
        r.lastDay = last;
        r.streak = streak;
        r.total = streak;
        return r;
    };
    const struct {
        const char* what;
        DailyRecord r;
        long long today;
        DayStatus status;
        int next;
    } cases[] = {
        {"never claimed", DailyRecord{}, 100, DayStatus::Claimable, 1},
        {"claimed today", rec(100, 2), 100, DayStatus::ClaimedToday, 3},
        {"the next day continues", rec(100, 2), 101, DayStatus::Claimable, 3},
        {"a missed day starts again", rec(100, 4), 102, DayStatus::Claimable, 1},
        {"clock set back a day", rec(100, 3), 99, DayStatus::ClockBehind, 4},
        {"clock set back a year", rec(100, 3), -265, DayStatus::ClockBehind, 4},
        {"after the last day the cycle wraps", rec(100, 6), 101, DayStatus::Claimable, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DayState s = Evaluate(c.r, c.today, 6);
        EXPECT_EQ(s.status, c.status);
        EXPECT_EQ(s.nextDay, c.next);
    }
}

TEST(RewardsCalendar, StoredRecordsRoundTripAndBadOnesReadAsFresh) {
    DailyRecord r;
    r.lastDay = 20000;
    r.streak = 3;
    r.total = 17;
    r.pending = 3;
    const DailyRecord back = DailyRecord::Decode(r.Encode());
    EXPECT_EQ(back.lastDay, 20000);
    EXPECT_EQ(back.streak, 3);
    EXPECT_EQ(back.total, 17);
    EXPECT_EQ(back.pending, 3);
    for (const char* bad : {"", "garbage", "2 1 1 1 0", "1 5 -3 1 0", "1 5 2", "1 -7 1 1 0"}) {
        SCOPED_TRACE(bad);
        const DailyRecord f = DailyRecord::Decode(bad);
        EXPECT_EQ(f.lastDay, -1);
        EXPECT_EQ(f.total, 0);
        EXPECT_EQ(f.pending, 0);
    }
}

TEST(RewardsCalendar, CalendarDaysTurnAtLocalMidnight) {
    const long long before = LocalTime(2026, 3, 14, 23, 59);
    const long long after = LocalTime(2026, 3, 15, 0, 1);
    EXPECT_EQ(CalendarDay(after), CalendarDay(before) + 1);
    EXPECT_EQ(CalendarDay(LocalTime(2026, 3, 15, 23, 30)), CalendarDay(after));
    EXPECT_EQ(CalendarDay(LocalTime(2027, 1, 1, 12, 0)) - CalendarDay(LocalTime(2026, 12, 31, 12, 0)), 1);
}

// A zone with daylight saving (POSIX rules, no zone files needed): 2026-03-08 has 23 hours and
// 2026-11-01 has 25. Days still turn at local midnight, so a clock moved by 86400 s can stay on
// the same date or skip one, and the calendar counts dates, not 24-hour spans.
TEST(RewardsCalendar, DaylightSavingDaysStillTurnAtLocalMidnight) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
    const struct {
        const char* what;
        int month, day;
        long long hours;  // length of that date
    } cases[] = {{"spring forward", 3, 8, 23}, {"fall back", 11, 1, 25}, {"an ordinary day", 6, 10, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const long long start = LocalTime(2026, c.month, c.day, 0, 0);
        const long long next = LocalTime(2026, c.month, c.day + 1, 0, 0);
        EXPECT_EQ(next - start, c.hours * 3600);
        EXPECT_EQ(CalendarDay(next - 1), CalendarDay(start));
        EXPECT_EQ(CalendarDay(next), CalendarDay(start) + 1);
        // A claim late that date and one early the next continue the streak.
        DailyRecord r;
        r.lastDay = CalendarDay(next - 60);
        r.streak = 1;
        r.total = 1;
        const DayState s = Evaluate(r, CalendarDay(next + 60), 6);
        EXPECT_EQ(s.status, DayStatus::Claimable);
        EXPECT_EQ(s.nextDay, 2);
    }
    // 86400 s after 00:30 on the 25-hour date is still that date: nothing new to claim.
    const long long halfPast = LocalTime(2026, 11, 1, 0, 30);
    EXPECT_EQ(CalendarDay(halfPast + 86400), CalendarDay(halfPast));
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

class DailyRewardsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Make();
    }
    void Make() {
        cal = GameObject::Create("Calendar")->AddComponent<DailyRewards>();
        for (int k = 1; k <= 6; ++k) cal->days.push_back({k * 100, "COINS", "coins"});
        cal->clock = [this] { return now; };
        cal->onClaimPrize.AddListener([this](int day, int amount) { paid.emplace_back(day, amount); });
        RunFrames(1);
    }
    // Claims at `t` and lets the payout run; what was paid by that claim.
    std::vector<std::pair<int, int>> ClaimAt(long long t) {
        now = t;
        paid.clear();
        cal->Claim();
        RunFrames(1);
        return paid;
    }
    using Paid = std::vector<std::pair<int, int>>;

    DailyRewards* cal = nullptr;
    long long now = LocalTime(2026, 5, 4, 10, 0);
    Paid paid;
};

TEST_F(DailyRewardsTest, ADayIsANewCalendarDayAndEachPaysOnce) {
    const long long d1 = LocalTime(2026, 5, 4, 23, 58);
    EXPECT_EQ(ClaimAt(d1), (Paid{{1, 100}}));
    EXPECT_EQ(ClaimAt(d1 + 60), Paid{}) << "same day, a minute later";
    // Two minutes later it is the next calendar day, though far less than 24 hours have passed.
    EXPECT_EQ(ClaimAt(d1 + 180), (Paid{{2, 200}}));
    EXPECT_EQ(ClaimAt(LocalTime(2026, 5, 6, 9, 0)), (Paid{{3, 300}}));
    EXPECT_EQ(cal->TotalClaimed(), 3);
    // A missed day starts the cycle again; the days claimed in all go on counting.
    EXPECT_EQ(ClaimAt(LocalTime(2026, 5, 8, 9, 0)), (Paid{{1, 100}}));
    EXPECT_EQ(cal->TotalClaimed(), 4);
}

TEST_F(DailyRewardsTest, AClockSetBackNeitherPaysTwiceNorLosesTheStreak) {
    EXPECT_EQ(ClaimAt(LocalTime(2026, 5, 4, 10, 0)), (Paid{{1, 100}}));
    EXPECT_EQ(ClaimAt(LocalTime(2026, 5, 5, 10, 0)), (Paid{{2, 200}}));
    // Back to the first day and further: nothing, and the streak is kept.
    EXPECT_EQ(ClaimAt(LocalTime(2026, 5, 4, 10, 0)), Paid{});
    EXPECT_EQ(ClaimAt(LocalTime(2026, 4, 1, 10, 0)), Paid{});
    EXPECT_EQ(cal->Today().status, DayStatus::ClockBehind);
    EXPECT_FALSE(cal->CanClaim());
    // Forward to the day after the last claim: the streak goes on.
    EXPECT_EQ(ClaimAt(LocalTime(2026, 5, 6, 10, 0)), (Paid{{3, 300}}));
    // Forward by several days at once: the cycle starts again, once.
    EXPECT_EQ(ClaimAt(LocalTime(2026, 6, 1, 10, 0)), (Paid{{1, 100}}));
    EXPECT_EQ(ClaimAt(LocalTime(2026, 6, 1, 11, 0)), Paid{});
}

TEST_F(DailyRewardsTest, TheCycleWrapsAfterItsLastDay) {
    Paid all;
    for (int d = 0; d < 8; ++d) {
        const Paid p = ClaimAt(LocalTime(2026, 5, 4 + d, 12, 0));
        all.insert(all.end(), p.begin(), p.end());
    }
    EXPECT_EQ(all, (Paid{{1, 100}, {2, 200}, {3, 300}, {4, 400}, {5, 500}, {6, 600}, {1, 100}, {2, 200}}));
}

TEST_F(DailyRewardsTest, ARestartBetweenClaimAndPayoutPaysOnceAtTheNextStart) {
    now = LocalTime(2026, 5, 4, 10, 0);
    ASSERT_TRUE(cal->Claim());
    EXPECT_TRUE(paid.empty()) << "the payout waits for the next update";
    EXPECT_EQ(cal->Record().pending, 1);
    Restart();  // the app dies before that update
    paid.clear();
    Make();
    EXPECT_EQ(paid, (Paid{{1, 100}}));
    EXPECT_FALSE(cal->CanClaim()) << "the claim was recorded before the restart";
    Restart();
    paid.clear();
    Make();
    RunFrames(3);
    EXPECT_TRUE(paid.empty()) << "paid once only";
    EXPECT_EQ(cal->Record().pending, 0);
}

TEST_F(DailyRewardsTest, TheViewsFollowTheCalendar) {
    std::vector<GameObject*> claimed, today;
    for (int k = 0; k < 6; ++k) {
        DailyRewards::DayView v;
        claimed.push_back(GameObject::Create("Claimed" + std::to_string(k)));
        today.push_back(GameObject::Create("Today" + std::to_string(k)));
        v.claimedMark = claimed.back();
        v.todayMark = today.back();
        cal->dayViews.push_back(v);
    }
    GameObject* panel = GameObject::Create("RewardPanel");
    panel->SetActive(false);
    cal->rewardPanel = panel;
    ClaimAt(LocalTime(2026, 5, 4, 10, 0));
    ClaimAt(LocalTime(2026, 5, 5, 10, 0));
    cal->Refresh();
    EXPECT_TRUE(panel->ActiveSelf()) << "the reward panel shows after a payout";
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(claimed[k]->ActiveSelf(), k < 2) << k;
        EXPECT_FALSE(today[k]->ActiveSelf()) << k << ": nothing to claim today";
    }
    now = LocalTime(2026, 5, 6, 10, 0);
    cal->Refresh();
    EXPECT_TRUE(today[2]->ActiveSelf());
}

class TimedRewardsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Make();
        RunFrames(1);
    }
    void Make() {
        timed = GameObject::Create("Timed")->AddComponent<TimedRewards>();
        timed->rewards = {{"Drop", "bullets", 50, "BULLETS", 3600}, {"Chest", "coins", 3000, "COINS", 86400}};
        timed->clock = [this] { return now; };
        timed->onClaim.AddListener([this](int i) {
            claims.push_back(i);
            // Raised before the claim is recorded.
            storedAtEvent.push_back(Prefs::GetString(TimedRewards::NextKey(i), "none"));
        });
        timed->grant = [this](int i, const TimedRewardDef& r) { paid.emplace_back(i, r.prize + " " + std::to_string(r.amount)); };
        panel = GameObject::Create("DropPanel");
        panel->SetActive(false);
        timed->rewardPanel = panel;
        text = GameObject::Create("DropText")->AddComponent<Text>();
        timed->rewardText = text;
    }
    using Paid = std::vector<std::pair<int, std::string>>;
    TimedRewards* timed = nullptr;
    GameObject* panel = nullptr;
    Text* text = nullptr;
    long long now = 1'800'000'000;
    std::vector<int> claims;
    std::vector<std::string> storedAtEvent;
    Paid paid;
};

TEST_F(TimedRewardsTest, ClaimsRestartTheTimerAndASetBackClockNeverWaitsLonger) {
    EXPECT_TRUE(timed->Claim(0));
    EXPECT_EQ(storedAtEvent, std::vector<std::string>{"none"});
    EXPECT_FALSE(timed->Claim(0)) << "waiting";
    EXPECT_EQ(timed->SecondsLeft(0), 3600);
    EXPECT_EQ(timed->SecondsLeft(1), 0) << "each reward has its own timer";
    now += 3599;
    EXPECT_FALSE(timed->Claim(0));
    now += 1;
    EXPECT_TRUE(timed->Claim(0));
    // The clock set back a week: the wait is still at most the interval.
    now -= 7 * 86400;
    EXPECT_EQ(timed->SecondsLeft(0), 3600);
    EXPECT_FALSE(timed->Claim(0));
    EXPECT_FALSE(timed->Claim(2)) << "no such reward";
    EXPECT_FALSE(timed->Claim(-1));
    EXPECT_EQ(claims, (std::vector<int>{0, 0}));
}

TEST_F(TimedRewardsTest, AClaimPaysItsPrizeOnceAndShowsWhatItPaid) {
    ASSERT_TRUE(timed->Claim(1));
    EXPECT_TRUE(paid.empty()) << "the payout follows on the next update";
    EXPECT_TRUE(timed->Pending(1));
    RunFrames(3);
    EXPECT_EQ(paid, (Paid{{1, "coins 3000"}}));
    EXPECT_FALSE(timed->Pending(1));
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(text->text(), "Chest\n+3,000 COINS");
    timed->CloseRewardPanel();
    EXPECT_FALSE(panel->ActiveSelf());
    // The timer started again at the claim: nothing more until the interval is over.
    EXPECT_EQ(timed->SecondsLeft(1), 86400);
    EXPECT_FALSE(timed->Claim(1));
    now += 86400;
    ASSERT_TRUE(timed->Claim(1));
    RunFrames(1);
    EXPECT_EQ(paid, (Paid{{1, "coins 3000"}, {1, "coins 3000"}}));
    EXPECT_EQ(claims, (std::vector<int>{1, 1}));
}

TEST_F(TimedRewardsTest, ARestartBetweenClaimAndPayoutPaysOnceAtTheNextStart) {
    ASSERT_TRUE(timed->Claim(0));
    EXPECT_EQ(Prefs::GetString(TimedRewards::NextKey(0)), std::to_string(now + 3600) + " 1") << "recorded in one write";
    Restart();  // the app dies before the payout
    Make();
    RunFrames(1);
    EXPECT_EQ(paid, (Paid{{0, "bullets 50"}}));
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(timed->SecondsLeft(0), 3600) << "the restart kept the claim's timer";
    EXPECT_FALSE(timed->Claim(0));
    Restart();
    Make();
    RunFrames(3);
    EXPECT_EQ(paid.size(), 1u) << "paid once only";
    EXPECT_EQ(claims, std::vector<int>{0}) << "the service heard the claim once";
}

TEST_F(TimedRewardsTest, AClaimWithNoGrantHookWaitsUnpaidAndBlocksTheNext) {
    timed->grant = nullptr;
    ASSERT_TRUE(timed->Claim(0));
    RunFrames(2);
    EXPECT_TRUE(timed->Pending(0)) << "not lost";
    now += 3600;
    EXPECT_FALSE(timed->Claim(0)) << "a second claim would lose the first payout";
    timed->grant = [this](int i, const TimedRewardDef& r) { paid.emplace_back(i, r.prize); };
    EXPECT_TRUE(timed->Claim(0)) << "the owed one is paid, then the new claim recorded";
    RunFrames(1);
    EXPECT_EQ(paid, (Paid{{0, "bullets"}, {0, "bullets"}}));
    // A stored time from before claims were recorded with their payout reads as paid.
    Prefs::SetString(TimedRewards::NextKey(1), std::to_string(now + 60));
    EXPECT_FALSE(timed->Pending(1));
    EXPECT_EQ(timed->SecondsLeft(1), 60);
}

}  // namespace
