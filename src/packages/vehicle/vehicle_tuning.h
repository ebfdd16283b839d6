#pragma once
// Plain handling data for a truck, so content can fill it from data files. Units: metres, kg,
// newtons, seconds, degrees for angles, km/h where a name says so.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace pkg::vehicle {

// One wheel: size, spring and grip. Spring and damper rates are per kilogram of chassis (the
// raycast vehicle multiplies them by the chassis mass), so a heavier truck sits the same.
struct WheelSettings {
    float radius = 1.0f;
    float width = 0.9f;
    float suspensionRestLength = 1.0f;  // hard point to wheel centre with the spring unloaded
    float suspensionTravel = 0.7f;      // how far it can compress from rest
    float suspensionStiffness = 12.f;   // (N/m)/kg: sag under a quarter of the weight is g/(4k)
    float dampingCompression = 1.6f;    // (N·s/m)/kg while compressing
    float dampingRelaxation = 2.2f;     // (N·s/m)/kg while extending
    float bumpStop = 3.f;               // extra stiffness factor over the last quarter of travel
    float frictionSlip = 1.4f;          // grip: friction force limit over load
    float rollInfluence = 0.08f;        // 0: side grip never rolls the body, 1: real lever arm
    bool steered = false;
    bool powered = true;
    bool handbrake = false;
};

struct VehicleTuning {
    // Body. The builder shapes the chassis from these; the controller sets the mass.
    float mass = 2800.f;
    glm::vec3 chassisSize{2.0f, 0.8f, 4.6f};
    glm::vec3 chassisCenter{0.f, 0.2f, 0.f};
    glm::vec3 cabinSize{1.8f, 0.8f, 1.8f};
    glm::vec3 cabinCenter{0.f, 1.0f, -0.3f};
    glm::vec3 centerOfMass{0.f, -0.5f, 0.f};  // heavy axles sit low
    float halfTrack = 1.45f;   // wheel hard points at x = ±halfTrack
    float frontAxle = 1.75f;   // z of the front hard points
    float rearAxle = -1.75f;   // z of the rear hard points
    float axleHeight = 0.f;    // y of the hard points
    WheelSettings frontWheels{.steered = true};
    WheelSettings rearWheels{.handbrake = true};

    // Engine: force at the wheels, all powered wheels together, times the curve.
    float engineForce = 20000.f;
    // Curve of force over speed: x = speed / top speed (0..1), y = factor. Must end at y 0 for
    // the top speed to hold on the flat.
    std::vector<glm::vec2> torqueCurve{{0.f, 1.f}, {0.35f, 1.f}, {0.75f, 0.7f}, {0.92f, 0.35f}, {1.f, 0.f}};
    float topSpeedKmh = 110.f;
    float reverseTopSpeedKmh = 35.f;
    float reverseForceScale = 0.7f;
    float brakeForce = 22000.f;      // all wheels together at full brake
    float handbrakeForce = 14000.f;  // rear wheels
    float handbrakeGrip = 0.6f;      // rear grip factor while the handbrake is held
    float engineBrakeForce = 2500.f; // coasting, no pedal
    float inputDeadZone = 0.05f;

    // Steering.
    float maxSteerAngle = 34.f;        // at a standstill
    float highSpeedSteerAngle = 9.f;   // at top speed
    float steerRate = 140.f;           // deg/s the front wheels turn
    float rearSteerFactor = 0.f;       // monster-truck crab steer: rear wheels turn -factor × front

    // Stability on the ground.
    float downforce = 2.5f;            // N per (m/s)² while a wheel touches
    float antiRoll = 30000.f;          // N per unit of compression difference across an axle
    float rollDamping = 2.5f;          // 1/s, roll rate decay with four wheels down
    float maxGroundTiltRate = 2.5f;    // rad/s roll and pitch with three or more wheels down
    float maxAngularVelocity = 12.f;   // rad/s overall

    // In the air.
    float airControl = 1.5f;                 // rad/s² of pitch (throttle) and roll (steer)
    float airStabilizationStrength = 6.f;    // rad/s² per radian of tilt
    float airStabilizationDamping = 3.f;     // rad/s² per rad/s of pitch and roll
    float airStabilizationMaxAccel = 7.f;    // rad/s², so strong stunt torques win
    float airStabilizationDelay = 0.1f;      // s airborne before it starts
    float externalTorqueThreshold = 2.f;     // rad/s² from someone's torque that pauses it
    float externalTorqueHoldoff = 0.6f;      // s it stays paused after that

    // Nitro.
    float nitroForce = 11000.f;          // extra forward thrust
    float nitroDrainPerSecond = 25.f;    // tank units per second while boosting
    float nitroTopSpeedBonusKmh = 30.f;  // top speed while boosting
};

// A global behaviour preset scales the tuning of every truck.
struct HandlingPreset {
    float frontGrip = 1.f;
    float rearGrip = 1.f;
    float steer = 1.f;
    float assists = 1.f;    // roll damping, anti-roll, tilt-rate limit
    float downforce = 1.f;
    float stiffness = 1.f;
};

// 0 arcade grip, 1 simulation, 2 off-road, 3 drift (low rear grip); others read as 0.
HandlingPreset PresetFor(int preset);
inline constexpr int kPresetCount = 4;

// Piecewise-linear lookup of the torque curve; the end values hold beyond its ends.
float SampleCurve(const std::vector<glm::vec2>& curve, float x);

}  // namespace pkg::vehicle
