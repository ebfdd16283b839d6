// The built-in commands: frames and clocks, queries, input, the store, screenshots, quit.
#include "engine/automation/automation.h"
#include "engine/automation/queries.h"

#include "engine/app/app_services.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

#include <climits>
#include <cmath>

namespace engine::automation {

namespace {

// Far above any finger a device reports, so a scripted touch never takes over a real one.
constexpr int kTouchId = 7001;

// Adds the quotes and escapes nothing, so the result is meant for messages people read, not for
// text that gets parsed again.
std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Reads the counter when called, so handlers that step call it after StepFrames to report the
// frame they reached.
nlohmann::json FrameResult(Engine& e) { return {{"frame", e.GetClock().FrameCount()}}; }

// The object named by "name" or "path".
GameObject& Target(Engine& e, const nlohmann::json& req, std::string* label) {
    // "path" wins when both arguments are given. The label is filled before the lookup, so the
    // error here and the caller's later errors can quote what the script asked for.
    std::string key;
    if (HasArg(req, "path")) key = ArgString(req, "path");
    else if (HasArg(req, "name")) key = ArgString(req, "name");
    else throw CommandError("missing argument \"name\" or \"path\" (the object's name or path, a string)");
    *label = Quoted(key);
    // A "path" with no slash, such as "Menu", is looked up explicitly as a path; a path with a
    // slash, or a "name", goes through ResolveObject.
    GameObject* g = HasArg(req, "path") && key.find('/') == std::string::npos
                        ? [&]() -> GameObject* {
                              auto all = FindObjects(e, FindBy::Path, key);
                              // Among several matches the first active one wins. If none is active
                              // the first match is still returned, so TouchPoint can say "is not
                              // active" instead of this function claiming there is no such object.
                              for (GameObject* o : all)
                                  if (o->ActiveInHierarchy()) return o;
                              return all.empty() ? nullptr : all.front();
                          }()
                        : ResolveObject(e, key);
    if (!g) throw CommandError("no object " + *label + " in the loaded scenes");
    return *g;
}

// Where a touch on this object lands, after the same checks a finger meets: active,
// interactable, and the top-most raycast target at its centre is it or inside it.
glm::vec2 TouchPoint(Engine& e, GameObject& g, const std::string& label) {
    // The checks run from the object itself outwards to what lies over it, each with its own
    // message, so a script learns the first reason a touch would fail. Nothing is injected here,
    // so a refusal leaves no finger down.
    if (!g.ActiveInHierarchy()) throw CommandError(label + " is not active");
    auto* rt = g.GetComponent<RectTransform>();
    if (!rt) throw CommandError(label + " is not a UI element");
    auto* sel = g.GetComponent<Selectable>();
    if (!sel || !sel->IsInteractable()) throw CommandError(label + " is not interactable");
    UiSystem* ui = UiSystem::Current();
    if (!ui) throw CommandError("this run has no UI");
    (void)e;
    ui->Layout();  // this frame's objects, as the next frame's touch will meet them
    // Must follow Layout, since both the rectangle and the raycast depend on where things
    // currently are.
    const glm::vec2 at = rt->ScreenRect().Center();
    Graphic* hit = ui->Raycast(at);
    if (!hit) throw CommandError(label + " takes no touches at its centre");
    // Climbs from the graphic that was hit towards the root. For a button with a text child, the
    // hit may be the child; its parent is the button, so the touch counts. A panel drawn over the
    // button has no such ancestor and ends in the "covered by" error.
    for (GameObject* o = hit->gameObject(); o; o = o->Parent())
        if (o == &g) return at;
    throw CommandError(label + " is covered by " + Quoted(hit->gameObject()->Name()));
}

// Every scripted touch shares one finger id, which is what lets "release" end a touch that an
// earlier "press" began. Injecting steps no frame; the callers do that.
void Touch(Engine& e, glm::vec2 at, TouchPhase phase) { e.GetInput().InjectTouch(kTouchId, at, phase); }

// A missing object or one without a Text gives false instead of an error, so wait_for can keep
// polling for something that has yet to appear.
bool TextEquals(Engine& e, const std::string& key, const std::string& want) {
    GameObject* g = ResolveObject(e, key);
    if (!g) return false;
    auto* t = g->GetComponent<Text>();
    return t && t->text() == want;
}


// Pref type by what reads back: a value of the other types reads as the default.
std::string PrefType(Store& s, const std::string& key) {
    // Each type is tried by reading the key with two different defaults. A stored int 5 reads as 5
    // both times, so it is an int; a stored string reads as 0 and then 1, so it is not. HasKey
    // comes first to tell an absent key from a string.
    if (!s.HasKey(key)) return "none";
    if (s.GetInt(key, 0) == s.GetInt(key, 1)) return "int";
    // Same test with floats. NaN is unequal to itself, so a stored NaN needs the isnan pair or it
    // would be reported as a string.
    const float a = s.GetFloat(key, 0.f), b = s.GetFloat(key, 1.f);
    if (a == b || (std::isnan(a) && std::isnan(b))) return "float";
    return "string";
}

// An absent key is a normal answer: type "none" with a null value.
nlohmann::json PrefAnswer(Store& s, const std::string& key) {
    const std::string type = PrefType(s, key);
    nlohmann::json value = nullptr;
    if (type == "int") value = s.GetInt(key);
    else if (type == "float") value = s.GetFloat(key);
    else if (type == "string") value = s.GetString(key);
    return {{"key", key}, {"value", value}, {"type", type}};
}

// The position in this table is cast straight to GamepadAxis, so the order must match the enum and
// there must be an entry for each value below GamepadAxis::Count.
const char* const kAxisNames[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

}  // namespace

// Each handler receives its own Automation parameter, which hides the outer one, so no handler
// needs to capture it. Registering under a name already taken replaces the earlier command.
void RegisterBuiltins(Automation& a) {
    a.Register("step", [](Automation& a, const nlohmann::json& req) {
        const long long n = ArgInt(req, "frames");
        // Zero is accepted: it steps nothing and reports the current frame.
        if (n < 0) throw CommandError("\"frames\" must not be negative, got " + std::to_string(n));
        a.StepFrames(n);
        return Ok(FrameResult(a.GetEngine()));
    });

    a.Register("run", [](Automation& a, const nlohmann::json& req) {
        const double seconds = ArgNumber(req, "seconds");
        if (seconds <= 0) throw CommandError("\"seconds\" must be more than 0, got " + FormatNumber(seconds));
        const std::string clock = HasArg(req, "clock") ? ArgString(req, "clock") : "game";
        if (clock != "game" && clock != "real")
            throw CommandError("\"clock\" must be \"game\" or \"real\", got " + Quoted(clock));
        Clock& c = a.GetEngine().GetClock();
        const bool game = clock == "game";
        const double start = game ? c.GameTime() : c.RealTime();
        // Rounding can leave the elapsed time a hair short of the goal; the 1e-9 counts that as
        // arrived instead of spending one more frame. Capturing by reference is fine because
        // StepUntil finishes before these locals go away.
        auto there = [&] { return (game ? c.GameTime() : c.RealTime()) - start >= seconds - 1e-9; };
        // On the game clock a time scale of 0 would never get there: give up a minute late.
        const bool ok = a.StepUntil(there, game ? seconds + 60.0 : 1e300, nullptr);
        // With "seconds" 5 on the game clock, 65 real seconds are allowed before this failure. A
        // run that began quitting is not a failure: it falls through and answers with the clocks
        // as far as they got.
        if (!ok && !a.GetEngine().App().QuitRequested())
            return Fail("the game clock did not reach " + FormatNumber(seconds) + " s within " +
                        FormatNumber(seconds + 60.0) + " s of real time (time scale " + FormatNumber(c.TimeScale()) + ")");
        return Ok({{"frame", c.FrameCount()}, {"game_time", c.GameTime()}, {"real_time", c.RealTime()}});
    });

    a.Register("wait_for", [](Automation& a, const nlohmann::json& req) {
        Engine& e = a.GetEngine();
        const double timeout = HasArg(req, "timeout") ? ArgNumber(req, "timeout") : 10.0;
        if (timeout < 0) throw CommandError("\"timeout\" must not be negative, got " + FormatNumber(timeout));
        std::function<bool()> done;
        std::string what;
        // When several conditions are given, the first in the order active, text, scene is used
        // and the others are ignored.
        if (HasArg(req, "active")) {
            const std::string key = ArgString(req, "active");
            what = Quoted(key) + " to be active";
            // The object is looked up again on every check, not held by pointer, because it may be
            // created or destroyed by the frames stepped while waiting.
            done = [&e, key] {
                GameObject* g = ResolveObject(e, key);
                return g && g->ActiveInHierarchy();
            };
        } else if (HasArg(req, "text")) {
            const std::string key = ArgString(req, "text");
            // Read before any frame is stepped, so a request lacking "equals" fails without
            // advancing the game.
            const std::string want = ArgString(req, "equals");
            what = "the text of " + Quoted(key) + " to equal " + Quoted(want);
            done = [&e, key, want] { return TextEquals(e, key, want); };
        } else if (HasArg(req, "scene")) {
            const std::string name = ArgString(req, "scene");
            what = "scene " + Quoted(name) + " to load";
            // Requiring that no load is under way matters when the named scene is already active
            // but another load has started.
            done = [&e, name] { return !e.Scenes().IsLoading() && e.Scenes().ActiveSceneName() == name; };
        } else {
            throw CommandError("needs one of \"active\", \"text\" (with \"equals\") or \"scene\"");
        }
        long long frames = 0;
        if (!a.StepUntil(done, timeout, &frames)) {
            // StepUntil can also come back false because the run is quitting, so that is told
            // apart from a real timeout.
            if (e.App().QuitRequested()) return Fail("the run quit while waiting for " + what);
            return Fail("timed out after " + FormatNumber(timeout) + " s waiting for " + what);
        }
        return Ok({{"frames", frames}});
    });

    a.Register("find", [](Automation& a, const nlohmann::json& req) {
        FindBy by;
        std::string key;
        // The first of name, path and tag that is present decides the search. The final branch
        // throws, so the search kind is set whenever execution goes on.
        if (HasArg(req, "name")) by = FindBy::Name, key = ArgString(req, "name");
        else if (HasArg(req, "path")) by = FindBy::Path, key = ArgString(req, "path");
        else if (HasArg(req, "tag")) by = FindBy::Tag, key = ArgString(req, "tag");
        else throw CommandError("needs one of \"name\", \"path\" or \"tag\"");
        // No match is not an error here: the answer is then an empty "objects" array.
        const std::vector<GameObject*> found = FindObjects(a.GetEngine(), by, key);
        // A scene that became active at the end of the last frame has not been laid out yet.
        for (GameObject* g : found)
            if (auto* rt = g->GetComponent<RectTransform>(); rt && !rt->LaidOut()) {
                // One layout pass covers all the objects found, so the loop stops at the first
                // that needs it. It has to come before Describe.
                if (UiSystem* ui = UiSystem::Current()) ui->Layout();
                break;
            }
        nlohmann::json objects = nlohmann::json::array();
        for (GameObject* g : found) objects.push_back(Describe(*g));
        return Ok({{"objects", std::move(objects)}});
    });

    a.Register("tree", [](Automation& a, const nlohmann::json& req) {
        SceneManager& sm = a.GetEngine().Scenes();
        // The active scene is the default. If it also bears the requested name it is kept by the
        // empty branch below, ahead of a persistent scene with the same name.
        Scene* s = sm.ActiveScene();
        if (HasArg(req, "scene")) {
            const std::string name = ArgString(req, "scene");
            if (s && s->Name() == name) {
            } else if (sm.PersistentScene() && sm.PersistentScene()->Name() == name) {
                s = sm.PersistentScene();
            } else {
                return Fail("no loaded scene " + Quoted(name) + "; loaded: " + Quoted(sm.ActiveSceneName()) + ", " +
                            Quoted(sm.PersistentScene()->Name()));
            }
        }
        // Reached with null just when no "scene" was given, since the branches above either settle
        // on a scene or fail.
        if (!s) return Fail("no scene is loaded");
        return Ok(Tree(*s));
    });

    a.Register("click", [](Automation& a, const nlohmann::json& req) {
        std::string label;
        GameObject& g = Target(a.GetEngine(), req, &label);
        // Works out the point before any touch is injected. After the first step only this copied
        // point is used, as that frame may destroy the object.
        const glm::vec2 at = TouchPoint(a.GetEngine(), g, label);
        Touch(a.GetEngine(), at, TouchPhase::Began);
        a.StepFrames(1);
        // Began and Ended are a frame apart, so the game sees the finger down for a whole frame
        // before it lifts.
        Touch(a.GetEngine(), at, TouchPhase::Ended);
        a.StepFrames(1);
        return Ok(FrameResult(a.GetEngine()));
    });

    a.Register("press", [](Automation& a, const nlohmann::json& req) {
        std::string label;
        GameObject& g = Target(a.GetEngine(), req, &label);
        const glm::vec2 at = TouchPoint(a.GetEngine(), g, label);
        // The finger stays down when this command returns, so a script can step or run frames
        // while holding, then send "release".
        Touch(a.GetEngine(), at, TouchPhase::Began);
        a.StepFrames(1);
        return Ok(FrameResult(a.GetEngine()));
    });

    a.Register("release", [](Automation& a, const nlohmann::json& req) {
        std::string label;
        GameObject& g = Target(a.GetEngine(), req, &label);
        // Skips the TouchPoint checks on purpose of the press already made: an inactive, covered
        // or disabled object can still be let go, though it must still exist and have a
        // RectTransform.
        auto* rt = g.GetComponent<RectTransform>();
        if (!rt) throw CommandError(label + " is not a UI element");
        // Let go where the finger is, even if the button went away under it meanwhile.
        glm::vec2 at = rt->ScreenRect().Center();
        // If the press was at (100, 50) and the button has since slid to (300, 50), Ended goes to
        // (100, 50). The object's centre serves only when no scripted finger is down.
        InputState& in = a.GetEngine().GetInput();
        for (int i = 0; i < in.TouchCount(); ++i)
            if (in.GetTouch(i).fingerId == kTouchId) at = in.GetTouch(i).position;
        Touch(a.GetEngine(), at, TouchPhase::Ended);
        a.StepFrames(1);
        return Ok(FrameResult(a.GetEngine()));
    });

    a.Register("tap", [](Automation& a, const nlohmann::json& req) {
        // Raw coordinates, with none of the checks "click" makes, so a tap may land on empty
        // space.
        const glm::vec2 at(static_cast<float>(ArgNumber(req, "x")), static_cast<float>(ArgNumber(req, "y")));
        Touch(a.GetEngine(), at, TouchPhase::Began);
        a.StepFrames(1);
        Touch(a.GetEngine(), at, TouchPhase::Ended);
        a.StepFrames(1);
        nlohmann::json r = FrameResult(a.GetEngine());
        // The raycast runs after both frames, so "hit" names what is top-most once the tap has had
        // its effect. The field is left out when nothing is there.
        if (UiSystem* ui = UiSystem::Current())
            if (Graphic* hit = ui->Raycast(at)) r["hit"] = ObjectPath(*hit->gameObject());
        return Ok(r);
    });

    // One handler body serves both commands. The flag is captured by value because the handler
    // outlives the loop.
    for (const bool down : {true, false}) {
        a.Register(down ? "key_down" : "key_up", [down](Automation& a, const nlohmann::json& req) {
            const std::string name = ArgString(req, "key");
            const Key k = KeyFromName(name);
            if (k == Key::None) {
                std::string known;
                for (int i = 1; i < static_cast<int>(Key::Count); ++i)
                    known += (known.empty() ? "" : ", ") + std::string(KeyName(static_cast<Key>(i)));
                throw CommandError("unknown key " + Quoted(name) + "; keys: " + known);
            }
            // No frame is stepped, so several keys can be set before a later "step" or "run" lets
            // the game see them together.
            a.GetEngine().GetInput().InjectKey(k, down);
            // Answers with the engine's own name for the key, not an echo of the request.
            return Ok({{"key", std::string(KeyName(k))}});
        });
    }

    a.Register("gamepad", [](Automation& a, const nlohmann::json& req) {
        const long long pad = HasArg(req, "pad") ? ArgInt(req, "pad") : 0;
        if (pad < 0 || pad >= kMaxGamepads)
            throw CommandError("\"pad\" must be 0 to " + std::to_string(kMaxGamepads - 1) + ", got " + std::to_string(pad));
        InputState& in = a.GetEngine().GetInput();
        const int p = static_cast<int>(pad);
        // A pad is connected on first use, so scripts need no separate connect command.
        if (!in.GamepadConnected(p)) in.InjectGamepadConnected(p, true);
        // "axis" is handled first and returns, so a "button" in the same request is ignored.
        if (HasArg(req, "axis")) {
            const std::string name = ArgString(req, "axis");
            int axis = -1;
            for (int i = 0; i < static_cast<int>(GamepadAxis::Count); ++i)
                if (name == kAxisNames[i]) axis = i;
            if (axis < 0)
                throw CommandError("unknown axis " + Quoted(name) +
                                   "; axes: LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger");
            const double v = ArgNumber(req, "value");
            // The same range applies to triggers as to sticks.
            if (v < -1.0 || v > 1.0) throw CommandError("\"value\" must be -1 to 1, got " + FormatNumber(v));
            in.InjectGamepadAxis(p, static_cast<GamepadAxis>(axis), static_cast<float>(v));
            return Ok({{"pad", pad}, {"axis", name}, {"value", v}});
        }
        if (HasArg(req, "button")) {
            const std::string name = ArgString(req, "button");
            // Success is reported through this flag, so the returned button must not be used until
            // it has been checked.
            bool ok = false;
            const GamepadButton b = GamepadButtonFromName(name, &ok);
            if (!ok)
                throw CommandError("unknown button " + Quoted(name) +
                                   "; buttons: A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, "
                                   "RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight");
            const bool down = ArgBool(req, "down");
            in.InjectGamepadButton(p, b, down);
            return Ok({{"pad", pad}, {"button", name}, {"down", down}});
        }
        throw CommandError("needs \"axis\" (with \"value\") or \"button\" (with \"down\")");
    });

    a.Register("get_pref", [](Automation& a, const nlohmann::json& req) {
        return Ok(PrefAnswer(a.GetEngine().GetStore(), ArgString(req, "key")));
    });

    a.Register("set_pref", [](Automation& a, const nlohmann::json& req) {
        const std::string key = ArgString(req, "key");
        if (key.empty()) throw CommandError("\"key\" must not be empty");
        if (!HasArg(req, "value")) throw CommandError("missing argument \"value\" (a number or a string)");
        // The const operator[] requires the key to exist, so the HasArg check above must stay
        // ahead of it.
        const nlohmann::json& v = req["value"];
        Store& s = a.GetEngine().GetStore();
        // How the number is written picks the stored type: 5 is kept as an int, 5.0 as a float. An
        // integer such as 2147483648 is refused, not turned into a float.
        if (v.is_number_integer()) {
            const long long i = v.get<long long>();
            if (i < INT_MIN || i > INT_MAX) throw CommandError("\"value\" " + v.dump() + " does not fit a stored int");
            s.SetInt(key, static_cast<int>(i));
        } else if (v.is_number_float()) {
            // Narrowing can overflow: 1e39 is a valid double but becomes infinite as a float, and
            // is refused before anything is stored.
            const float f = v.get<float>();
            if (!std::isfinite(f)) throw CommandError("\"value\" " + v.dump() + " does not fit a stored float");
            s.SetFloat(key, f);
        } else if (v.is_string()) {
            s.SetString(key, v.get<std::string>());
        } else {
            throw CommandError("\"value\" must be a number or a string, got " + v.dump());
        }
        // Reads the value back from the store, so the script sees what was kept; 0.1, for
        // instance, comes back as the nearest float.
        return Ok(PrefAnswer(s, key));
    });

    a.Register("time", [](Automation& a, const nlohmann::json&) {
        Clock& c = a.GetEngine().GetClock();
        return Ok({{"time_scale", c.TimeScale()},
                   {"game_time", c.GameTime()},
                   {"real_time", c.RealTime()},
                   {"delta", c.DeltaTime()},
                   {"frame", c.FrameCount()}});
    });

    // The device clock moved while the game runs, as a player may: date-based features and due
    // notifications read it from the next frame on.
    a.Register("clock_offset", [](Automation& a, const nlohmann::json& req) {
        AppServices& app = a.GetEngine().App();
        // Without "seconds" the command changes nothing and just reports the current offset and
        // clock.
        if (HasArg(req, "seconds")) {
            // The limit is 10000 years of 365.25 days of 86400 seconds, with both ends accepted.
            const long long s = ArgInt(req, "seconds");
            // Kept within ten thousand years either way, so the offset clock cannot wrap.
            if (s < -315576000000LL || s > 315576000000LL)
                throw CommandError("\"seconds\" must be within 315576000000 either way, got " + std::to_string(s));
            app.SetClockOffset(s);
        }
        return Ok({{"offset", app.ClockOffset()}, {"wall_clock", app.WallClockSeconds()}});
    });

    a.Register("scene", [](Automation& a, const nlohmann::json&) {
        // Takes no frames, so a script waiting for a load should use wait_for, which steps the
        // game as it checks.
        SceneManager& sm = a.GetEngine().Scenes();
        return Ok({{"scene", sm.ActiveSceneName()}, {"loading", sm.IsLoading()}});
    });

    a.Register("screenshot", [](Automation& a, const nlohmann::json& req) {
        const std::string path = ArgString(req, "path");
        // Calling an empty std::function throws bad_function_call, so the unset case is answered
        // here with a readable reason.
        if (!a.screenshot) return Fail("screenshot needs a window: this run is headless");
        std::string error;
        if (!a.screenshot(path, &error)) return Fail("cannot write " + Quoted(path) + ": " + error);
        return Ok({{"path", path}});
    });

    a.Register("quit", [](Automation& a, const nlohmann::json&) {
        // The checkpoint comes before the quit request. The handler then returns normally, so the
        // script still gets an answer line.
        a.GetEngine().GetStore().Checkpoint();
        a.GetEngine().App().Quit();
        return Ok({{"frame", a.GetEngine().GetClock().FrameCount()}});
    });

    // The names are gathered when asked, so commands registered later by other layers are listed
    // too.
    a.Register("commands", [](Automation& a, const nlohmann::json&) { return Ok({{"commands", a.CommandNames()}}); });
}

}  // namespace engine::automation
