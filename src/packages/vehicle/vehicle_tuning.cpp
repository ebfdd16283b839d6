#include "packages/vehicle/vehicle_tuning.h"

namespace pkg::vehicle {

HandlingPreset PresetFor(int preset) {
    switch (preset) {
        case 1:  // simulation: less grip and fewer helping hands
            return {.frontGrip = 0.9f, .rearGrip = 0.9f, .steer = 0.85f, .assists = 0.4f, .downforce = 0.5f, .stiffness = 1.f};
        case 2:  // off-road: soft springs, sure-footed
            return {.frontGrip = 1.1f, .rearGrip = 1.1f, .steer = 0.9f, .assists = 0.8f, .downforce = 0.7f, .stiffness = 0.8f};
        case 3:  // drift: the rear lets go
            return {.frontGrip = 1.f, .rearGrip = 0.55f, .steer = 1.15f, .assists = 0.8f, .downforce = 1.f, .stiffness = 1.f};
        default:  // arcade grip: planted, a touch of understeer
            return {.frontGrip = 1.f, .rearGrip = 1.05f, .steer = 1.f, .assists = 1.f, .downforce = 1.f, .stiffness = 1.f};
    }
}

float SampleCurve(const std::vector<glm::vec2>& curve, float x) {
    if (curve.empty()) return x < 1.f ? 1.f : 0.f;
    if (x <= curve.front().x) return curve.front().y;
    for (size_t i = 1; i < curve.size(); ++i) {
        const glm::vec2 a = curve[i - 1], b = curve[i];
        if (x <= b.x) {
            const float span = b.x - a.x;
            return span > 1e-6f ? a.y + (b.y - a.y) * (x - a.x) / span : b.y;
        }
    }
    return curve.back().y;
}

}  // namespace pkg::vehicle
