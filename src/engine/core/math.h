#pragma once
// Coordinate conventions (see docs/coordinates.md): +Y up, +Z forward, +X right, left-handed.
// Euler angles in degrees, applied Z, then X, then Y; positive yaw turns clockwise seen from above.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

inline constexpr glm::vec3 kUp{0.f, 1.f, 0.f};
inline constexpr glm::vec3 kForward{0.f, 0.f, 1.f};
inline constexpr glm::vec3 kRight{1.f, 0.f, 0.f};

inline constexpr float kMsToKmh = 3.6f;
inline constexpr float kKmhToMs = 1.f / 3.6f;

glm::quat EulerToQuat(const glm::vec3& degrees);
// Angles in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& q);
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);
// Signed angle in degrees around `axis` turning `from` onto `to`.
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
float MoveTowards(float current, float target, float maxDelta);
float LerpAngle(float a, float b, float t);
float DeltaAngle(float current, float target);
inline float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

}  // namespace engine
