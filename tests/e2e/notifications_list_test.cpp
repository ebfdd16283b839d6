// Local notifications through the real binary. `--list-notifications`: a start leaves the four
// come-back reminders in the data folder's store, timed on the offset clock; a later start sets
// them again from itself; listing changes nothing, and a folder with no store lists nothing. In a
// window, a reminder whose time comes while the game runs reaches the desktop's notification
// service once (a stand-in on a private session bus), or, with no bus, the log.
#include "support/automation_client.h"
#include "support/engine_fixture.h"
#include "support/fake_notification_service.h"
#include "support/run_game.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using nlohmann::json;
using testing_support::RunGameIn;

namespace {

long long RealNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::vector<json> Lines(const std::string& out) {
    std::vector<json> v;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        v.push_back(json::parse(line, nullptr, false));
        EXPECT_FALSE(v.back().is_discarded()) << "not a JSON line: " << line;
    }
    return v;
}

// The four reminders of a start at a moment within [from, to] of the offset clock.
void ExpectReminders(const std::vector<json>& v, long long from, long long to) {
    const struct {
        int id;
        long long after;
        const char* body;
    } expected[] = {
        {2, 7200, "You've been away for 2 hours"},
        {3, 43200, "You've been away for 12 hours"},
        {4, 82800, "You've been away for 1 day"},
        {5, 600000, "You've been away for 7 day"},
    };
    ASSERT_EQ(v.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(expected[k].id);
        EXPECT_EQ(v[k]["id"], expected[k].id);
        EXPECT_EQ(v[k]["title"], "We miss you!");
        EXPECT_EQ(v[k]["body"], expected[k].body);
        EXPECT_EQ(v[k]["channel"], "reminder_channel1");
        EXPECT_EQ(v[k]["small_icon"], "icon_0");
        EXPECT_EQ(v[k]["large_icon"], "icon_1");
        EXPECT_EQ(v[k]["reschedule"], false);
        EXPECT_FALSE(v[k].contains("badge"));
        const long long at = v[k]["delivery_unix"].get<long long>();
        EXPECT_GE(at, from + expected[k].after);
        EXPECT_LE(at, to + expected[k].after);
        EXPECT_EQ(v[k]["delivery"].get<std::string>().size(), 20u) << "YYYY-MM-DDThh:mm:ssZ";
    }
}

TEST(ListNotifications, EachStartLeavesFourRemindersCountedFromItself) {
    const auto dir = testing_support::MakeTempDir("crashfire-notify");

    const auto empty = RunGameIn(dir, "--list-notifications");
    EXPECT_EQ(empty.code, 0);
    EXPECT_EQ(empty.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "progress.db")) << "listing made no store";

    const long long a0 = RealNow();
    ASSERT_EQ(RunGameIn(dir, "--headless --frames 30 --clock-offset 86400").code, 0);
    const long long a1 = RealNow();
    const auto first = RunGameIn(dir, "--list-notifications");
    EXPECT_EQ(first.code, 0);
    ExpectReminders(Lines(first.out), a0 + 86400, a1 + 86400);
    EXPECT_EQ(RunGameIn(dir, "--list-notifications").out, first.out) << "listing changes nothing";

    // Started again (the clock a little later): one set, from the second start.
    const long long b0 = RealNow();
    ASSERT_EQ(RunGameIn(dir, "--headless --frames 30 --clock-offset 90000").code, 0);
    const long long b1 = RealNow();
    ExpectReminders(Lines(RunGameIn(dir, "--list-notifications").out), b0 + 90000, b1 + 90000);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(ListNotifications, HelpNamesTheFlag) {
    const auto dir = testing_support::MakeTempDir("crashfire-notify-help");
    EXPECT_NE(RunGameIn(dir, "--help").out.find("--list-notifications"), std::string::npos);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

namespace {

// Sets an environment variable for the games this test starts, and puts it back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old, m_had = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_had) setenv(m_name, m_old.c_str(), 1);
        else unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A window, the main menu, and the device clock moved on while the game runs: `reached` is told
// after each move how many notes the desktop has seen so far and returns whether it is done.
void PlayWithClockMoves(const std::filesystem::path& dir, const std::vector<long long>& offsets,
                        const std::function<bool(size_t step)>& reached) {
    testing_support::AutomationClient c(dir, "", /*headless=*/false);
    auto ok = [&](const json& cmd) {
        const json a = c.Send(cmd);
        EXPECT_TRUE(a.value("ok", false)) << cmd.dump() << " -> " << a.dump();
        return a;
    };
    ok({{"cmd", "set_pref"}, {"key", "PrivacyPolicy"}, {"value", 1}});
    ok({{"cmd", "set_pref"}, {"key", "IsConsentSetted"}, {"value", 1}});
    ok({{"cmd", "wait_for"}, {"scene", "MainMenu"}, {"timeout", 60}});
    ok({{"cmd", "step"}, {"frames", 5}});
    for (size_t k = 0; k < offsets.size(); ++k) {
        ok({{"cmd", "clock_offset"}, {"seconds", offsets[k]}});
        // The desktop is reached from a worker thread: step until it has answered (bounded).
        bool done = false;
        for (int tries = 0; tries < 200 && !done; ++tries) {
            ok({{"cmd", "step"}, {"frames", 3}});
            done = reached(k);
            if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(done) << "after clock move " << k;
        ok({{"cmd", "step"}, {"frames", 30}});
    }
    ok({{"cmd", "quit"}});
    EXPECT_EQ(c.Close(), 0);
}

TEST(DesktopReminders, ADueReminderReachesTheDesktopServiceOnce) {
    testing_support::PrivateBus bus;
    ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
    testing_support::FakeNotificationService service(bus.Address());
    ASSERT_TRUE(service.Ready());
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    const auto dir = testing_support::MakeTempDir("crashfire-notify-desktop");

    // Past the 2-hour reminder, then past the 12-hour one as well.
    PlayWithClockMoves(dir, {7300, 43300}, [&](size_t step) { return service.Received().size() >= step + 1; });
    const std::vector<testing_support::ReceivedNote> got = service.Received();
    ASSERT_EQ(got.size(), 2u) << "each shown once, however many frames pass";
    EXPECT_EQ(got[0].app, "Crashfire");
    EXPECT_EQ(got[0].summary, "We miss you!");
    EXPECT_EQ(got[0].body, "You've been away for 2 hours");
    EXPECT_EQ(got[0].channel, "reminder_channel1");
    EXPECT_NE(got[0].icon.find("data/icons/icon_0.png"), std::string::npos) << got[0].icon;
    EXPECT_TRUE(std::filesystem::exists(got[0].icon));
    EXPECT_EQ(got[1].body, "You've been away for 12 hours");

    std::vector<int> left;
    for (const json& j : Lines(RunGameIn(dir, "--list-notifications").out)) left.push_back(j["id"].get<int>());
    EXPECT_EQ(left, (std::vector<int>{4, 5})) << "the shown ones have left the store";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(DesktopReminders, WithNoSessionBusTheGameLogsOnceAndGoesOn) {
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/crashfire-no-bus");
    const auto dir = testing_support::MakeTempDir("crashfire-notify-nobus");
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.string());
    const auto log = dir / "crashfire.log";
    PlayWithClockMoves(dir, {7300, 43300}, [&](size_t step) {
        return CountOf(ReadFile(log), "notification " + std::to_string(step + 2) + ": We miss you!") == 1;
    });
    const std::string text = ReadFile(log);
    EXPECT_EQ(CountOf(text, "due notifications go to the log only"), 1) << text;
    EXPECT_EQ(CountOf(text, "notification 2: We miss you!: You've been away for 2 hours"), 1);
    EXPECT_EQ(CountOf(text, "notification 3: We miss you!: You've been away for 12 hours"), 1);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
