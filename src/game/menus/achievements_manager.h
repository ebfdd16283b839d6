#pragma once
// The six achievements: stored flags that game events raise ("Achievement" + n + "Available"),
// never raised again once their "Claimed" key is set; and the panel that shows them.
#include "engine/core/object.h"
#include "engine/core/singleton.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class AchievementsManager : public engine::Singleton<AchievementsManager, engine::Registration::PerScene> {
public:
    static constexpr int kCount = 6;

    engine::Ref<engine::GameObject> achievementPanel;
    engine::Ref<engine::GameObject> timeManagerPanel;
    engine::Ref<engine::GameObject> mainMenuPanel;

    // One row per achievement, 1..6 in order.
    struct Row {
        engine::Ref<engine::GameObject> earnedMark;
        engine::Ref<engine::Text> stateText;
    };
    std::vector<Row> rows;

    static std::string AvailableKey(int n) { return "Achievement" + std::to_string(n) + "Available"; }
    static std::string ClaimedKey(int n) { return "Achievement" + std::to_string(n) + "Claimed"; }
    // Marks achievement n earned unless it has been claimed.
    static void Mark(int n);
    static bool Earned(int n);

    void OpenAchievementsPanel();
    void CloseAchievementsPanel();
    void Refresh();
};
