// The automation interface in a small scene: the protocol's answers and errors, the object
// queries, clicks through the hit test, the held game, and both transports.
#include "engine/automation/automation.h"
#include "engine/automation/queries.h"

#include "engine/app/app_services.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "engine/window/screen.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using engine::automation::Automation;
using engine::automation::AutomationConfig;
using nlohmann::json;

namespace {

// Drives the automation server against a small scene and checks both its JSON answers and what
// they did to the engine. Most tests hand one line to HandleLine and parse the line it returns,
// with any frames a command needs running inside that call. The last two tests swap the server for
// one that listens on a pipe or a loopback port and let Serve do the reading and answering. The
// server sits on the engine, the input and the UI system, so it is made after them and dropped
// before them.
class AutomationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetSize(1280, 720);
        engine::Input::SetScreenSize({1280, 720}, {1280, 720});
        m_ui = std::make_unique<engine::UiSystem>();
        E().AddSystem(&m_input);
        E().AddSystem(m_ui.get());
        BuildScene();
        AutomationConfig c;
        // Keeps the server off the test program's own standard input.
        c.useStdin = false;
        m_auto = std::make_unique<Automation>(E(), c);
        // Lays the canvas out once, so objects have screen positions before the first query.
        RunFrames(1);
    }
    void TearDown() override {
        // The reverse of SetUp. The engine was given plain pointers to the two systems, so they
        // must be taken out before they are destroyed.
        m_auto.reset();
        E().RemoveSystem(m_ui.get());
        E().RemoveSystem(&m_input);
        m_ui.reset();
        EngineTest::TearDown();
    }

    // Places a 300x120 button at pos, measured from the canvas centre with y upwards. The name
    // doubles as the label's text. The listener keeps the clicks pointer, so the counter must
    // outlive the button, as the fixture's members do.
    engine::Button* Button(const char* name, glm::vec2 pos, int* clicks) {
        engine::Button* b = engine::CreateButton(name, m_canvas, name);
        b->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, pos, {300.f, 120.f});
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // The order of creation matters: later siblings lie over earlier ones in the hit test, and the
    // tree test expects the children and roots in this order.
    void BuildScene() {
        m_canvas = engine::CreateCanvas("Canvas");
        Button("btnPlay", {-600.f, 300.f}, &m_play);
        Button("btnHidden", {-200.f, 300.f}, &m_hidden)->gameObject()->SetActive(false);
        Button("btnLocked", {200.f, 300.f}, &m_locked)->SetInteractable(false);
        Button("btnUnder", {600.f, 300.f}, &m_under);
        // A dim panel over the right half, drawn after (over) btnUnder.
        auto* dim = engine::CreateImage("Dim", m_canvas, glm::vec4(0, 0, 0, 0.5f));
        // Anchored from the middle to the right edge with no extra size, the panel covers x from 0
        // to 960 about the centre. btnUnder spans 450 to 750 and btnLocked 50 to 350, so both lie
        // beneath it.
        dim->rectTransform()->SetAnchors({0.5f, 0.f}, {1.f, 1.f});
        dim->rectTransform()->SetSizeDelta({0.f, 0.f});
        auto* bar = engine::CreateImage("Bar", m_canvas, glm::vec4(1.f));
        bar->type = engine::ImageType::Filled;
        bar->SetFillAmount(0.25f);
        // Not a target for touches, which makes it the sample of an object that can't be clicked.
        bar->raycastTarget = false;
        bar->rectTransform()->Place({0.5f, 0.f}, {0.5f, 0.f}, {-600.f, 20.f}, {200.f, 20.f});

        auto* cam = engine::GameObject::Create("Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();  // at the origin, looking down +Z
        auto* ahead = engine::GameObject::Create("Crate");
        ahead->SetTag("Prop");
        ahead->transform().SetPosition({0.f, 0.f, 10.f});
        // Shares its name and tag with the first crate, so a query finds both and they differ only
        // in position.
        auto* behind = engine::GameObject::Create("Crate");
        behind->SetTag("Prop");
        behind->transform().SetPosition({0.f, 0.f, -10.f});
    }

    // Goes through text both ways, so parsing and printing are tested too. An answer that isn't
    // valid JSON throws and fails the test.
    json Do(const json& cmd) { return json::parse(m_auto->HandleLine(cmd.dump())); }
    // For lines that no JSON value would print as, such as broken ones.
    json DoLine(const std::string& line) { return json::parse(m_auto->HandleLine(line)); }

    engine::InputSystem m_input;
    std::unique_ptr<engine::UiSystem> m_ui;
    std::unique_ptr<Automation> m_auto;
    engine::GameObject* m_canvas = nullptr;
    // Click counts, one for each button built in BuildScene.
    int m_play = 0, m_hidden = 0, m_locked = 0, m_under = 0;
};

TEST_F(AutomationTest, EveryKindOfBadRequestGetsAnErrorLineAndTheGameGoesOn) {
    // The error is matched as a part of the answer's text, so a row can pin just the words that
    // matter.
    struct Case {
        const char* line;
        const char* error;  // a part of the reason
    } cases[] = {
        {"{\"cmd\":\"step\",", "bad JSON"},
        {"not json at all", "bad JSON"},
        {"[1,2]", "a command is a JSON object, got array"},
        {"{\"frames\":3}", "missing \"cmd\""},
        {"{\"cmd\":7}", "missing \"cmd\""},
        {"{\"cmd\":\"fly\"}", "unknown command \"fly\"; commands: click, clock_offset, commands, find"},
        {"{\"cmd\":\"clock_offset\",\"seconds\":1.5}", "must be a whole number"},
        {"{\"cmd\":\"clock_offset\",\"seconds\":-400000000000}", "must be within 315576000000 either way"},
        {"{\"cmd\":\"step\"}", "step: missing argument \"frames\""},
        {"{\"cmd\":\"step\",\"frames\":\"ten\"}", "step: argument \"frames\" must be a whole number, got \"ten\""},
        {"{\"cmd\":\"step\",\"frames\":1.5}", "must be a whole number"},
        {"{\"cmd\":\"step\",\"frames\":-1}", "must not be negative"},
        {"{\"cmd\":\"run\",\"seconds\":0}", "must be more than 0"},
        {"{\"cmd\":\"run\",\"seconds\":1,\"clock\":\"wall\"}", "\"clock\" must be \"game\" or \"real\""},
        {"{\"cmd\":\"wait_for\"}", "needs one of \"active\""},
        {"{\"cmd\":\"wait_for\",\"text\":\"Label\"}", "missing argument \"equals\""},
        {"{\"cmd\":\"find\"}", "needs one of \"name\", \"path\" or \"tag\""},
        {"{\"cmd\":\"click\"}", "missing argument \"name\" or \"path\""},
        {"{\"cmd\":\"click\",\"name\":\"btnNowhere\"}", "no object \"btnNowhere\""},
        {"{\"cmd\":\"tap\",\"x\":1}", "missing argument \"y\""},
        {"{\"cmd\":\"key_down\",\"key\":\"Hyper\"}", "unknown key \"Hyper\"; keys: A, B, C"},
        {"{\"cmd\":\"gamepad\",\"axis\":\"LeftZ\",\"value\":0}", "unknown axis \"LeftZ\""},
        {"{\"cmd\":\"gamepad\",\"axis\":\"LeftX\",\"value\":2}", "\"value\" must be -1 to 1"},
        {"{\"cmd\":\"gamepad\",\"pad\":9,\"button\":\"A\",\"down\":true}", "\"pad\" must be 0 to 3"},
        {"{\"cmd\":\"gamepad\",\"button\":\"Z\",\"down\":true}", "unknown button \"Z\""},
        {"{\"cmd\":\"get_pref\"}", "missing argument \"key\""},
        {"{\"cmd\":\"set_pref\",\"key\":\"Coins\"}", "missing argument \"value\""},
        {"{\"cmd\":\"set_pref\",\"key\":\"Coins\",\"value\":[1]}", "must be a number or a string"},
        {"{\"cmd\":\"set_pref\",\"key\":\"Coins\",\"value\":5000000000}", "does not fit a stored int"},
        {"{\"cmd\":\"set_pref\",\"key\":\"Speed\",\"value\":1e300}", "does not fit a stored float"},
        {"{\"cmd\":\"set_pref\",\"key\":\"\",\"value\":1}", "\"key\" must not be empty"},
        {"{\"cmd\":\"tree\",\"scene\":\"Elsewhere\"}", "no loaded scene \"Elsewhere\""},
        {"{\"cmd\":\"screenshot\",\"path\":\"/tmp/x.png\"}", "screenshot needs a window: this run is headless"},
    };
    // Taken before the table: no row may move it, not even those for step and run.
    const long long frame = E().GetClock().FrameCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const json a = DoLine(c.line);
        EXPECT_EQ(a["ok"], false);
        // Stops the test here, since reading a non-string as a string below would throw.
        ASSERT_TRUE(a["error"].is_string());
        EXPECT_NE(a["error"].get<std::string>().find(c.error), std::string::npos) << a["error"];
    }
    EXPECT_EQ(E().GetClock().FrameCount(), frame) << "no refused command steps a frame";
    // Coins was refused three times: for having no value, for an array, and for 5000000000, which
    // is past a 32-bit int.
    EXPECT_FALSE(E().GetStore().HasKey("Coins")) << "nor writes the store";
    // 1e300 is a valid number in JSON but far beyond the largest float, about 3.4e38.
    EXPECT_FALSE(E().GetStore().HasKey("Speed"));
    EXPECT_FALSE(E().App().QuitRequested());
    EXPECT_EQ(Do({{"cmd", "step"}, {"frames", 2}})["ok"], true) << "and the next good command works";
}

TEST_F(AutomationTest, TheClockOffsetMovesTheWallClockMidRun) {
    // Without seconds the command only reports and changes nothing.
    const json before = Do({{"cmd", "clock_offset"}});
    EXPECT_EQ(before["offset"], 0);
    const json a = Do({{"cmd", "clock_offset"}, {"seconds", -86400}});
    EXPECT_EQ(a["ok"], true);
    EXPECT_EQ(a["offset"], -86400);
    EXPECT_EQ(E().App().ClockOffset(), -86400);
    // The second reading is taken a little later, which makes the shift smaller, never larger. If
    // one second ticks over in between, it comes to 86399. Up to 5 s are allowed for a slow
    // machine.
    const long long shift = before["wall_clock"].get<long long>() - a["wall_clock"].get<long long>();
    EXPECT_GE(shift, 86400 - 5);
    EXPECT_LE(shift, 86400);
}

TEST_F(AutomationTest, AnswersCarryOkTheResultsAndTheEchoedId) {
    json a = Do({{"cmd", "step"}, {"frames", 5}, {"id", "s1"}});
    EXPECT_EQ(a["ok"], true);
    EXPECT_EQ(a["id"], "s1");
    // The answer gives the frame count after the steps, not before them.
    EXPECT_EQ(a["frame"], E().GetClock().FrameCount());
    EXPECT_EQ(Do({{"cmd", "step"}, {"frames", 0}})["frame"], a["frame"]) << "0 frames steps none";
    EXPECT_EQ(DoLine("{\"cmd\":\"nope\",\"id\":42}")["id"], 42) << "errors echo the id too";

    const json t = Do({{"cmd", "time"}});
    EXPECT_EQ(t["frame"], E().GetClock().FrameCount());
    EXPECT_DOUBLE_EQ(t["time_scale"].get<double>(), 1.0);
    EXPECT_NEAR(t["delta"].get<double>(), 1.0 / 60, 1e-6);
    EXPECT_NEAR(t["game_time"].get<double>(), E().GetClock().GameTime(), 1e-9);

    const json runs = Do({{"cmd", "run"}, {"seconds", 0.5}});
    // A run ends on a whole frame, so it may miss the asked time by up to one frame.
    EXPECT_NEAR(runs["game_time"].get<double>() - t["game_time"].get<double>(), 0.5, 1.0 / 60 + 1e-6);
    // At half scale one real second is half a game second, which tells the two clocks apart.
    E().GetClock().SetTimeScale(0.5f);
    const json real = Do({{"cmd", "run"}, {"seconds", 1}, {"clock", "real"}});
    EXPECT_NEAR(real["real_time"].get<double>() - runs["real_time"].get<double>(), 1.0, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(real["game_time"].get<double>() - runs["game_time"].get<double>(), 0.5, 1.0 / 60 + 1e-6);
    E().GetClock().SetTimeScale(0.f);
    // With no clock named, run counts game time, which stands still at scale 0. The command has to
    // give up by itself instead of holding the game forever.
    const json stuck = Do({{"cmd", "run"}, {"seconds", 1}});
    EXPECT_EQ(stuck["ok"], false) << "a stopped game clock is given up on a minute late";
    EXPECT_NE(stuck["error"].get<std::string>().find("time scale 0"), std::string::npos) << stuck;
    // Put back so that the clock moves again.
    E().GetClock().SetTimeScale(1.f);

    const json names = Do({{"cmd", "commands"}})["commands"];
    // Only looks for these names, so a newly added command doesn't break the test.
    for (const char* n : {"step", "run", "wait_for", "find", "tree", "click", "press", "release", "tap", "key_down",
                          "key_up", "gamepad", "get_pref", "set_pref", "time", "scene", "screenshot", "quit", "commands"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    const json s = Do({{"cmd", "scene"}});
    EXPECT_EQ(s["loading"], false);
    EXPECT_EQ(s["scene"], E().Scenes().ActiveSceneName());
}

TEST_F(AutomationTest, FindDescribesObjectsByNamePathAndTag) {
    const json play = Do({{"cmd", "find"}, {"name", "btnPlay"}});
    // Checked before indexing, as an empty list has no first object.
    ASSERT_EQ(play["objects"].size(), 1u) << play;
    const json& b = play["objects"][0];
    EXPECT_EQ(b["path"], "Canvas/btnPlay");
    EXPECT_EQ(b["active"], true);
    EXPECT_EQ(b["interactable"], true);
    const auto comps = b["components"];
    EXPECT_NE(std::find(comps.begin(), comps.end(), "Button"), comps.end()) << comps;
    EXPECT_NE(std::find(comps.begin(), comps.end(), "RectTransform"), comps.end()) << comps;
    // Centre of a 300x120 (reference units) button 600 left, 300 up of the middle; 1280x720 is
    // 2/3 of the 1920x1080 reference.
    EXPECT_NEAR(b["screen"][0].get<double>(), 640 - 400, 1.0);
    // Screen y runs downwards: 300 units up is 200 pixels above the middle at 360, so 160.
    EXPECT_NEAR(b["screen"][1].get<double>(), 360 - 200, 1.0);
    // The last two entries of rect are width and height: 300 and 120 units at 2/3 scale.
    EXPECT_NEAR(b["rect"][2].get<double>(), 200, 1.0);
    EXPECT_NEAR(b["rect"][3].get<double>(), 80, 1.0);
    EXPECT_FALSE(b.contains("text")) << "the label is a child";

    const json label = Do({{"cmd", "find"}, {"path", "Canvas/btnPlay/Label"}})["objects"];
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(label[0]["text"], "btnPlay");
    EXPECT_EQ(Do({{"cmd", "find"}, {"path", "Canvas/btnHidden"}})["objects"][0]["active"], false);
    // The label's own switch is still on although its parent's is off. active_self tells the two
    // cases apart.
    EXPECT_EQ(Do({{"cmd", "find"}, {"path", "Canvas/btnHidden/Label"}})["objects"][0]["active_self"], true);
    EXPECT_EQ(Do({{"cmd", "find"}, {"name", "btnLocked"}})["objects"][0]["interactable"], false);
    EXPECT_NEAR(Do({{"cmd", "find"}, {"name", "Bar"}})["objects"][0]["fill"].get<double>(), 0.25, 1e-6);
    // Finding nothing is a good answer with an empty list, not an error.
    EXPECT_TRUE(Do({{"cmd", "find"}, {"path", "Canvas/Nothing"}})["objects"].empty());

    const json props = Do({{"cmd", "find"}, {"tag", "Prop"}})["objects"];
    ASSERT_EQ(props.size(), 2u);
    // The crates come in the order they were made, the one ahead first.
    EXPECT_EQ(props[0]["position"], json({0.0, 0.0, 10.0}));
    EXPECT_NEAR(props[0]["screen"][0].get<double>(), 640, 1.0) << "straight ahead: the middle";
    EXPECT_NEAR(props[0]["screen"][1].get<double>(), 360, 1.0);
    EXPECT_TRUE(props[1]["screen"].is_null()) << "behind the camera";
    // A crate has no RectTransform, so the field is left out rather than null.
    EXPECT_FALSE(props[0].contains("rect"));

    // Made after the last frame's layout (a scene that just became active): still placed.
    Button("btnLate", {0.f, -300.f}, &m_play);
    const json late = Do({{"cmd", "find"}, {"name", "btnLate"}})["objects"][0];
    ASSERT_TRUE(late.contains("screen")) << late;
    // 300 units below the centre is 200 pixels further down the screen.
    EXPECT_NEAR(late["screen"][1].get<double>(), 360 + 200, 1.0);
    W().Find("Canvas")->FindChild("btnLate")->SetActive(false);

    const json tree = Do({{"cmd", "tree"}});
    EXPECT_EQ(tree["scene"], E().Scenes().ActiveSceneName());
    std::vector<std::string> roots;
    for (auto& r : tree["roots"]) roots.push_back(r["name"]);
    // Equal names are kept apart as entries of their own, in order of creation.
    EXPECT_EQ(roots, (std::vector<std::string>{"Canvas", "Camera", "Crate", "Crate"}));
    const json& canvas = tree["roots"][0];
    EXPECT_EQ(canvas["children"][1]["name"], "btnHidden");
    // Unlike a search for active objects only, the tree also lists what is switched off.
    EXPECT_EQ(canvas["children"][1]["active"], false);
    EXPECT_EQ(canvas["children"][0]["children"][0]["name"], "Label");
}

TEST_F(AutomationTest, ClickGoesThroughTheHitTestAsAFingerWould) {
    // The reasons have an order: btnLocked also lies under the dim panel, yet the answer is that
    // it is not interactable, so that is checked before the cover.
    struct Case {
        const char* target;
        const char* error;  // null: delivered
        int* counter;
    } cases[] = {
        {"btnPlay", nullptr, &m_play},
        {"Canvas/btnPlay", nullptr, &m_play},
        {"btnHidden", "\"btnHidden\" is not active", &m_hidden},
        {"btnLocked", "\"btnLocked\" is not interactable", &m_locked},
        {"btnUnder", "\"btnUnder\" is covered by \"Dim\"", &m_under},
        {"Bar", "\"Bar\" is not interactable", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The bar has no counter, so only its error is checked.
        const int before = c.counter ? *c.counter : 0;
        const long long frame = E().GetClock().FrameCount();
        // A slash marks the target as a path, otherwise it is sent as a name.
        const bool byPath = std::string(c.target).find('/') != std::string::npos;
        const json a = Do({{"cmd", "click"}, {byPath ? "path" : "name", c.target}});
        if (!c.error) {
            EXPECT_EQ(a["ok"], true) << a;
            EXPECT_EQ(*c.counter, before + 1);
            EXPECT_EQ(a["frame"], frame + 2) << "down for a frame, up for a frame";
        } else {
            EXPECT_EQ(a["ok"], false);
            EXPECT_EQ(a["error"], std::string("click: ") + c.error);
            // The refusal comes before any input is made. The two frames after it would bring out
            // a touch left waiting.
            EXPECT_EQ(E().GetClock().FrameCount(), frame) << "no touch is sent";
            RunFrames(2);
            if (c.counter) {
                EXPECT_EQ(*c.counter, before);
            }
        }
    }
    // Once the dim panel goes, the same button takes the click.
    W().Find("Dim")->SetActive(false);
    EXPECT_EQ(Do({{"cmd", "click"}, {"name", "btnUnder"}})["ok"], true);
    EXPECT_EQ(m_under, 1);

    // press and release are its halves: the click lands on the release.
    EXPECT_EQ(Do({{"cmd", "press"}, {"name", "btnPlay"}})["ok"], true);
    EXPECT_TRUE(W().Find("Canvas")->FindChild("btnPlay")->GetComponent<engine::Button>()->IsPressed());
    // Still the two clicks from the table, by name and by path: a press alone adds none.
    EXPECT_EQ(m_play, 2);
    EXPECT_EQ(Do({{"cmd", "release"}, {"name", "btnPlay"}})["ok"], true);
    EXPECT_EQ(m_play, 3);

    // A tap lands wherever it is sent, reporting what it hit.
    const json tap = Do({{"cmd", "tap"}, {"x", 240}, {"y", 160}});
    // The pixel 240, 160 is the centre of btnPlay: 640 - 400 and 360 - 200.
    EXPECT_EQ(tap["hit"], "Canvas/btnPlay") << tap;
    EXPECT_EQ(m_play, 4);
}

TEST_F(AutomationTest, WaitForEachConditionAndItsTimeout) {
    auto* label = W().Find("Canvas")->FindChild("btnPlay/Label")->GetComponent<engine::Text>();
    engine::GameObject* hidden = W().Find("Canvas")->FindChild("btnHidden");
    // Runs a callback on every frame, including those a waiting command steps, so the scene can
    // change while the test is blocked inside Do.
    struct Driver : engine::Component {
        std::function<void()> fn;
        void Update() override { fn(); }
    };
    auto* d = engine::GameObject::Create("Driver")->AddComponent<Driver>();
    const long long start = E().GetClock().FrameCount();
    // Must be set before the first frame, because Update calls it unchecked and an empty function
    // throws. It holds references to locals, so no frame may run once the test body has returned.
    d->fn = [&] {
        const long long f = E().GetClock().FrameCount() - start;
        if (f == 10) hidden->SetActive(true);
        if (f == 20) label->SetText("Go");
    };
    json a = Do({{"cmd", "wait_for"}, {"active", "btnHidden"}});
    EXPECT_EQ(a["ok"], true) << a;
    // Counted from the call. The next wait starts at frame 10 and sees the text change at 20, so
    // it reports 10 as well.
    EXPECT_EQ(a["frames"], 10);
    a = Do({{"cmd", "wait_for"}, {"text", "Canvas/btnPlay/Label"}, {"equals", "Go"}});
    EXPECT_EQ(a["frames"], 10);
    EXPECT_EQ(Do({{"cmd", "wait_for"}, {"active", "btnHidden"}})["frames"], 0) << "already true: no frame";
    a = Do({{"cmd", "wait_for"}, {"scene", E().Scenes().ActiveSceneName()}});
    EXPECT_EQ(a["frames"], 0);

    a = Do({{"cmd", "wait_for"}, {"active", "btnNowhere"}, {"timeout", 0.5}});
    EXPECT_EQ(a["ok"], false);
    // The message repeats the timeout as it was given and names what was awaited.
    EXPECT_EQ(a["error"], "timed out after 0.5 s waiting for \"btnNowhere\" to be active");
    a = Do({{"cmd", "wait_for"}, {"scene", "Elsewhere"}, {"timeout", 1}});
    EXPECT_EQ(a["error"], "timed out after 1 s waiting for scene \"Elsewhere\" to load");
    // 20 frames for the two waits that came true, none for those already true, then 0.5 s and 1 s
    // at 60 frames a second.
    EXPECT_EQ(E().GetClock().FrameCount() - start, 20 + 30 + 60) << "timeouts count real seconds of held frames";
}

TEST_F(AutomationTest, PrefsKeepTheirTypesAndInputReachesTheGame) {
    struct Case {
        json value;
        const char* type;
    } cases[] = {{7, "int"}, {-3, "int"}, {2.5, "float"}, {"hello", "string"}, {"", "string"}};
    // The stored type follows the JSON value: whole numbers become int, fractions float, and an
    // empty string is still a string. 2.5 is exact as a float, so it compares equal on the way
    // back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        const json set = Do({{"cmd", "set_pref"}, {"key", "K"}, {"value", c.value}});
        EXPECT_EQ(set["type"], c.type) << set;
        const json get = Do({{"cmd", "get_pref"}, {"key", "K"}});
        EXPECT_EQ(get["type"], c.type);
        EXPECT_EQ(get["value"], c.value);
        // Each row starts without the key, so a type left by the row before can't help it pass.
        E().GetStore().DeleteKey("K");
    }
    const json none = Do({{"cmd", "get_pref"}, {"key", "Never"}});
    EXPECT_TRUE(none["value"].is_null());
    // A missing key is answered with null and "none", which keeps it apart from a stored 0 or
    // empty string.
    EXPECT_EQ(none["type"], "none");
    // Written by the game's side, to show that the command reads the same store.
    E().GetStore().SetInt("Coins", 300);
    EXPECT_EQ(Do({{"cmd", "get_pref"}, {"key", "Coins"}})["value"], 300);

    // Key names match whatever their case, and the answer gives the proper spelling.
    EXPECT_EQ(Do({{"cmd", "key_down"}, {"key", "space"}})["key"], "Space");
    // The commands only queue the input and step no frame, so one has to run before the game can
    // see it.
    RunFrames(1);
    EXPECT_TRUE(engine::Input::GetKey(engine::Key::Space));
    Do({{"cmd", "key_up"}, {"key", "Space"}});
    RunFrames(1);
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::Space));
    // Axis and button are sent as two commands and arrive in the same frame.
    Do({{"cmd", "gamepad"}, {"axis", "LeftX"}, {"value", -0.5}});
    Do({{"cmd", "gamepad"}, {"button", "A"}, {"down", true}});
    RunFrames(1);
    EXPECT_NEAR(engine::Input::GetGamepadAxis(0, engine::GamepadAxis::LeftX), -0.5f, 1e-3f);
    EXPECT_TRUE(engine::Input::GetGamepadButton(0, engine::GamepadButton::A));
}

TEST_F(AutomationTest, LaterLayersAddCommandsAndQuitEndsTheRun) {
    m_auto->Register("echo", [](Automation&, const json& req) {
        // A missing argument ends the handler right here, and its error gets the command's name in
        // front. A reason given through Fail goes out as it stands.
        const std::string word = engine::automation::ArgString(req, "word");
        if (word == "no") return engine::automation::Fail("told no");
        return engine::automation::Ok({{"word", word}});
    });
    EXPECT_EQ(Do({{"cmd", "echo"}, {"word", "hi"}})["word"], "hi");
    EXPECT_EQ(Do({{"cmd", "echo"}, {"word", "no"}})["error"], "told no");
    EXPECT_EQ(Do({{"cmd", "echo"}})["error"], "echo: missing argument \"word\" (a string)");
    EXPECT_EQ(Automation::Current(), m_auto.get());
    EXPECT_EQ(Do({{"cmd", "quit"}})["ok"], true);
    // Quit only raises a request, so the answer can still be sent first.
    EXPECT_TRUE(E().App().QuitRequested());
}

// Reads answer lines from a descriptor until `n` have come (or a minute has passed).
std::vector<json> ReadAnswers(int fd, size_t n) {
    std::vector<json> out;
    std::string buf;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (out.size() < n && std::chrono::steady_clock::now() < until) {
        pollfd p{fd, POLLIN, 0};
        // Waits 100 ms at most, so the deadline above is looked at again even when nothing
        // arrives.
        if (poll(&p, 1, 100) <= 0) continue;
        char chunk[4096];
        const ssize_t r = read(fd, chunk, sizeof chunk);
        // The other end has closed or failed. What has been read so far is returned, so callers
        // must check the count.
        if (r <= 0) break;
        buf.append(chunk, size_t(r));
        // One read may bring several lines or only part of one. Whole lines are cut off the front,
        // and the rest stays in buf for the next read.
        for (size_t nl; (nl = buf.find('\n')) != std::string::npos;) {
            out.push_back(json::parse(buf.substr(0, nl)));
            buf.erase(0, nl + 1);
        }
    }
    return out;
}

TEST_F(AutomationTest, StandardInputIsHeldUntilItsEndThenTheRunQuits) {
    // The test writes to in[1] and reads from out[0], and the server has the other two ends.
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    AutomationConfig c;
    c.inFd = in[0];
    c.outFd = out[1];
    // Long enough for the real commands here, while the line of 200 characters goes over it.
    c.maxLine = 64;
    // Drops the fixture's server first. Plain assignment would build the new one while the old was
    // still alive.
    m_auto.reset();
    m_auto = std::make_unique<Automation>(E(), c);
    ASSERT_TRUE(m_auto->Start());
    EXPECT_TRUE(m_auto->Wanted()) << "an open standard input holds the game";
    // Five lines but four answers: the empty one is passed over. The others show that an overlong
    // line doesn't spoil the next, that a carriage return is accepted, and that the last command
    // runs even without a newline.
    const std::string lines = "{\"cmd\":\"step\",\"frames\":3,\"id\":1}\n\n" + std::string(200, 'x') +
                              "\n{\"cmd\":\"scene\",\"id\":2}\r\n{\"cmd\":\"time\",\"id\":3}";  // the last line has no newline
    // Nobody is reading yet. This works because so few bytes fit into the pipe's buffer.
    ASSERT_EQ(write(in[1], lines.data(), lines.size()), ssize_t(lines.size()));
    // Gives the server its end of input. Without it, Serve would go on waiting for commands.
    close(in[1]);
    const long long frame = E().GetClock().FrameCount();
    // Handles everything on this thread. The answers wait in the second pipe until they are read
    // below.
    m_auto->Serve();
    const auto answers = ReadAnswers(out[0], 4);
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[0]["frame"], frame + 3);
    EXPECT_EQ(answers[1]["error"], "line longer than 64 bytes");
    EXPECT_EQ(answers[2]["id"], 2);
    EXPECT_EQ(answers[3]["id"], 3);
    EXPECT_TRUE(E().App().QuitRequested()) << "the end of standard input with no port ends the run";
    EXPECT_FALSE(m_auto->Wanted()) << "and the loop is not called in again";
    // The server goes before the descriptors it was given are closed.
    m_auto.reset();
    close(in[0]);
    close(out[0]);
    close(out[1]);
}

// Opens a blocking connection to this machine and returns its descriptor, which the caller closes,
// or -1 on failure.
int Connect(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

TEST_F(AutomationTest, TcpRoundTripOnALoopbackPortOneClientAtATime) {
    AutomationConfig c;
    c.useStdin = false;
    // Port 0 lets the system pick a free one, so parallel runs don't collide. The real number is
    // known only after Start.
    c.port = 0;
    m_auto.reset();
    m_auto = std::make_unique<Automation>(E(), c);
    std::string error;
    ASSERT_TRUE(m_auto->Start(&error)) << error;
    ASSERT_GT(m_auto->Port(), 0);
    EXPECT_FALSE(m_auto->Wanted()) << "nobody connected: the game runs free";

    // The flag is atomic because both threads use it. The vectors need no lock, as this thread
    // reads them only after the join.
    std::atomic<bool> done{false};
    std::vector<json> first, second;
    // The client needs a thread of its own because it blocks on answers that come only while this
    // thread serves.
    std::thread client([&] {
        const int a = Connect(m_auto->Port());
        const std::string cmds = "{\"cmd\":\"step\",\"frames\":4,\"id\":\"a\"}\n{\"cmd\":\"fly\"}\n";
        (void)!write(a, cmds.data(), cmds.size());
        first = ReadAnswers(a, 2);
        const int b = Connect(m_auto->Port());  // a second client while the first is there
        // The second client sends nothing: the refusal comes just for connecting.
        second = ReadAnswers(b, 1);
        close(b);
        close(a);  // hanging up leaves the game running
        done = true;
    });
    // Safe to take after the client has started, since frames are stepped only by Serve on this
    // thread.
    const long long frame = E().GetClock().FrameCount();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && std::chrono::steady_clock::now() < until) {
        // Serves only when the server asks for it, as the game's loop would, and otherwise sleeps
        // to spare the processor.
        if (m_auto->Wanted()) m_auto->Serve();
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    client.join();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]["id"], "a");
    EXPECT_EQ(first[0]["frame"], frame + 4);
    EXPECT_EQ(first[1]["ok"], false);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]["ok"], false);
    EXPECT_NE(second[0]["error"].get<std::string>().find("one at a time"), std::string::npos);
    // Gives the server up to a second, 200 times 5 ms, to notice the hang-up.
    for (int i = 0; i < 200 && m_auto->Wanted(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // With no client left this call must return by itself instead of waiting for a line.
    m_auto->Serve();
    EXPECT_FALSE(m_auto->Wanted()) << "the dropped client leaves nothing to wait for";
    EXPECT_FALSE(E().App().QuitRequested()) << "a port keeps the run going without a client";

    // The next client gets in.
    std::atomic<bool> done2{false};
    std::vector<json> third;
    // The same exchange once more, to show that the port still listens and that the first client's
    // place was given up.
    std::thread next([&] {
        const int d = Connect(m_auto->Port());
        const std::string q = "{\"cmd\":\"scene\"}\n";
        (void)!write(d, q.data(), q.size());
        third = ReadAnswers(d, 1);
        close(d);
        done2 = true;
    });
    const auto until2 = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done2 && std::chrono::steady_clock::now() < until2) {
        if (m_auto->Wanted()) m_auto->Serve();
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Joined before third is read, for the same reason as above.
    next.join();
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0]["ok"], true);
}

}  // namespace
