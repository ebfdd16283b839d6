#pragma once
// Drives an enemy or opponent truck by setting its VehicleController's inputs every physics step:
// chases a target with some lead, steers round obstacles it sees with three rays (ahead and two
// whiskers), goes flat out when close and lined up (a ramming run), and backs out with the wheels
// turned the other way when it is stuck, or steers downhill when it starts to tip over. Unless told not to, it switches now and then to the
// nearest active vehicle carrying its target tag.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"

#include <string>
#include <vector>

namespace pkg::vehicle {

class VehicleController;

struct AIDriverTuning {
    float aggression = 0.7f;       // 0..1: cruise throttle, and nitro on ramming runs above 0.5
    float lookAheadTime = 0.8f;    // s of the target's motion to lead it by, at most
    float ramDistance = 25.f;      // m
    float ramAngle = 12.f;         // deg off the nose that still counts as lined up
    float fullSteerAngle = 25.f;   // deg off the nose that gives full lock
    float turnSlowSpeed = 14.f;    // m/s: above it, a target far off the nose lifts the throttle
    float arriveDistance = 3.f;    // m: a target this close counts as reached
    float sensorRange = 10.f;      // m ahead of the bumper, plus speed × sensorTime
    float sensorTime = 0.6f;       // s
    float whiskerAngle = 30.f;     // deg either side of the nose
    float whiskerRange = 0.7f;     // of the forward range
    float sensorHeight = 0.4f;     // m above the truck's origin
    float frontOffset = 2.4f;      // m from the origin to the bumper
    int obstacleMask = engine::Physics::kDefaultRaycastLayers;
    float stuckSpeed = 1.f;        // m/s
    float stuckTime = 1.5f;        // s slower than that while throttling
    float backOutTime = 1.5f;      // s reversing
    float retargetInterval = 2.f;  // s between looks for the nearest tagged vehicle
    // Rolled past this (the sine of the roll, 0.34 = 20 degrees) on its wheels and slower than
    // `tipSpeed` (m/s): it is climbing a wall, a rock or a car, and steers downhill to come off it.
    float tipRoll = 0.34f;
    float tipSpeed = 5.f;
    // Off: other vehicles are not obstacles, so it drives into whoever is in its way.
    bool steerRoundVehicles = true;
};

class AIDriver : public engine::Component {
public:
    enum class State { Idle, Chasing, Ramming, BackingOut };

    AIDriverTuning tuning;
    engine::Ref<engine::GameObject> chaseTarget;
    std::string targetTag;
    // Off in the flag mode, where the target is the flag.
    bool retargetToNearest = true;

    State CurrentState() const { return m_state; }
    // Switches to the nearest active vehicle (an object with a VehicleController) tagged
    // targetTag, other than this one; keeps the target when there is none.
    void Retarget();
    // Something in the way ahead, as of the last step.
    bool ObstacleAhead() const { return m_obstacleAhead; }
    float DistanceToTarget() const { return m_distance; }

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    struct Sensed {
        float ahead, left, right;  // clear distance in front of the bumper, up to the range
        glm::vec3 aheadNormal;
    };
    Sensed Sense(const VehicleController& car, float range) const;
    float Avoid(const Sensed& s, float range, float targetSteer, float& throttle, float dt);

    engine::Ref<VehicleController> m_car;
    State m_state = State::Idle;
    std::vector<engine::GameObject*> m_candidates;  // Retarget's search, reused
    float m_retargetTimer = 0.f;
    float m_stuckTimer = 0.f;
    float m_backOutTimer = 0.f;
    float m_backSteer = 0.f;
    float m_lastSteer = 0.f;
    float m_avoidSide = 0.f;   // kept while something stays ahead, so it doesn't dither
    float m_clearTimer = 0.f;
    bool m_obstacleAhead = false;
    float m_distance = 0.f;
};

}  // namespace pkg::vehicle
