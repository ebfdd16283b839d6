#include "engine/core/time.h"

#include "engine/core/context.h"

#include <algorithm>

namespace engine {

void Clock::BeginFrame(float unscaled, double realElapsed) {
    ++m_frame;
    m_unscaledDelta = std::max(0.f, unscaled);
    m_delta = std::min(m_unscaledDelta, m_maxDelta) * m_timeScale;
    m_time += m_delta;
    m_realTime += std::max(0.0, realElapsed);
    m_accumulator += m_delta;
}

int Clock::TakeFixedSteps(int maxSteps) {
    int n = 0;
    // A small tolerance keeps 1/60 frames with a 1/60 step from drifting a step late.
    while (m_accumulator + 1e-7 >= m_fixedDelta && n < maxSteps) {
        m_accumulator -= m_fixedDelta;
        ++n;
    }
    if (n == maxSteps && m_accumulator > m_fixedDelta) m_accumulator = 0.0;  // drop the backlog
    return n;
}

namespace Time {
static Clock& C() { return Context::Get().GetClock(); }
double GameTime() { return C().GameTime(); }
float DeltaTime() { return C().InFixedStep() ? C().FixedDeltaTime() : C().DeltaTime(); }
float UnscaledDeltaTime() { return C().UnscaledDeltaTime(); }
double RealTime() { return C().RealTime(); }
float TimeScale() { return C().TimeScale(); }
void SetTimeScale(float s) { C().SetTimeScale(s); }
float FixedDeltaTime() { return C().FixedDeltaTime(); }
void SetFixedDeltaTime(float s) { C().SetFixedDeltaTime(s); }
long long FrameCount() { return C().FrameCount(); }
}  // namespace Time

}  // namespace engine
