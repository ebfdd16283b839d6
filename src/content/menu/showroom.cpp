// The truck showroom: its panel wired to VehicleSelection and the tutorial, and the 3D set with the
// camera that follows the shown truck.
#include "content/content.h"
#include "content/data/content_db.h"
#include "content/menu/menu_content.h"
#include "content/menu/showroom_parts.h"
#include "game/loading/scene_loader.h"
#include "game/menus/selection_camera.h"
#include "game/menus/tutorial_pannel_controller.h"
#include "game/menus/vehicle_selection.h"
#include "game/world/damage_manager.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace content {
using namespace engine;

namespace {

// Per frame, so about a third of a second to settle at 60 frames per second.
constexpr float kCameraGlide = 0.12f;

void Describe(const Ref<Text>& counter, const Ref<Text>& description, const ContentDb& db, int index) {
    if (index < 0 || index >= static_cast<int>(db.trucks.size())) return;
    if (counter) counter->SetText("TRUCK " + std::to_string(index + 1) + " / " + std::to_string(db.trucks.size()));
    if (description) description->SetText(db.trucks[static_cast<size_t>(index)].description);
}

}  // namespace

ShowroomBuild BuildShowroom(GameObject* canvas, const ShowroomLinks& links) {
    const ContentDb& db = Db();
    const ShowroomSet set = BuildShowroomSet(db);
    const ShowroomPanel p = BuildShowroomPanel(canvas);
    // Built inactive: the showroom's creation and first opening run when the mode panel opens it.
    p.root->SetActive(false);

    auto* vs = p.root->AddComponent<VehicleSelection>();
    vs->selectButton = p.select->gameObject();
    vs->buyButton = p.buy->gameObject();
    vs->modeSelectionPanel = links.modeSelectionPanel;
    vs->levelSelectionPanel = links.levelSelectionPanel;
    vs->loadingPanel = links.loadingPanel;
    vs->notEnoughCashPanel = p.notEnoughCash;
    vs->nextButton = p.next->gameObject();
    vs->prevButton = p.prev->gameObject();
    // Each bar is labelled with what it shows: ramming damage (RAMMING), health (HEALTH) and the
    // per-index brake rating (BRAKES). The data has no brake rating, so none is given.
    vs->handlingFillBar = p.handlingBar;
    vs->accelerationFillBar = p.accelerationBar;
    vs->brakeFillBar = p.brakeBar;
    vs->speedFillBar = p.speedBar;
    vs->priceText = p.price;
    vs->coinsText = p.coins;
    vs->nameText = p.name;
    vs->statusText = p.status;
    for (const TruckDef& t : db.trucks) {
        vs->prices.push_back(t.price);
        vs->names.push_back(t.name);
        vs->speedRatings.push_back(t.bars.speed);
    }
    for (GameObject* t : set.trucks) vs->vehicles.emplace_back(t);
    p.name->SetText(db.trucks.empty() ? "" : db.trucks[0].name);
    const Ref<Text> counter(p.counter), description(p.description);
    Describe(counter, description, db, 0);
    vs->onShownVehicleChanged.AddListener([counter, description, &db](int i) { Describe(counter, description, db, i); });

    auto* tutorial = p.root->AddComponent<TutorialPannelController>();
    for (GameObject* g : p.tutorialPanels) tutorial->pannelToEnable.emplace_back(g);

    Ref<VehicleSelection> sel(vs);
    Ref<TutorialPannelController> tut(tutorial);
    p.next->onClick.AddListener([sel] { if (sel) sel->Next(); });
    p.prev->onClick.AddListener([sel] { if (sel) sel->Previous(); });
    p.buy->onClick.AddListener([sel] { if (sel) sel->BuyVehicle(); });
    p.select->onClick.AddListener([sel] { if (sel) sel->Continue(); });
    p.back->onClick.AddListener([sel] { if (sel) sel->Back(); });
    p.closeNotEnough->onClick.AddListener([sel] { if (sel) sel->CloseNotEnoughCashPanel(); });
    p.testDrive->onClick.AddListener([tut] { if (tut) tut->SelecTestingVehicle(); });

    auto* cam = set.camera->AddComponent<SelectionCamera>();
    cam->vehicleSelection = vs;
    cam->offset = kShowroomCameraOffset;
    cam->lookOffset = kShowroomLookOffset;
    cam->speed = kCameraGlide;
    LinkShowroomSet(set, vs);
    return {p.root, set.environment};
}

}  // namespace content
