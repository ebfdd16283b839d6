/*
 * Plays a timed sequence of camera moves around a target. Play restarts the clock, Update advances
 * it, and Place applies the result of Pose to the camera's transform. Pose works from the time and
 * the target's current transform alone, so the camera follows a truck that moves during the intro.
 */
#include "packages/vehicle/cinematic_intro_camera.h"

#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace pkg::vehicle {

using namespace engine;

namespace {
// Smoothstep: 0 and 1 map to themselves with zero slope there, so a move starts and ends at rest;
// 0.25 gives about 0.16.
float Ease(float t) { return t * t * (3.f - 2.f * t); }
float Mix(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

// The weights add up to 1, so the default 6 seconds split into 2.4, 1.8 and 1.8.
CinematicIntroCamera::CinematicIntroCamera()
    : shots{
          // Wide orbit from the front right round to the back.
          {.weight = 0.4f, .fromAngle = 40.f, .toAngle = 140.f, .fromDistance = 16.f, .toDistance = 13.f,
           .fromHeight = 6.f, .toHeight = 4.5f},
          // Low past the wheels down the left side (a monster truck's origin rides high).
          {.weight = 0.3f, .fromAngle = -50.f, .toAngle = -130.f, .fromDistance = 5.5f, .toDistance = 5.5f,
           .fromHeight = -1.1f, .toHeight = -0.8f},
          // Rising behind the truck to about where the chase camera takes over.
          {.weight = 0.3f, .fromAngle = 180.f, .toAngle = 180.f, .fromDistance = 9.f, .toDistance = 7.f,
           .fromHeight = 1.f, .toHeight = 3.f},
      } {}

void CinematicIntroCamera::Play() {
    m_time = 0.f;
    m_playing = true;
    Place(0.f);
}

void CinematicIntroCamera::Stop() { m_playing = false; }

void CinematicIntroCamera::OnEnable() {
    if (playOnEnable) Play();
}

void CinematicIntroCamera::Update() {
    if (!m_playing) return;
    m_time += Time::DeltaTime();
    if (m_time >= duration) {
        // Held at the end, so a long last frame still lands on the final pose. m_playing drops
        // before the event, which lets a handler call Play again.
        m_time = duration;
        Place(m_time);
        m_playing = false;
        onFinished.Invoke();
        return;
    }
    Place(m_time);
}

void CinematicIntroCamera::Pose(float time, glm::vec3& position, glm::quat& rotation) const {
    const GameObject* t = target.Get();
    if (!t || shots.empty()) return;
    float total = 0.f;
    for (const CameraShot& s : shots) total += std::max(0.f, s.weight);
    if (total <= 0.f) return;
    // Which shot, and how far into it.
    float at = std::clamp(duration > 0.f ? time / duration : 1.f, 0.f, 1.f) * total;
    // The end of the last shot stands if rounding leaves `at` just past the final weight.
    const CameraShot* shot = &shots.back();
    float local = 1.f;
    for (const CameraShot& s : shots) {
        const float w = std::max(0.f, s.weight);
        // Shots without weight are skipped, which also avoids dividing by zero. With the default
        // shots, 3 of 6 seconds gives at = 0.5; the first shot takes 0.4, leaving 0.1 of the
        // second's 0.3, a third of the way in.
        if (w > 0.f && at <= w) {
            shot = &s;
            local = at / w;
            break;
        }
        at -= w;
    }
    const float e = Ease(local);
    const Transform& tt = t->transform();
    const glm::vec3 f = tt.Forward();
    // Only the heading is used, so the truck's pitch and roll don't tilt the orbit.
    const float heading = glm::degrees(std::atan2(f.x, f.z));
    const float a = glm::radians(heading + Mix(shot->fromAngle, shot->toAngle, e));
    const glm::vec3 centre = tt.Position();
    position = centre + glm::vec3(std::sin(a), 0.f, std::cos(a)) * Mix(shot->fromDistance, shot->toDistance, e) +
               glm::vec3(0.f, Mix(shot->fromHeight, shot->toHeight, e), 0.f);
    const glm::vec3 look = centre + lookOffset - position;
    if (glm::dot(look, look) > 1e-8f) rotation = LookRotation(look);
}

void CinematicIntroCamera::Place(float time) {
    GameObject* cam = cameraObject.Get();
    Transform& ct = cam ? cam->transform() : transform();
    // Pose leaves its outputs alone when there is no target or no weighted shot, so they start
    // from the current pose and the camera then stays put.
    glm::vec3 p = ct.Position();
    glm::quat r = ct.Rotation();
    Pose(time, p, r);
    ct.SetPosition(p);
    ct.SetRotation(r);
}

}  // namespace pkg::vehicle
