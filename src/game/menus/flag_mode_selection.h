#pragma once
// The flag-mode options: match length (2 to 10 minutes in half minutes) and opponents (2 to 6).
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class FlagModeSelection : public engine::Component {
public:
    static constexpr int kMinTime = 120, kMaxTime = 600, kTimeStep = 30;
    static constexpr int kMinOpponents = 2, kMaxOpponents = 6;

    engine::Ref<engine::GameObject> modeSelection;
    engine::Ref<engine::GameObject> vehicleSelection;
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Text> opponentsText;
    int timeCount = kMinTime;  // seconds
    int opponentsCount = kMinOpponents;

    void IncreaseTimer();
    void DecreaseTimer();
    void IncreaseOpponents();
    void DecreaseOpponents();
    void Select();
    void Back();

    // "MM:SS", two digits at least each.
    static std::string FormatTime(int seconds);

protected:
    void Start() override;

private:
    void ShowTime();
    void ShowOpponents();
};
