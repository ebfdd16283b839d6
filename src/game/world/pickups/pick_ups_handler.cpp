#include "game/world/pickups/pick_ups_handler.h"

// Filled in with the pickups.
void PickUpsHandler::HealthPickedUpEffectTrigger() {}
void PickUpsHandler::CompanionPickUpEffectTrigger() {}
void PickUpsHandler::OilPickUpEffectTrigger() {}
void PickUpsHandler::FlagPickUpEffectTrigger() {}
