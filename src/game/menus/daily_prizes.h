#pragma once
// The menu's seven-day prizes: prize d opens once the reward calendar has been claimed on d days
// (in all, not necessarily in a row) and is paid once, through MainMenu::OnClaimPrizeDailyRewards.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
namespace pkg::rewards {
class DailyRewards;
}
class MainMenu;

class DailyPrizes : public engine::Component {
public:
    static constexpr int kDays = 7;

    engine::Ref<pkg::rewards::DailyRewards> calendar;
    engine::Ref<MainMenu> menu;
    struct Slot {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Text> stateText;
        engine::Ref<engine::GameObject> claimedMark;
    };
    std::vector<Slot> slots;  // day 1..7 in order

    static std::string ClaimedKey(int day) { return "DailyPrize" + std::to_string(day) + "Claimed"; }
    bool Claimed(int day) const;
    bool Claimable(int day) const;
    // Pays prize `day` when it is claimable; false otherwise.
    bool Claim(int day);
    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }
};
