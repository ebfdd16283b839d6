#pragma once
// Where a hazard's blast or break meets the camera shake: `At` creates the scene's shake template
// (kTemplate) at the blast, when content registered one, with the stress of that kind of hit. The
// shake itself (a trauma inducer feeding the camera's stress receiver) is the template's; without
// one the hazards play their sounds and effects and nothing shakes.
#include "engine/core/math.h"

namespace BlastShake {

inline constexpr const char* kTemplate = "BlastShake";
// Stress per kind of hit, for the template's receiver.
inline constexpr float kWindow = 0.25f;
inline constexpr float kProp = 0.35f;
inline constexpr float kWheel = 0.2f;
inline constexpr float kRocket = 0.8f;
inline constexpr float kWreck = 0.9f;

// How many shakes were asked for in this run (the template or not): for tests and the report.
int Count();
void At(const glm::vec3& position, float stress);

}  // namespace BlastShake
