#pragma once
// The survival game-over panel's counting display: the kills of the match and the score (kills ×
// 150) count up from 0 in game time, with the panel's buttons hidden until both have arrived. The
// score is shown only; the coins of the match were paid while it was played.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class LevelFailControllerSurvivalMode : public engine::Component {
public:
    static constexpr int kScorePerKill = 150;
    // Each count reaches its end in this many steps.
    static constexpr int kSteps = 15;
    // Game seconds the panel stands before the kills start counting.
    static constexpr float kStartDelay = 1.f;

    // Set in the scene.
    engine::Ref<engine::Text> killsText;
    engine::Ref<engine::Text> totalRewardText;
    std::vector<engine::Ref<engine::GameObject>> oobjectsToDisable;

    // The kill count and the score the running count heads for.
    int Kills() const { return m_kills; }
    long long Score() const { return m_score; }
    // The count has ended and the buttons are back.
    bool Finished() const { return m_finished; }

protected:
    void OnEnable() override;

private:
    engine::Routine CountUp();
    void ShowButtons(bool on);

    float m_counter = 0.f;
    int m_kills = 0;
    long long m_score = 0;
    bool m_finished = false;
};
