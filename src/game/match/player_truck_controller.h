#pragma once
// The vehicle controller of the game's trucks: the package's driving plus, for the player's truck
// (tag "Player"), firing from the stored ammunition and refilling the nitro tank from the stored
// nitro charges. Other trucks drive exactly as the package does.
#include "packages/vehicle/vehicle_controller.h"

namespace pkg::weapons {
class WeaponRig;
}

class PlayerTruckController : public pkg::vehicle::VehicleController {
public:
    // At or below this the tank counts as empty and a stored charge refills it.
    static constexpr float kNitroRefillLevel = 5.f;
    static constexpr float kNitroFull = 100.f;

    // The truck's weapons; the first rig among its descendants when left empty.
    engine::Ref<pkg::weapons::WeaponRig> weaponRig;
    // Game time of the last bullet and missile shot.
    double lastBulletShot = 0.0;
    double lastMissileShot = 0.0;
    // Nitro charges read from the store at the last refill attempt.
    int nosCharges = 0;

    bool IsPlayerTruck() const { return m_isPlayer; }

protected:
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void FireStep();
    // One weapon kind: returns after trying every launcher of `type`.
    void FireKind(int type, bool& inputFlag, double& lastShot);
    void NitroStep();

    bool m_isPlayer = false;
};
