#pragma once
// Puts a truck that lies on its side or roof back on its wheels: once it has lain there, slow and
// still, for `lyingSeconds`, it is lifted, turned upright about its own heading and set down, in a
// short animation of `liftSeconds` + `turnSeconds` + `setDownSeconds`. Player's truck and AI cars
// alike, so no one waits out a match on its side. Also counts the time spent lying there.
// Where it lay is no place to stand (hung on a ramp's edge, a rock, a wreck), it is carried to the
// nearest level ground within `searchRadius` before it is set down, or it would tip again.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics.h"

class SelfRighting : public engine::Component {
public:
    enum class Phase { Watching, Lifting, Turning, SettingDown };

    // Tilted past this (the cosine of the truck's up axis with the world's, 0.5 = 60 degrees) it
    // counts as on its side; past `leanCosine` (25 degrees) too when one or two wheels touch (a
    // monster truck's big wheels hold it at 30-40 degrees, leaning on a wheel and its flank).
    float sideCosine = 0.5f;
    float leanCosine = 0.906f;
    // Slower than these (m/s, rad/s) it counts as lying still.
    float lowSpeed = 4.f;
    float lowSpin = 3.f;
    float lyingSeconds = 2.f;
    // A jolt shorter than this (a ram, a wheel catching) does not start the wait over.
    float graceSeconds = 0.5f;
    float liftSeconds = 0.25f;
    float turnSeconds = 0.4f;
    float setDownSeconds = 0.3f;
    float liftHeight = 1.6f;  // m, clear of the ground for the turn
    // Lowest it is set down to, from where it lay (m); it is let go as soon as two wheels touch.
    float dropHeight = 0.3f;

    float searchRadius = 8.f;  // m
    // Ground under the four wheels within this of each other (m), and no steeper than `levelCosine`.
    float levelStep = 0.45f;
    float levelCosine = 0.8f;

    // Game seconds spent lying on its side or roof (slow, for longer than `graceSeconds`), and
    // being righted until it is no longer on its side, since it started.
    double secondsOnSide = 0.0;
    int timesRighted = 0;

    Phase CurrentPhase() const { return m_phase; }
    bool Righting() const { return m_phase != Phase::Watching; }
    // Whether the truck is on its side or roof now (whatever its speed).
    bool OnItsSide() const;
    // Where the truck is being carried (its lay spot unless that was not level).
    glm::vec3 SetDownSpot() const { return m_to; }

protected:
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void Begin();
    void Animate(float dt);
    void Finish();
    // The truck's own root height over the ground, read off its wheels while it stands on all four.
    void MeasureStance();
    // Ground height under the footprint centred at `at` with `rotation`, if it is level there.
    bool LevelGroundAt(const glm::vec3& at, const glm::quat& rotation, float& groundY) const;
    // The nearest hit of a ray, triggers and the truck's own body left out.
    bool CastPastItself(const glm::vec3& from, const glm::vec3& direction, float length, engine::RaycastHit& hit) const;
    // Nothing between the spot and where the truck lay (no wall: the same side of it).
    bool OpenWayBack(const glm::vec3& spot, float groundY) const;
    glm::vec3 FindSetDownSpot();

    Phase m_phase = Phase::Watching;
    float m_lying = 0.f;
    float m_up = 0.f;  // time since it last lay still on its side
    float m_counted = 0.f;  // of m_lying, what secondsOnSide already has
    float m_phaseTime = 0.f;
    glm::vec3 m_from{0.f};
    glm::vec3 m_to{0.f};
    float m_carryHeight = 0.f;  // root height of the turn, over both spots
    float m_stance = -1.f;      // < 0 until measured
    glm::vec2 m_halfFootprint{0.f};
    glm::quat m_fromRotation{1.f, 0.f, 0.f, 0.f};
    glm::quat m_upright{1.f, 0.f, 0.f, 0.f};
    bool m_balancerWasOn = false;
    bool m_landed = false;
};
