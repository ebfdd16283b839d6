// The test network's events driven through the automation interface of the real binary: a
// rewarded video on screen is watched, reported again and closed, the next load starts and is
// forced to fail with a code; bad requests say what is wrong.
#include "support/automation_client.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

using nlohmann::json;

// One session runs through the whole life of the unit, so the order matters: each event is
// accepted or refused because of the state the earlier ones left.
TEST(AdCommands, ForceEachPathOfARewardedVideo) {
    const auto dir = testing_support::MakeTempDir("crashfire-ad-commands");
    testing_support::AutomationClient c(dir, "--scene AdsDemoRewarded");
    // An answer with no "ok" field counts as a failure here, as the default is false. The check is
    // EXPECT because the fatal ASSERT macros cannot be used in a function that returns a value.
    auto ok = [&](const json& cmd) {
        const json a = c.Send(cmd);
        EXPECT_TRUE(a.value("ok", false)) << cmd.dump() << " -> " << a.dump();
        return a;
    };
    // The default is turned round to true, so an answer without "ok" fails here as well. Returns
    // only the error text for the caller to compare.
    auto refused = [&](const json& cmd) {
        const json a = c.Send(cmd);
        EXPECT_FALSE(a.value("ok", true)) << cmd.dump() << " -> " << a.dump();
        return a.value("error", std::string());
    };
    const std::string video = "cf-test-rewarded-01";
    ok({{"cmd", "run"}, {"seconds", 3}, {"clock", "real"}});
    json st = ok({{"cmd", "ad_state"}});
    // Fatal, since the events below are addressed to this video and mean nothing unless it is on
    // screen.
    ASSERT_EQ(st["showing"], video) << st.dump();
    EXPECT_EQ(st["sdk_started"], true);
    EXPECT_EQ(st["consent"], "given");
    EXPECT_EQ(st["close_shown"], false);

    // A video already showing has no load to finish, so the event is refused by state even though
    // its name is valid.
    EXPECT_EQ(refused({{"cmd", "ad_event"}, {"unit", video}, {"event", "loaded"}}),
              "ad_event: \"" + video + "\" cannot take \"loaded\" now");
    ok({{"cmd", "ad_event"}, {"unit", video}, {"event", "watched"}});
    // The close button was hidden before and shows after "watched" alone; the reward is sent only
    // after this.
    EXPECT_EQ(ok({{"cmd", "ad_state"}})["close_shown"], true);
    ok({{"cmd", "ad_event"}, {"unit", video}, {"event", "reward"}});
    ok({{"cmd", "ad_event"}, {"unit", video}, {"event", "closed"}});
    st = ok({{"cmd", "ad_state"}});
    EXPECT_EQ(st["showing"], "");
    // The screen is already empty before this step; the frame gives the next load its chance to
    // start.
    ok({{"cmd", "step"}, {"frames", 1}});
    const json units = ok({{"cmd", "ad_state"}})["units"];
    // Stays false when the unit is missing from the list, so a lost unit fails the test too.
    bool loading = false;
    for (const json& u : units)
        if (u["unit"] == video) loading = u["state"] == "Loading";
    EXPECT_TRUE(loading) << "the close starts the next load: " << units.dump();
    // Accepted because the unit is loading again, which the check above has just established.
    ok({{"cmd", "ad_event"}, {"unit", video}, {"event", "failed"}, {"code", "NetworkTimeout"}});
    for (const json& u : ok({{"cmd", "ad_state"}})["units"])
        if (u["unit"] == video) { EXPECT_EQ(u["last_error"], "NetworkTimeout"); }

    EXPECT_EQ(refused({{"cmd", "ad_event"}, {"unit", video}, {"event", "exploded"}}),
              "ad_event: unknown event \"exploded\" (loaded, failed, reward, closed, watched)");
    EXPECT_EQ(refused({{"cmd", "ad_event"}, {"unit", video}, {"event", "failed"}, {"code", "Teapot"}}),
              "ad_event: unknown error code \"Teapot\"");
    // An unknown unit gets the same wording as a known unit in the wrong state.
    EXPECT_EQ(refused({{"cmd", "ad_event"}, {"unit", "nowhere"}, {"event", "closed"}}),
              "ad_event: \"nowhere\" cannot take \"closed\" now");
    EXPECT_NE(refused({{"cmd", "ad_event"}, {"event", "closed"}}).find("unit"), std::string::npos);
    ok({{"cmd", "quit"}});
    EXPECT_EQ(c.Close(), 0);
}
