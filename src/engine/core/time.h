#pragma once
// The engine clock. Game time is scaled by the time scale; real time is not. Fixed physics steps
// are taken from scaled time, so at time scale 0 no step runs and game-time waits stand still.
namespace engine {

class Clock {
public:
    double GameTime() const { return m_time; }
    float DeltaTime() const { return m_delta; }
    float UnscaledDeltaTime() const { return m_unscaledDelta; }
    double RealTime() const { return m_realTime; }
    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float s) { m_timeScale = s < 0.f ? 0.f : s; }
    float FixedDeltaTime() const { return m_fixedDelta; }
    void SetFixedDeltaTime(float s) { m_fixedDelta = s > 1e-5f ? s : 1e-5f; }
    long long FrameCount() const { return m_frame; }
    bool InFixedStep() const { return m_inFixed; }
    // Largest scaled step one frame may take, so a stall doesn't launch the physics.
    float MaximumDeltaTime() const { return m_maxDelta; }
    void SetMaximumDeltaTime(float s) { m_maxDelta = s; }

    // Starts a frame that took `unscaled` seconds; real time moves by `realElapsed`.
    void BeginFrame(float unscaled, double realElapsed);
    // How many fixed steps this frame owes; consumes them from the accumulator.
    int TakeFixedSteps(int maxSteps);
    void SetInFixedStep(bool b) { m_inFixed = b; }

private:
    double m_time = 0.0;
    double m_realTime = 0.0;
    float m_delta = 0.f;
    float m_unscaledDelta = 0.f;
    float m_timeScale = 1.f;
    float m_fixedDelta = 0.02f;
    float m_maxDelta = 1.f / 3.f;
    double m_accumulator = 0.0;
    long long m_frame = 0;
    bool m_inFixed = false;
};

// Static view of the running engine's clock, as game code reads it.
namespace Time {
double GameTime();
float DeltaTime();
float UnscaledDeltaTime();
double RealTime();
float TimeScale();
void SetTimeScale(float s);
float FixedDeltaTime();
void SetFixedDeltaTime(float s);
long long FrameCount();
}  // namespace Time

}  // namespace engine
