#pragma once
// Survival's own HUD pieces: a banner that announces each wave of the level's SurvivalWaves, and a
// line on the game-over panel saying how long the run lasted and which wave it reached. Without
// waves in the level (any other mode) it shows nothing.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class SurvivalWaves;

class SurvivalHud : public engine::Component {
public:
    // Set in the scene: the banner (hidden, switched off again by its own timer) and its text; the
    // panel's line.
    engine::Ref<engine::GameObject> waveBanner;
    engine::Ref<engine::Text> waveBannerText;
    engine::Ref<engine::Text> lastedText;

    // "WAVE 3", and "LASTED 4:07 - WAVE 6" (minutes and seconds of the match).
    static std::string WaveLine(int wave);
    static std::string LastedLine(float seconds, int wave);

protected:
    void Update() override;

private:
    void Hook();

    engine::Ref<SurvivalWaves> m_waves;
    bool m_hooked = false;
};
