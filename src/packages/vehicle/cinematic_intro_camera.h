#pragma once
// The match intro: moves a camera object through a few shots around the player's truck, always
// looking at it: a wide orbit, a low sweep past the wheels, then a rise behind the truck that ends
// near where a chase camera sits. Each shot eases in and out; shots cut from one to the next.
// Runs on game time, so it holds still while the game is paused.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

#include <vector>

namespace pkg::vehicle {

// One camera move, around the target and relative to its heading. Angle 0 is in front of the
// truck, 90 its right side, 180 behind it; heights are above the target's origin.
struct CameraShot {
    float weight = 1.f;  // share of the whole duration
    float fromAngle = 0.f, toAngle = 0.f;
    float fromDistance = 10.f, toDistance = 10.f;
    float fromHeight = 3.f, toHeight = 3.f;
};

class CinematicIntroCamera : public engine::Component {
public:
    CinematicIntroCamera();

    engine::Ref<engine::GameObject> cameraObject;  // the camera to move; this object when unset
    engine::Ref<engine::GameObject> target;        // the truck
    float duration = 6.f;                          // game seconds
    glm::vec3 lookOffset{0.f, 1.f, 0.f};           // look-at point above the target's origin
    bool playOnEnable = true;
    std::vector<CameraShot> shots;                 // the default three unless content replaces them

    void Play();
    // Stops where it is, without the finish event.
    void Stop();
    bool IsPlaying() const { return m_playing; }
    float Elapsed() const { return m_time; }
    engine::Event<> onFinished;

    // Where the camera is at `time` seconds into the intro (for previews and tests).
    void Pose(float time, glm::vec3& position, glm::quat& rotation) const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Place(float time);

    bool m_playing = false;
    float m_time = 0.f;
};

}  // namespace pkg::vehicle
