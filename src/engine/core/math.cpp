/*
 * Converts between Euler angles, quaternions and look directions, and steps or blends numbers and
 * angles. The Euler conversions share the order Ry * Rx * Rz, so a change to EulerToQuat also
 * changes which matrix entries QuatToEuler must read. Callers see degrees; radians stay inside.
 */
#include "engine/core/math.h"

#include <cmath>

namespace engine {

glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, kRight);
    const glm::quat qy = glm::angleAxis(r.y, kUp);
    const glm::quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;  // Z first, then X, then Y
}

// fmod keeps the sign of its input, so -370 becomes -10 and then 350.
static float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0.f) a += 360.f;
    return a;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // Inverse of EulerToQuat for R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]
    const float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With pitch near 90 degrees either way, yaw and roll turn about the same axis and only
        // their combination is known. Roll is set to 0 and yaw takes the whole turn.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    // An up parallel to forward gives a near-zero cross product, which cannot be normalized, so
    // another axis replaces it.
    if (glm::dot(r, r) < 1e-10f) r = glm::cross(glm::vec3(0, 0, 1) == f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::quat_cast(m);
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) return 0.f;
    // Rounding can push the ratio just past 1, where acos gives NaN.
    float c = glm::clamp(glm::dot(from, to) / (lf * lt), -1.f, 1.f);
    float angle = glm::degrees(std::acos(c));
    const float s = glm::dot(axis, glm::cross(from, to));
    return s < 0.f ? -angle : angle;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Shortest signed turn: from 350 to 10, fmod leaves -340 and adding 360 gives 20.
float DeltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

}  // namespace engine
