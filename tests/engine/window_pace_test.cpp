// The frame pacer's schedule: on time it sleeps to the due time and keeps the beat; late (the first
// frame, a long one) it goes on at once and starts the beat over.
#include "engine/window/window.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Window;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

TEST(WindowPace, SleepsOnlyWhenAFrameIsEarly) {
    const Clock::time_point t0 = Clock::time_point{} + std::chrono::hours(1);
    const milliseconds period{16};
    const struct {
        const char* what;
        Clock::time_point now, due;
        Clock::duration sleep;
        Clock::time_point nextDue;
    } cases[] = {
        {"the first frame", t0, Clock::time_point{}, Clock::duration::zero(), t0 + period},
        {"early by 10 ms", t0, t0 + milliseconds(10), milliseconds(10), t0 + milliseconds(26)},
        {"exactly due", t0, t0, Clock::duration::zero(), t0 + period},
        {"late by 1 ms", t0 + milliseconds(1), t0, Clock::duration::zero(), t0 + milliseconds(17)},
        {"late by 300 ms", t0 + milliseconds(300), t0, Clock::duration::zero(), t0 + milliseconds(316)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Window::Pace p = Window::NextPace(c.now, c.due, period);
        EXPECT_EQ(p.sleep, c.sleep);
        EXPECT_EQ(p.nextDue, c.nextDue);
    }
}

TEST(WindowPace, EarlyFramesKeepTheBeat) {
    // Frames that each take 5 ms of a 16 ms period end up exactly one period apart.
    const milliseconds period{16};
    Clock::time_point now = Clock::time_point{} + std::chrono::hours(1), due{};
    std::vector<Clock::time_point> shown;
    for (int i = 0; i < 5; ++i) {
        now += milliseconds(5);
        const Window::Pace p = Window::NextPace(now, due, period);
        now += p.sleep;
        due = p.nextDue;
        shown.push_back(now);
    }
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i] - shown[i - 1], period) << i;
}
