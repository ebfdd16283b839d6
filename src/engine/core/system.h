#pragma once
// An engine-wide service driven by the frame loop (physics, rendering, audio, input...).
namespace engine {

class System {
public:
    virtual ~System() = default;
    virtual void FrameStart() {}           // after the main-thread queue, before any update
    virtual void FixedStep(float /*dt*/) {}  // after each FixedUpdate pass
    virtual void LateFrame() {}            // after LateUpdate (draw here)
    virtual void FrameEnd() {}             // after destroyed objects are gone
};

}  // namespace engine
