#pragma once
// The truck showroom of the menu scene: steps through the trucks standing in the scene, shows the
// owned ones as selectable and the others with their price, buys with coins, and stores the choice.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class DamageManager;
class SceneLoader;

class VehicleSelection : public engine::Component {
public:
    // Bar targets: ramming damage, health and the per-index brake rating, over these.
    static constexpr float kHitDamageScale = 250.f;
    static constexpr float kHealthScale = 3500.f;
    static constexpr float kBarFollow = 0.05f;  // of the way to the target, per frame

    engine::Ref<engine::GameObject> selectButton, buyButton;
    engine::Ref<engine::GameObject> modeSelectionPanel, levelSelectionPanel;
    engine::Ref<engine::GameObject> notEnoughCashPanel;
    engine::Ref<engine::GameObject> nextButton, prevButton;
    // handling: ramming damage; acceleration: health; brake: the brake rating.
    engine::Ref<engine::Image> handlingFillBar, accelerationFillBar, brakeFillBar;
    engine::Ref<engine::Text> priceText, coinsText;

    int currentVehicle = 0;
    int coins = 0;
    std::vector<bool> vehiclesUnlocked;
    std::vector<int> prices;
    std::vector<engine::Ref<engine::GameObject>> vehicles;
    std::vector<engine::Ref<DamageManager>> damageManagers;

    // Set in the scene. The menu's loading screen; when unset, the loaded scene's one is used.
    engine::Ref<SceneLoader> loadingPanel;
    // Our fourth bar (top speed) and its per-truck ratings, 0..1.
    engine::Ref<engine::Image> speedFillBar;
    std::vector<float> speedRatings;
    // Per-truck brake ratings, 0..1, for a scene that has them. Without one, (index x 5 + 10) / 40,
    // which is full from truck 6 on.
    std::vector<float> brakeRatings;
    // Optional labels: the shown truck's name, and "OWNED" / "SELECTED" for owned trucks.
    engine::Ref<engine::Text> nameText, statusText;
    std::vector<std::string> names;

    // Raised after the shown truck changes, with its index (the set's spotlight follows it).
    engine::Event<int> onShownVehicleChanged;

    void Next();
    void Previous();
    void SelectMonsterTruck(int no);
    void BuyVehicle();
    void Continue();
    void Back();
    void CloseNotEnoughCashPanel();

    int VehicleCount() const { return static_cast<int>(prices.size()); }
    bool IsOwned(int index) const;
    // Where each bar is heading for truck `index`.
    float HandlingTarget(int index) const;
    float AccelerationTarget(int index) const;
    float BrakeTarget(int index) const;
    float SpeedTarget(int index) const;
    // The shown truck's scene object, or null.
    engine::GameObject* ShownVehicle() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void ShowVehicleState();
    void ShowStatus();
    void Click() const;
};
