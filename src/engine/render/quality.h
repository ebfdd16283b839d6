#pragma once
// Quality levels 0 (low), 1 (medium), 2 (high): what each costs and shows.
#include <string>

namespace engine {

struct QualityProfile {
    const char* name;
    float renderScale;     // 3D scene resolution relative to the window
    int msaaSamples;       // 0 off; clamped to what the GPU offers
    bool shadowMaps;       // sun shadows
    int shadowMapSize;     // texels per side
    float particleBudget;  // share of each particle system's maximum that may live
    bool specular;         // highlights on lit materials
    bool edgeSmoothing;    // anti-aliasing in the final copy, from the picture's own contrast
};

class QualitySettings {
public:
    static constexpr int kLevels = 3;
    // Clamped to 0..2.
    static void SetLevel(int level);
    static int GetLevel();
    static const QualityProfile& Current();
    static const QualityProfile& Profile(int level);
    static std::string Name(int level);
};

}  // namespace engine
