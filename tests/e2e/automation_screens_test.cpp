// What a player does, through the real screens of the real binary, driven by its automation
// interface: first start, the policy question, the mode choice, the showroom, the level row, the
// loading screen, a match to its win panel and its buttons, settings kept across a restart.
#include "engine/ui/number_text.h"
#include "support/automation_client.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <fstream>

using nlohmann::json;
using testing_support::AutomationClient;

namespace {

// A session's commands, each expected to succeed unless said otherwise.
class Session {
public:
    explicit Session(AutomationClient& c) : m_c(c) {}

    // A missing "ok" counts as failure. The check does not stop the test, so a failed command is
    // reported with its answer and the script goes on.
    json Do(const json& cmd) {
        const json a = m_c.Send(cmd);
        EXPECT_EQ(a.value("ok", false), true) << cmd.dump() << " -> " << a.dump();
        return a;
    }
    // The mirror of Do: an answer without "ok" fails here too. The whole answer is returned, so
    // the caller can check the wording of its "error".
    json Refused(const json& cmd) {
        const json a = m_c.Send(cmd);
        EXPECT_EQ(a.value("ok", true), false) << cmd.dump() << " -> " << a.dump();
        return a;
    }
    // A button by name or path, then a beat for its panel's animation.
    void Click(const std::string& target) {
        // A slash decides how the target is looked up: "btnPlay" is sent as a name,
        // "DialogCanvas/SettingsPanel/Card/Close" as a path. Use a path where a short name such as
        // Close could belong to several panels.
        Do({{"cmd", "click"}, {target.find('/') == std::string::npos ? "name" : "path", target}});
        Do({{"cmd", "step"}, {"frames", 20}});
    }
    // Running out of time shows up as a refused command, so it is reported through the check in
    // Do.
    void WaitActive(const std::string& target, double timeout = 10) {
        Do({{"cmd", "wait_for"}, {"active", target}, {"timeout", timeout}});
    }
    void WaitScene(const std::string& scene, double timeout = 60) {
        Do({{"cmd", "wait_for"}, {"scene", scene}, {"timeout", timeout}});
    }
    // The first object at `path`, or null.
    json Object(const std::string& path) {
        const json a = Do({{"cmd", "find"}, {"path", path}});
        return a.contains("objects") && !a["objects"].empty() ? a["objects"][0] : json();
    }
    // An object that is not found reads as inactive, so expecting false covers both a hidden panel
    // and one that does not exist.
    bool Active(const std::string& path) {
        const json o = Object(path);
        return o.is_object() && o.value("active", false);
    }
    // The placeholder stands in for an object that carries no text, and cannot be mistaken for a
    // label the tests expect.
    std::string Text(const std::string& path) { return Object(path).value("text", std::string("<none>")); }
    // A key that was never stored comes back as null, which the tests use to show that a question
    // has not been answered or a truck not bought.
    json Pref(const std::string& key) { return Do({{"cmd", "get_pref"}, {"key", key}})["value"]; }
    void SetPref(const std::string& key, const json& v) { Do({{"cmd", "set_pref"}, {"key", key}, {"value", v}}); }

private:
    // Held by reference, so the client has to outlive the session; the tests declare the client
    // first for that reason.
    AutomationClient& m_c;
};

// The bot plays the match to its win panel; the script takes the panels from there. Returns
// whether the free-supplies panel came up over it (and was claimed).
bool WinMatch(Session& s) {
    s.Do({{"cmd", "autoplay"}, {"on", true}});
    s.WaitActive("gameWinPanel", 900);
    // Autoplay has to be off before the panels are handled, otherwise the bot and the script could
    // both press their buttons.
    s.Do({{"cmd", "autoplay"}, {"on", false}});
    s.WaitActive("nextButton_LC");
    if (!s.Active("PanelsCanvas/rewardPannel")) return false;
    // Read before the claim so the gain can be measured. A count never stored is taken as 0, and
    // the check below then expects 2.
    const int health = s.Pref("healthCount").is_number() ? s.Pref("healthCount").get<int>() : 0;
    s.WaitActive("claimButton");
    s.Click("claimButton");
    // Half a second more than the delay, so the panel is gone when it is checked.
    s.Do({{"cmd", "run"}, {"seconds", 3.5}});  // it closes itself 3 game seconds after the claim
    EXPECT_FALSE(s.Active("PanelsCanvas/rewardPannel"));
    EXPECT_EQ(s.Pref("healthCount"), health + 2) << "the supplies were paid";
    return true;
}

const std::string kShowroom = "MenuCanvas/VehicleSelectionPanel";
const std::string kRow = "MenuCanvas/LevelSelectionPanel/LevelRow/Viewport/Content";

// A single session from first start to second match. Each stage relies on what the one before
// stored, such as the coins, the owned truck and the selected level, so steps cannot be reordered
// or dropped on their own.
TEST(AutomationScreens, FirstStartThroughThePolicyModeShowroomAndLevelRowToAWonMatch) {
    const auto dir = testing_support::MakeTempDir("crashfire-screens");
    AutomationClient client(dir, "--seed 3");
    Session s(client);
    // Enough for the first truck on sale and not the second; stored before the menu is built.
    s.SetPref("Coins", 3000);
    s.WaitScene("MainMenu");
    // The ad consent question is up first, over everything, until it is answered; its answer is kept.
    s.WaitActive("ConsentCanvas/ConsentPanel");
    // The play button exists but lies under the consent panel. The preference checked next is
    // still null, so the refused click did not answer the question by accident.
    EXPECT_NE(s.Refused({{"cmd", "click"}, {"name", "btnPlay"}})["error"].get<std::string>().find("covered"),
              std::string::npos);
    EXPECT_TRUE(s.Pref("IsConsentSetted").is_null());
    s.Click("btnConsentYes");
    EXPECT_FALSE(s.Active("ConsentCanvas/ConsentPanel"));
    EXPECT_EQ(s.Pref("IsConsentSetted"), 1);
    EXPECT_EQ(s.Pref("ConsentValue"), 1);
    EXPECT_TRUE(s.Active("MenuCanvas/MainPanel"));
    EXPECT_EQ(s.Text("MenuCanvas/MainPanel/Coins/Text"), "3,000");

    // Then the policy question (up since the menu started, under the consent), and its answer is kept.
    EXPECT_TRUE(s.Pref("PrivacyPolicy").is_null());
    EXPECT_TRUE(s.Active("DialogCanvas/PolicyPanel"));
    // Declining asks again over the question, which no finger reaches meanwhile.
    s.Click("btnDecline");
    EXPECT_TRUE(s.Active("DialogCanvas/PolicyPanel/PolicyWarning"));
    // The exact error names the object on top, which proves that the warning is what blocks the
    // button, and not a disabled state.
    EXPECT_EQ(s.Refused({{"cmd", "click"}, {"name", "btnAccept"}})["error"],
              "click: \"btnAccept\" is covered by \"btnBackToPolicy\"");
    EXPECT_TRUE(s.Pref("PrivacyPolicy").is_null());
    s.Click("btnBackToPolicy");
    EXPECT_FALSE(s.Active("DialogCanvas/PolicyPanel/PolicyWarning"));
    s.Click("btnAccept");
    EXPECT_FALSE(s.Active("DialogCanvas/PolicyPanel"));
    EXPECT_EQ(s.Pref("PrivacyPolicy"), 1);

    // Modes: the locked ones refuse a finger.
    s.Click("btnPlay");
    s.WaitActive("MenuCanvas/ModePanel");
    EXPECT_EQ(s.Refused({{"cmd", "click"}, {"name", "btnFlagMode"}})["error"], "click: \"btnFlagMode\" is not interactable");
    s.Click("btnCareer");
    s.WaitActive(kShowroom);
    EXPECT_EQ(s.Pref("SelectedMode"), 0);

    // The showroom, with its test-drive tip on a first visit.
    EXPECT_TRUE(s.Active(kShowroom + "/TutorialTestDrive"));
    s.Click(kShowroom + "/TutorialTestDrive/Close");
    EXPECT_TRUE(s.Active(kShowroom + "/Select")) << "the first truck is owned";
    // Two steps lead from the owned truck 0 to truck 2, the one too dear for 3,000 coins. The
    // later Previous goes back to truck 1. The numbers match the keys Vehicle2 and Vehicle1.
    s.Click(kShowroom + "/Next");
    s.Click(kShowroom + "/Next");
    EXPECT_EQ(s.Text(kShowroom + "/Buy/Text"), "Buy: 7,000");
    s.Click(kShowroom + "/Buy");
    EXPECT_TRUE(s.Active(kShowroom + "/NotEnoughCashPanel")) << "3000 coins do not buy a 7000 truck";
    // A refused purchase must change nothing: the balance is intact and the truck has no ownership
    // entry.
    EXPECT_EQ(s.Pref("Coins"), 3000);
    EXPECT_TRUE(s.Pref("Vehicle2").is_null());
    s.Click(kShowroom + "/NotEnoughCashPanel/Dialog/Ok");
    EXPECT_FALSE(s.Active(kShowroom + "/NotEnoughCashPanel"));
    s.Click(kShowroom + "/Previous");
    EXPECT_EQ(s.Text(kShowroom + "/Buy/Text"), "Buy: 2,500");
    s.Click(kShowroom + "/Buy");
    // 3,000 - 2,500 = 500. The stored balance, the ownership entry, the vanished Buy button and
    // the coin label are each checked, as any of them could go stale alone.
    EXPECT_EQ(s.Pref("Coins"), 500);
    EXPECT_EQ(s.Pref("Vehicle1"), 1);
    EXPECT_FALSE(s.Active(kShowroom + "/Buy"));
    EXPECT_EQ(s.Text(kShowroom + "/Coins/Text"), "500");
    s.Click(kShowroom + "/Select");
    EXPECT_EQ(s.Pref("playerSelected"), 1);

    // The level row: only the first level is open on a first start.
    s.WaitActive("MenuCanvas/LevelSelectionPanel");
    // The button state and the lock picture are checked separately for all 20 slots, so a lock
    // drawn over a usable button, or the reverse, is caught.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        const std::string level = kRow + "/Slot" + std::to_string(i) + "/Level" + std::to_string(i);
        EXPECT_EQ(s.Object(level).value("interactable", false), i == 0);
        EXPECT_EQ(s.Active(level + "/Lock"), i > 0);
    }
    EXPECT_EQ(s.Refused({{"cmd", "click"}, {"name", "Level1"}})["error"], "click: \"Level1\" is not interactable");
    s.Click("Level0");
    EXPECT_EQ(s.Pref("SelectedLevel"), 0);

    // The loading screen, its bar filling, then the match.
    s.Click("MenuCanvas/LevelSelectionPanel/btnPlay");
    // The loading panel has to be caught before waiting for the scene, because it is gone once the
    // match is up.
    s.WaitActive("LoadingCanvas/LoadingPanel");
    const json bar = s.Object("LoadingCanvas/LoadingPanel/BarTrack/Bar");
    // Fatal, because the fill is read right after. Any value from 0 to 1 will do, as the moment at
    // which the bar is sampled is not fixed.
    ASSERT_TRUE(bar.contains("fill")) << bar;
    EXPECT_GE(bar["fill"].get<double>(), 0.0);
    EXPECT_LE(bar["fill"].get<double>(), 1.0);
    s.WaitScene("GamePlay");
    EXPECT_EQ(s.Do({{"cmd", "scene"}})["loading"], false);
    EXPECT_FALSE(s.Active("LoadingCanvas/LoadingPanel"));
    s.WaitActive("HudCanvas/gamePlayHud", 30);

    // The bot drives; the script keeps the panels.
    EXPECT_TRUE(WinMatch(s)) << "a first win brings free supplies";
    // The stored value is 2 while the index of the level opened, seen below as SelectedLevel, is
    // 1; the two keys do not count from the same start.
    EXPECT_EQ(s.Pref("UnlockLevel"), 2) << "the win opens the next level";
    EXPECT_EQ(s.Pref("LevelsCompleted"), 1);
    const int coins = s.Pref("Coins").get<int>();
    EXPECT_GT(coins, 500) << "the win pays";
    // The label is compared with the stored balance put through the engine's own digit grouping,
    // so the test does not depend on how much the win paid.
    EXPECT_EQ(s.Text("PanelsCanvas/gameWinPanel/Card/YOUR COINS/totalCoinsBaseTextLW"), engine::GroupedNumber(coins));
    s.Click("nextButton_LC");
    EXPECT_EQ(s.Pref("SelectedLevel"), 1);
    // The scene is already GamePlay, so its name cannot tell the new match from the old one.
    // Seeing the loading screen first shows that a reload began. This one is called LoadingScreen;
    // the way in from the menu used LoadingPanel.
    s.WaitActive("LoadingCanvas/LoadingScreen");
    s.WaitScene("GamePlay");
    EXPECT_FALSE(s.Active("PanelsCanvas/gameWinPanel")) << "a new match";
    EXPECT_EQ(s.Do({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(client.Close(), 0);
}

TEST(AutomationScreens, EachWinPanelButtonGoesWhereItSays) {
    // The count that decides a retry includes the win just made. With 1 level completed before,
    // the win makes 2, an even count, and retry reloads GamePlay; with 0 before it makes 1, and
    // retry goes to MainMenu. Only the next button moves the selected level on.
    struct Case {
        const char* button;
        int completedBefore;  // levels completed before this win
        const char* scene;
        int selectedLevel;
    } cases[] = {
        {"nextButton_LC", 0, "GamePlay", 1},
        {"retryButton_LC", 1, "GamePlay", 0},
        // After an odd count of completed levels a retry goes by the main menu.
        {"retryButton_LC", 0, "MainMenu", 0},
        {"mainMenuButton_LC", 0, "MainMenu", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " after " + std::to_string(c.completedBefore));
        // A new folder for each case keeps the preferences of one win from reaching the next,
        // where they would shift the completed count.
        const auto dir = testing_support::MakeTempDir("crashfire-winpanel");
        AutomationClient client(dir, "--seed 5 --scene GamePlay --mode 0 --level 0");
        Session s(client);
        // Stored before the match is played, so the win adds to this number.
        s.SetPref("LevelsCompleted", c.completedBefore);
        s.SetPref("PrivacyPolicy", 1);
        s.WaitScene("GamePlay");
        // The result is ignored because either outcome is fine here: a free-supplies panel, if
        // there is one, has been claimed and closed before the button is clicked.
        WinMatch(s);
        s.Click(c.button);
        EXPECT_EQ(s.Pref("SelectedLevel"), c.selectedLevel);
        s.WaitActive("LoadingCanvas/LoadingScreen");
        s.WaitScene(c.scene);
        EXPECT_FALSE(s.Active("PanelsCanvas/gameWinPanel"));
        EXPECT_EQ(s.Pref("LevelsCompleted"), c.completedBefore + 1);
        EXPECT_EQ(client.Close(), 0) << "the end of standard input ends the run";
    }
}

// Both clients use the same folder, which is what carries the settings over. The inner block ends
// the first run completely before the second one starts.
TEST(AutomationScreens, SettingsChangesPersistAcrossARestart) {
    const auto dir = testing_support::MakeTempDir("crashfire-settings");
    const std::string card = "DialogCanvas/SettingsPanel/Card";
    {
        AutomationClient client(dir);
        Session s(client);
        // Both questions are marked as answered beforehand, so that neither panel covers the
        // settings button.
        s.SetPref("PrivacyPolicy", 1);
        s.SetPref("IsConsentSetted", 1);
        s.WaitScene("MainMenu");
        s.Click("btnSettings");
        s.WaitActive("DialogCanvas/SettingsPanel");
        // The defaults first, so the changes below are changes.
        EXPECT_TRUE(s.Active(card + "/QualityMEDIUM/Selected"));
        EXPECT_TRUE(s.Active(card + "/ControlBUTTONS/Selected"));
        EXPECT_EQ(s.Text(card + "/MusicSwitch/State"), "ON");
        EXPECT_EQ(s.Text(card + "/VibrationSwitch/State"), "ON");
        // One click each. Quality and control are choices where the new one replaces the old,
        // while the two switches flip, so a second click would turn them back ON.
        for (const char* b : {"QualityHIGH", "ControlTILT", "MusicSwitch", "VibrationSwitch"}) s.Click(card + "/" + b);
        EXPECT_TRUE(s.Active(card + "/QualityHIGH/Selected"));
        EXPECT_FALSE(s.Active(card + "/QualityMEDIUM/Selected"));
        EXPECT_EQ(s.Text(card + "/MusicSwitch/State"), "OFF");
        s.Click(card + "/Close");
        EXPECT_FALSE(s.Active("DialogCanvas/SettingsPanel"));
        EXPECT_EQ(s.Do({{"cmd", "quit"}})["ok"], true);
        EXPECT_EQ(client.Close(), 0);
    }
    AutomationClient client(dir);
    Session s(client);
    s.WaitScene("MainMenu");
    // Read before the settings panel is opened, so the values come from the store and not from the
    // panel writing them again. HIGH is kept as 3, TILT as 1 and a switched-off flag as 0.
    EXPECT_EQ(s.Pref("QualityLevel"), 3);
    EXPECT_EQ(s.Pref("Controls"), 1);
    EXPECT_EQ(s.Pref("MusicFlag"), 0);
    EXPECT_EQ(s.Pref("VibrationFlag"), 0);
    s.Click("btnSettings");
    s.WaitActive("DialogCanvas/SettingsPanel");
    // The stored numbers alone do not prove that the panel reads them, so the widgets are checked
    // again, including that the old defaults are no longer marked.
    EXPECT_TRUE(s.Active(card + "/QualityHIGH/Selected"));
    EXPECT_FALSE(s.Active(card + "/QualityMEDIUM/Selected"));
    EXPECT_TRUE(s.Active(card + "/ControlTILT/Selected"));
    EXPECT_FALSE(s.Active(card + "/ControlBUTTONS/Selected"));
    EXPECT_EQ(s.Text(card + "/MusicSwitch/State"), "OFF");
    EXPECT_EQ(s.Text(card + "/VibrationSwitch/State"), "OFF");
    EXPECT_EQ(client.Close(), 0);
}

TEST(AutomationScreens, TheRealBinaryAnswersBadLinesAndGoesOnThenQuitsWithItsReport) {
    const auto dir = testing_support::MakeTempDir("crashfire-protocol");
    AutomationClient client(dir, "--report json");
    // Sent as a raw line because a json value could not produce this broken text.
    EXPECT_NE(client.SendLine("{\"cmd\":")["error"].get<std::string>().find("bad JSON"), std::string::npos);
    EXPECT_NE(client.SendLine("{\"cmd\":\"warp\"}")["error"].get<std::string>().find("unknown command \"warp\""),
              std::string::npos);
    EXPECT_EQ(client.Send({{"cmd", "screenshot"}, {"path", (dir / "x.png").string()}})["error"],
              "screenshot needs a window: this run is headless");
    const json step = client.Send({{"cmd", "step"}, {"frames", 30}, {"id", 9}});
    EXPECT_EQ(step["ok"], true);
    EXPECT_EQ(step["id"], 9);
    // Exactly 30 although three refused commands came first, so a bad request costs no frames. The
    // id is echoed to let a caller match answers to commands.
    EXPECT_EQ(step["frame"], 30) << "held: only the commands' frames ran";
    EXPECT_EQ(client.Send({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(client.Close(), 0);
    // The report is read after the run has closed, from the output left behind the answers.
    // Parsing without exceptions turns bad text into a discarded value, which the next check
    // prints.
    const json report = json::parse(client.Rest(), nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << client.Rest();
    EXPECT_EQ(report["frames"], 30);
    EXPECT_EQ(report["scene"], "MainMenu");
}

TEST(AutomationScreens, AWindowedRunWritesTheScreenshotItShows) {
    const auto dir = testing_support::MakeTempDir("crashfire-shot");
    // The last argument is left at its default elsewhere. It is false here because a headless run
    // refuses screenshots, as the previous test shows.
    AutomationClient client(dir, "--window 640x360", false);
    Session s(client);
    s.SetPref("PrivacyPolicy", 1);
    s.WaitScene("MainMenu");
    s.Do({{"cmd", "step"}, {"frames", 10}});
    const json play = s.Object("MenuCanvas/MainPanel/btnPlay");
    ASSERT_TRUE(play.contains("screen"));
    EXPECT_LT(play["screen"][0].get<double>(), 640.0) << "window pixels of a 640x360 window";
    const auto shot = dir / "menu.png";
    s.Do({{"cmd", "screenshot"}, {"path", shot.string()}});
    std::ifstream f(shot, std::ios::binary);
    char sig[8] = {};
    f.read(sig, 8);
    // A PNG file begins with the byte 0x89 followed by the letters PNG, hence the offset of 1. If
    // the file could not be read, the buffer stays zero and the comparison fails.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::ofstream(dir / "plain-file") << "not a folder";
    // The path goes through a plain file as if it were a folder, so it cannot be written whatever
    // the permissions. It is sent through the client directly because Do would report the expected
    // failure as an error.
    const json bad = client.Send({{"cmd", "screenshot"}, {"path", (dir / "plain-file" / "x.png").string()}});
    EXPECT_EQ(bad["ok"], false);
    EXPECT_NE(bad.value("error", "").find("cannot write"), std::string::npos) << bad;
    EXPECT_EQ(s.Do({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(client.Close(), 0);
}

}  // namespace
