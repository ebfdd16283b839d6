#include "engine/render/quality.h"

#include "engine/render/render_state.h"

#include <algorithm>

namespace engine {
namespace {
constexpr QualityProfile kProfiles[QualitySettings::kLevels] = {
    {"Low", 0.6f, 0, false, 0, 0.35f, false, false},
    {"Medium", 0.85f, 2, false, 0, 0.7f, true, false},
    // No MSAA on high: a software GL shades every fragment of a multisampled target, hidden or
    // not (no early depth rejection), which doubled the frame; the edge smoothing costs one pass.
    {"High", 1.f, 0, true, 2048, 1.f, true, true},
};
}  // namespace

void QualitySettings::SetLevel(int level) { RenderState::Current().qualityLevel = std::clamp(level, 0, kLevels - 1); }
int QualitySettings::GetLevel() { return RenderState::Current().qualityLevel; }
const QualityProfile& QualitySettings::Current() { return kProfiles[GetLevel()]; }
const QualityProfile& QualitySettings::Profile(int level) { return kProfiles[std::clamp(level, 0, kLevels - 1)]; }
std::string QualitySettings::Name(int level) { return Profile(level).name; }

}  // namespace engine
