#pragma once
// The environment screen: levels done per environment, and which environments are open (the one
// before must have more than 3 levels unlocked).
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class EnvironmentSelectionUiController : public engine::Component {
public:
    static constexpr int kLevelsPerEnvironment = 20;

    std::vector<engine::Ref<engine::Text>> levelsCount;                // one per environment
    std::vector<engine::Ref<engine::Button>> environmentSelectionBtns;  // one per environment
    std::vector<engine::Ref<engine::GameObject>> lockImages;           // lock of environment e at e - 1

    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
};
