#pragma once
// The career's level row: locks the levels not reached yet, pre-selects the furthest one reached,
// pops the buttons in, and starts the match through the menu's loading screen.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

class LevelSelection : public engine::Component {
public:
    // Child index of a level button's selection highlight and of its lock picture.
    static constexpr int kHighlightChild = 1;
    static constexpr int kLockChild = 2;
    // Row units from one button to the next, for scrolling the furthest level into view.
    static constexpr float kRowStep = 372.f;

    engine::Ref<engine::GameObject> vehicleSelectionPanel;
    std::vector<engine::Ref<engine::Button>> levelButtons;  // in level order
    engine::Ref<engine::RectTransform> content;
    float wait = 0.01f;  // game seconds between pop-in steps

    void SelectLevel(int i);
    void Play();
    void Back();
    // Locks, highlight, selection and scroll from the stored unlock count; then the pop-in.
    void CheckUnlockLevels();

    bool PopInRunning() const { return static_cast<bool>(m_popIn) && RunningRoutines() > 0; }

protected:
    void OnEnable() override { CheckUnlockLevels(); }

private:
    void ShowHighlight(int selected);
    void SetScale(float s);
    engine::Routine PopIn();
    engine::RoutineHandle m_popIn;
};
