// Timed sequences: resume frames of every wait kind, time scale 0 against real time, stopping rules.
#include "support/engine_fixture.h"

#include "engine/core/game_object.h"

#include <functional>
#include <string>

using namespace engine;
using testing_support::EngineTest;

namespace {

// Notes the frame in which a sequence goes on and how far it got; a frame of -1 means it has not
// happened.
struct Probe : Component {
    long long resumedFrame = -1;
    int steps = 0;
    bool cleaned = false;
    bool flag = false;
    // Set: the next Update starts WaitThenMark on this wait and notes the frame.
    std::function<WaitAwaiter()> startInUpdate;
    long long startedFrame = -1;

    void Update() override {
        if (!startInUpdate) return;
        startedFrame = Time::FrameCount();
        StartRoutine(WaitThenMark(startInUpdate()));
        // Cleared so that later Updates don't start the wait again and overwrite startedFrame.
        startInUpdate = nullptr;
    }

    // Taken by value so the wait lives in the coroutine's own frame; a reference would dangle once
    // the caller's temporary was gone and the sequence still suspended.
    Routine WaitThenMark(WaitAwaiter w) {
        co_await std::move(w);
        resumedFrame = Time::FrameCount();
    }
    Routine Counting() { return CountInto(&steps, &cleaned); }
    // Counts into storage that may outlive the probe, so a destroyed probe can still be checked.
    static Routine CountInto(int* counter, bool* cleanedFlag) {
        // The loop below never ends, so this destructor can only run when the suspended frame
        // itself is destroyed. A set flag therefore proves that the sequence was really torn down
        // and not merely left unresumed.
        struct Guard {
            bool* f;
            ~Guard() { *f = true; }
        } g{cleanedFlag};
        for (;;) {
            // Counts before waiting, so the first count falls inside StartRoutine and n frames
            // later the counter stands at n + 1.
            ++*counter;
            co_await NextFrame();
        }
    }
    // Takes n steps with a wait after each, so it ends on the resume after the last wait: Child(3)
    // steps at the start and in frames 1 and 2, and finishes in frame 3.
    Routine Child(int n) {
        for (int i = 0; i < n; ++i) {
            ++steps;
            co_await NextFrame();
        }
    }
    Routine Parent() {
        co_await Child(3);
        resumedFrame = Time::FrameCount();
    }
    Routine Instant() {
        ++steps;
        co_return;
    }
};

class RoutineTest : public EngineTest {
protected:
    Probe* MakeProbe() {
        GameObject* g = GameObject::Create("probe");
        return g->AddComponent<Probe>();
    }
};

struct WaitCase {
    const char* name;
    // A factory, not a ready wait: the wait is made only after the case has its fresh engine and
    // time scale, and for inUpdate cases only inside the Update itself.
    std::function<WaitAwaiter()> make;
    float timeScale;
    long long expectedFrame;  // frames after the start, 1/60 s frames; -1: never
    bool inUpdate = false;    // started inside the probe's Update, just before its routines resume
};

}  // namespace

TEST_F(RoutineTest, ResumeFrameOfEachWait) {
    // Game waits add up scaled time: at scale 0.5 a frame is worth 1/120 s, so 0.5 s takes 60
    // frames, and at scale 0 the sum never grows. Real waits and frame counts ignore the scale.
    const WaitCase cases[] = {
        {"next frame", [] { return NextFrame(); }, 1.f, 1},
        {"three frames", [] { return Frames(3); }, 1.f, 3},
        {"zero seconds still yields", [] { return Wait(0.f); }, 1.f, 1},
        {"half a game second", [] { return Wait(0.5f); }, 1.f, 30},
        {"half a game second at half speed", [] { return Wait(0.5f); }, 0.5f, 60},
        {"game wait at time scale 0 never ends", [] { return Wait(0.5f); }, 0.f, -1},
        {"real wait at time scale 0 ends on time", [] { return WaitReal(0.5f); }, 0.f, 30},
        {"real wait at time scale 0.01", [] { return WaitReal(1.f); }, 0.01f, 60},
        {"frames at time scale 0", [] { return Frames(2); }, 0.f, 2},
        // Started inside an Update, the same frame's resume pass must not end the wait.
        {"zero seconds from an Update", [] { return Wait(0.f); }, 1.f, 1, true},
        {"condition already true from an Update", [] { return Until([] { return true; }); }, 1.f, 1, true},
        {"real wait of zero from an Update", [] { return WaitReal(0.f); }, 1.f, 1, true},
        {"next frame from an Update", [] { return NextFrame(); }, 1.f, 1, true},
        {"half a game second from an Update", [] { return Wait(0.5f); }, 1.f, 30, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is already set up when the body starts, so it is torn down first. A fresh
        // engine for each case keeps time scale, frame count and old probes from carrying over.
        TearDown();
        SetUp();
        Time::SetTimeScale(c.timeScale);
        Probe* p = MakeProbe();
        long long start = Time::FrameCount();
        if (c.inUpdate) {
            p->startInUpdate = c.make;
        } else {
            p->StartRoutine(p->WaitThenMark(c.make()));
        }
        // Far beyond the longest expected wait of 60 frames, so a probe that has not resumed by
        // now counts as never.
        RunFrames(200);
        if (c.inUpdate) {
            ASSERT_GE(p->startedFrame, 0) << "the probe never started its wait";
            // The wait began inside the first Update, not when the probe was made, so its frames
            // are counted from there.
            start = p->startedFrame;
        }
        // An unset frame is mapped to -1 before subtracting; otherwise "never" would come out as
        // -1 - start and vary with the start frame.
        EXPECT_EQ(p->resumedFrame < 0 ? -1 : p->resumedFrame - start, c.expectedFrame);
    }
}

TEST_F(RoutineTest, UntilWaitsForTheCondition) {
    Probe* p = MakeProbe();
    p->StartRoutine(p->WaitThenMark(Until([p] { return p->flag; })));
    RunFrames(5);
    EXPECT_EQ(p->resumedFrame, -1);
    p->flag = true;
    RunFrames(1);
    // The flag is raised between frames 5 and 6, so the next check of the condition ends the wait.
    // The absolute number holds because nothing ran before the start.
    EXPECT_EQ(p->resumedFrame, 6);
}

TEST_F(RoutineTest, RunsToFirstWaitInsideStart) {
    Probe* p = MakeProbe();
    p->StartRoutine(p->Counting());
    EXPECT_EQ(p->steps, 1);
    RunFrames(3);
    // One count inside the start and one in each of three frames. Instant then adds the fifth
    // without a frame passing.
    EXPECT_EQ(p->steps, 4);
    auto h = p->StartRoutine(p->Instant());
    EXPECT_EQ(p->steps, 5);
    EXPECT_FALSE(h) << "a routine that ends at once leaves no handle";
}

TEST_F(RoutineTest, NestedRoutineRunsBeforeTheParentGoesOn) {
    Probe* p = MakeProbe();
    p->StartRoutine(p->Parent());
    EXPECT_EQ(p->steps, 1);
    RunFrames(5);
    EXPECT_EQ(p->steps, 3);
    // The parent goes on in the same frame in which the child ends; a hand-over that cost an extra
    // frame would give 4.
    EXPECT_EQ(p->resumedFrame, 3);
}

TEST_F(RoutineTest, StopRulesAndCleanUp) {
    struct Case {
        const char* name;
        std::function<void(Probe*, RoutineHandle)> stop;
        bool stops;
        bool destroys;
        int steps;  // 3 by the stop; the stop itself comes between frames
    };
    const Case cases[] = {
        {"deactivating the object", [](Probe* p, RoutineHandle) { p->gameObject()->SetActive(false); }, true, false, 3},
        // The object goes at the end of the next frame, after that frame's resume.
        {"destroying the object", [](Probe* p, RoutineHandle) { Destroy(p->gameObject()); }, true, true, 4},
        {"stop by handle", [](Probe* p, RoutineHandle h) { p->StopRoutine(h); }, true, false, 3},
        {"stop all", [](Probe* p, RoutineHandle) { p->StopAllRoutines(); }, true, false, 3},
        {"disabling the component alone", [](Probe* p, RoutineHandle) { p->SetEnabled(false); }, false, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe* p = MakeProbe();
        // Turns false once the probe is destroyed, which tells the code below whether p may still
        // be used.
        Ref<Probe> ref(p);
        int steps = 0;
        bool cleaned = false;
        auto h = p->StartRoutine(Probe::CountInto(&steps, &cleaned));
        RunFrames(2);
        ASSERT_EQ(steps, 3);
        c.stop(p, h);
        RunFrames(1);
        EXPECT_EQ(static_cast<bool>(ref), !c.destroys);
        EXPECT_EQ(cleaned, c.stops) << "scope guards run when a sequence is stopped, and only then";
        RunFrames(2);
        // Two more frames add nothing to a stopped sequence. With only the component disabled it
        // goes on: 4 after the first frame, then 6.
        EXPECT_EQ(steps, c.stops ? c.steps : c.steps + 2);
        // A probe that outlived its stop is destroyed here, which is what finally cleans up the
        // sequence of the disabled component. It must happen within this pass, since the sequence
        // holds pointers to the local steps and cleaned.
        if (ref) {
            Destroy(p->gameObject());
            RunFrames(1);
        }
        EXPECT_TRUE(cleaned);
    }
}

TEST_F(RoutineTest, InvokeAndCancel) {
    Probe* p = MakeProbe();
    int calls = 0;
    p->OnMessage("Ping", [&] { ++calls; });
    p->Invoke("Ping", 0.5f);
    p->Invoke("Ping", 1.0f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    RunFor(0.6f);
    EXPECT_EQ(calls, 1);
    // The call due at 0.5 s has run; this drops the one due at 1.0 s, which the next second would
    // otherwise reach.
    p->CancelInvoke("Ping");
    RunFor(1.f);
    EXPECT_EQ(calls, 1);
    p->Invoke("Ping", 0.f, 0.25f);
    RunFor(1.01f);
    // One call was counted before, so this asks for at least four more from a call that starts at
    // once and repeats every 0.25 s for about a second.
    EXPECT_GE(calls, 5);
    p->CancelInvoke();
    EXPECT_FALSE(p->IsInvoking("Ping"));
}

TEST_F(RoutineTest, ClockScalesGameTimeButNotRealTime) {
    E().GetClock().SetFixedDeltaTime(0.02f);
    int fixedSteps = 0;
    struct Stepper : Component {
        int* n;
        explicit Stepper(int* c) : n(c) {}
        void FixedUpdate() override { ++*n; }
    };
    GameObject::Create("s")->AddComponent<Stepper>(&fixedSteps);
    RunFor(1.f);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-3);
    // 1 s in steps of 0.02 s gives 50; the tolerance of one allows for rounding where a step falls
    // on a frame's edge.
    EXPECT_NEAR(fixedSteps, 50, 1);
    Time::SetTimeScale(0.f);
    RunFor(1.f);
    EXPECT_NEAR(Time::GameTime(), 1.0, 1e-3);
    EXPECT_NEAR(Time::RealTime(), 2.0, 1e-3);
    EXPECT_NEAR(fixedSteps, 50, 1) << "no physics step at time scale 0";
    Time::SetTimeScale(1.f);
    Time::SetFixedDeltaTime(0.004f);
    RunFor(0.2f);
    // 0.2 s in steps of 0.004 s adds 50 to the earlier 50. At the old step of 0.02 s only 10 would
    // have been added.
    EXPECT_NEAR(fixedSteps, 100, 2) << "a changed fixed step takes effect at once";
}
