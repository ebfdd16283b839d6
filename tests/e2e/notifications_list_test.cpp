// `--list-notifications` through the real binary: a start leaves the four come-back reminders in
// the data folder's store, timed on the offset clock; a later start sets them again from itself;
// listing changes nothing, and a folder with no store lists nothing.
#include "support/engine_fixture.h"
#include "support/run_game.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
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
