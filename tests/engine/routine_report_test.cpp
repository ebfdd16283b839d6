// Timed sequences that fail, or whose frames outlive every component, are named in the log with
// their owner, so a broken sequence in a scene of hundreds can be found from one line.
#include "support/engine_fixture.h"

#include "engine/core/game_object.h"

#include <stdexcept>

using namespace engine;
using testing_support::EngineTest;

namespace {

// Sequences that throw after a wait, before any wait, and inside an awaited child.
struct Exploder : Component {
    bool afterChild = false;
    Routine BlowUpLater() {
        co_await NextFrame();
        throw std::runtime_error("fuse lit");
    }
    Routine BlowUpNow() {
        throw std::runtime_error("no fuse");
        // Never reached, but a co_return in the body is what makes this a coroutine. Without it
        // the exception would leave the plain call to BlowUpNow, before StartRoutine had a
        // sequence to report on.
        co_return;
    }
    Routine FailingChild() {
        co_await NextFrame();
        throw std::runtime_error("child burst");
    }
    Routine Parent() {
        co_await FailingChild();
        // Reached only if the await returns normally after the child has failed; an exception
        // passed on to the parent would skip it.
        afterChild = true;
    }
};

// A free function, so no component is tied to it, and it never finishes by itself: its frame lives
// until the Routine holding it is reset.
Routine Hold() {
    for (;;) co_await NextFrame();
}

class RoutineReportTest : public EngineTest {};

}  // namespace

TEST_F(RoutineReportTest, AFailureNamesTheSequenceAndItsOwner) {
    struct Case {
        const char* what;
        Routine (Exploder::*make)();
        const char* sequence;
        const char* message;
    };
    const Case cases[] = {
        {"fails after a wait", &Exploder::BlowUpLater, "BlowUpLater", "fuse lit"},
        {"fails before its first wait", &Exploder::BlowUpNow, "BlowUpNow", "no fuse"},
        {"a nested sequence fails", &Exploder::Parent, "FailingChild", "child burst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case counts exactly one failure and reads the last entry, so lines from the case
        // before must go first.
        m_log.Clear();
        auto* ex = GameObject::Create("crate")->AddComponent<Exploder>();
        ex->StartRoutine((ex->*c.make)());
        // BlowUpNow has already failed inside StartRoutine, while the others fail on a later
        // resume; three frames cover both. For Parent the single error must name the child that
        // threw, not the sequence waiting on it.
        RunFrames(3);
        ASSERT_EQ(m_log.Count("failed", LogLevel::Error), 1);
        const std::string line = m_log.Entries().back().text;
        EXPECT_NE(line.find(c.sequence), std::string::npos) << line;
        EXPECT_NE(line.find("Exploder on 'crate'"), std::string::npos) << line;
        EXPECT_NE(line.find(c.message), std::string::npos) << line;
    }
}

TEST_F(RoutineReportTest, AParentGoesOnAfterItsChildFails) {
    auto* ex = GameObject::Create("crate")->AddComponent<Exploder>();
    ex->StartRoutine(ex->Parent());
    RunFrames(3);
    EXPECT_TRUE(ex->afterChild);
    EXPECT_EQ(ex->RunningRoutines(), 0);
}

TEST_F(RoutineReportTest, FramesKeptOutsideAComponentAreReportedAtShutdown) {
    auto* ex = GameObject::Create("crate")->AddComponent<Exploder>();
    ex->StartRoutine(ex->BlowUpLater());  // owned by the component: gone with the engine
    Routine kept = Hold();                 // owned by nobody the engine knows
    // Shutting down destroys the component and its waiting BlowUpLater, so just one frame, the one
    // held by `kept`, is left to be reported.
    m_engine.reset();
    EXPECT_EQ(m_log.Count("outlived", LogLevel::Warning), 1);
    EXPECT_EQ(m_log.Count("timed sequence Hold"), 1);
    const auto live = LiveRoutines(false);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_NE(live[0].find("Hold"), std::string::npos);
    // Releasing a sequence has to work even with the engine gone, and must take it off the live
    // list.
    kept.Reset();
    EXPECT_TRUE(LiveRoutines(false).empty());
}
