#include "game/menus/tutorial_pannel_controller.h"

#include "game/menus/vehicle_selection.h"
#include "game/progress/player_prefs_handler.h"

#include "engine/core/game_object.h"

void TutorialPannelController::OnEnable() {
    if (!PlayerPrefsHandler::IstTutorialCompleted()) isTutorial = true;
    if (!isTutorial) return;
    for (auto& p : pannelToEnable)
        if (engine::GameObject* g = p.Get()) g->SetActive(true);
}

void TutorialPannelController::SelecTestingVehicle() {
    VehicleSelection* vs = GetComponent<VehicleSelection>();
    if (!vs) return;
    // With fewer trucks the request is ignored and the shown truck goes on.
    vs->SelectMonsterTruck(kTestingVehicle);
    vs->Continue();
}
