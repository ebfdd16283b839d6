// Two days of daily rewards through the real binary: claim on the first start, restart with the
// clock a day (86400 s) on and claim again; the store holds both days, and a third start that same
// day pays nothing more.
#include "support/automation_client.h"
#include "support/engine_fixture.h"

#include "engine/store/store.h"
#include "packages/rewards/calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using nlohmann::json;
using testing_support::AutomationClient;

namespace {

// One start of the game: to the daily reward screen, tap claim; returns the balance after.
json ClaimOnce(const std::filesystem::path& dir, const std::string& args, bool expectClaimable) {
    AutomationClient c(dir, args);
    auto ok = [&](const json& cmd) {
        const json a = c.Send(cmd);
        EXPECT_TRUE(a.value("ok", false)) << cmd.dump() << " -> " << a.dump();
        return a;
    };
    ok({{"cmd", "set_pref"}, {"key", "PrivacyPolicy"}, {"value", 1}});
    ok({{"cmd", "set_pref"}, {"key", "IsConsentSetted"}, {"value", 1}});
    ok({{"cmd", "wait_for"}, {"scene", "MainMenu"}, {"timeout", 60}});
    ok({{"cmd", "step"}, {"frames", 5}});
    ok({{"cmd", "click"}, {"name", "btnDailyReward"}});
    ok({{"cmd", "wait_for"}, {"active", "btnClaimDaily"}});
    const json claim = c.Send({{"cmd", "click"}, {"name", "btnClaimDaily"}});
    EXPECT_EQ(claim.value("ok", false), expectClaimable) << claim.dump();
    ok({{"cmd", "step"}, {"frames", 5}});
    const json coins = ok({{"cmd", "get_pref"}, {"key", "Coins"}})["value"];
    ok({{"cmd", "quit"}});
    EXPECT_EQ(c.Close(), 0);
    return coins;
}

// The game runs on UTC, where every day has 86400 seconds (a local daylight-saving change would
// make a day 23 or 25 hours long, and a day's offset could land on the same date or skip one).
class UtcClock {
public:
    UtcClock() {
        if (const char* tz = std::getenv("TZ")) m_old = tz;
        setenv("TZ", "UTC0", 1);
        tzset();
    }
    ~UtcClock() {
        if (m_old) setenv("TZ", m_old->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

// Seconds from now to 10:00 UTC today, so a run never starts a day at midnight's edge.
long long ToTenToday() {
    const long long now = static_cast<long long>(std::time(nullptr));
    return now - now % 86400 + 10 * 3600 - now;
}

TEST(DailyRewardDays, ClaimRestartADayLaterClaimAgain) {
    const UtcClock utc;
    const auto dir = testing_support::MakeTempDir("crashfire-daily");
    const long long ten = ToTenToday();
    auto at = [&](long long later) { return "--clock-offset " + std::to_string(ten + later); };
    EXPECT_EQ(ClaimOnce(dir, at(0), true), 500);
    EXPECT_EQ(ClaimOnce(dir, at(86400), true), 1500) << "day 2 adds its 1000";
    EXPECT_EQ(ClaimOnce(dir, at(86400 + 3600), false), 1500) << "the same day again";
    // Back to the real date: the clock is behind the last claim, nothing pays.
    EXPECT_EQ(ClaimOnce(dir, "", false), 1500);
    auto store = engine::OpenStore(dir);
    const auto rec = pkg::rewards::DailyRecord::Decode(store->GetString("DailyRewardsRecord"));
    EXPECT_EQ(rec.total, 2);
    EXPECT_EQ(rec.streak, 2);
    EXPECT_EQ(rec.pending, 0);
    EXPECT_EQ(store->GetInt("Coins"), 1500);
}

TEST(DailyRewardDays, AutoplayClaimsTodayBeforeItPlays) {
    const auto dir = testing_support::MakeTempDir("crashfire-daily-bot");
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        AutomationClient c(dir, "--autoplay --ads-fill 1 --ads-latency 0.1");
        const json a = c.Send({{"cmd", "wait_for"}, {"scene", "GamePlay"}, {"timeout", 120}});
        EXPECT_TRUE(a.value("ok", false)) << a.dump();
        c.Send({{"cmd", "quit"}});
        EXPECT_EQ(c.Close(), 0);
        auto store = engine::OpenStore(dir);
        const auto rec = pkg::rewards::DailyRecord::Decode(store->GetString("DailyRewardsRecord"));
        EXPECT_EQ(rec.total, 1) << "once per day, however many starts";
        EXPECT_EQ(rec.pending, 0);
        EXPECT_EQ(store->GetInt("Coins"), 500) << "day 1 once; the store's one video counts towards its offer, pays nothing yet";
        EXPECT_EQ(store->GetInt("GetWatchVideo0"), start + 1) << "the bot waits for the store's video: one a start";
    }
}

}  // namespace
