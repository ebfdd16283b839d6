// The touch controls in playerControlsPanel: pedals, steer buttons or the wheel, and the fire,
// missile, nitro and health-kit buttons with their counts.
#include "content/gameplay/gameplay_style.h"
#include "content/gameplay/gameplay_ui.h"

#include "game/match/game_controller.h"
#include "game/match/game_objects_container.h"
#include "game/match/hud/deactivate_after.h"
#include "game/match/hud/hud_advisor.h"
#include "game/match/hud/player_drive_input.h"
#include "game/match/hud/steering_wheel.h"
#include "game/match/hud/touch_drive_controls.h"
#include "game/world/player_dead.h"
#include "game/world/utilities/car_controller.h"

#include "engine/core/game_object.h"
#include "engine/ui/animator.h"
#include "engine/ui/sprite_factory.h"

using namespace engine;

namespace content {

using namespace hud;

namespace {

template <class F>
void Bind(Event<>& e, F call) {
    e.AddListener([call] {
        if (GameController* gc = GameController::Instance()) call(*gc);
    });
}

// A pedal or steer button: held, never clicked.
Button* Pedal(const std::string& name, GameObject* parent, Icon icon, const std::string& caption, glm::vec4 color,
              glm::vec2 size) {
    Image* plate = Plate(name, parent, color, 30);
    plate->rectTransform()->SetSizeDelta(size);
    for (int i = 0; i < 3; ++i) {
        Image* groove = CreatePanel("Groove", plate->gameObject(), HexColor(0x000000, 0.22f), 6);
        groove->rectTransform()->Place(kBottom, kBottom, {0.f, 26.f + float(i) * 24.f}, {size.x * 0.62f, 12.f});
        groove->raycastTarget = false;
    }
    IconImage("Icon", plate->gameObject(), icon, kWhite)
        ->rectTransform()->Place(kCenter, kCenter, {0.f, caption.empty() ? 0.f : 24.f}, glm::vec2(size.x * 0.48f));
    if (!caption.empty())
        Label("Caption", plate->gameObject(), caption, 34.f)->rectTransform()->Place(kTop, kTop, {0.f, -10.f}, {size.x, 44.f});
    auto* b = plate->gameObject()->AddComponent<Button>();
    b->SetTargetGraphic(plate);
    b->popOnClick = false;
    return b;
}

GameObject* Wheel(GameObject* parent, SteeringWheel** out) {
    RectTransform* group = CreateRect("SteeringWheelGroup", parent);
    group->Place(kBottomLeft, kBottomLeft, {40.f, 30.f}, {400.f, 400.f});
    Image* rim = CreateImage("SteeringWheel", group->gameObject(), HexColor(0x1A2230, 0.9f), CircleSprite(256));
    rim->rectTransform()->Stretch();
    Image* ring = CreateImage("Ring", rim->gameObject(), HexColor(0xD8DEE9, 0.95f), CircleSprite(256, 34));
    ring->rectTransform()->Stretch();
    ring->raycastTarget = false;
    Image* spokes = IconImage("Spokes", rim->gameObject(), Icon::Wheel, HexColor(0xD8DEE9, 0.95f));
    spokes->rectTransform()->Stretch(glm::vec4(16.f));
    Image* mark = CreatePanel("TopMark", rim->gameObject(), kRed, 6);
    mark->rectTransform()->Place(kTop, kTop, {0.f, -2.f}, {26.f, 40.f});
    mark->raycastTarget = false;
    *out = rim->gameObject()->AddComponent<SteeringWheel>();
    return group->gameObject();
}

// A round weapon button with its count badge; returns the count text.
Text* WeaponButton(GameObject* parent, const std::string& name, Icon icon, glm::vec4 color, float d, glm::vec2 center,
                   Ref<GameObject>* field, Button** out) {
    Button* b = RoundButton(name, parent, icon, color, d);
    Place(b, kBottomRight, kCenter, center, glm::vec2(d));
    b->popOnClick = false;
    *field = b->gameObject();
    *out = b;
    return CountBadge(b->gameObject(), d);
}

// The fire button's stand-in while it has no rounds: the same place and icon, greyed, with
// "EMPTY" where the count was. Pressing it still raises the held flag, so the fire step says why
// nothing leaves.
Button* EmptyWeaponButton(GameObject* parent, const std::string& name, Icon icon, float d, glm::vec2 center,
                          Ref<GameObject>* field) {
    Button* b = RoundButton(name, parent, icon, HexColor(0x4A505C, 0.78f), d);
    Place(b, kBottomRight, kCenter, center, glm::vec2(d));
    b->popOnClick = false;
    if (GameObject* ic = b->gameObject()->FindChild("Icon")) ic->GetComponent<Image>()->SetColor(HexColor(0xA9AFBA, 0.8f));
    // A slash across the icon reads as "none" at a glance.
    Image* slash = CreatePanel("Slash", b->gameObject(), HexColor(0xE8412C, 0.9f), 4);
    slash->rectTransform()->Place(kCenter, kCenter, {0.f, 0.f}, {d * 0.78f, 10.f});
    slash->transform().SetLocalEulerAngles({0.f, 0.f, 45.f});
    slash->raycastTarget = false;
    Text* word = CountBadge(b->gameObject(), d);
    word->SetText("EMPTY");
    word->bestFit = true;  // the badge is sized for a count
    word->maxSize = word->fontSize;
    word->minSize = 18.f;
    if (auto* badge = word->gameObject()->Parent()->GetComponent<RectTransform>()) badge->SetSizeDelta({d * 0.62f, 46.f});
    b->gameObject()->SetActive(false);
    *field = b->gameObject();
    return b;
}

CarController* TruckKit() {
    PlayerDead* truck = PlayerDead::Instance();
    return truck ? truck->GetComponent<CarController>() : nullptr;
}

}  // namespace

void BuildPlayerControls(GameObject* panel, UI& ui, PlayerDriveInput* input) {
    auto* touch = panel->AddComponent<TouchDriveControls>();

    // Right hand: gas in the corner, brake beside it.
    Button* gas = Pedal("Accelerate", panel, Icon::ArrowUp, "GAS", HexColor(0x2FA84A, 0.92f), {200.f, 300.f});
    Place(gas, kBottomRight, kBottomRight, {-40.f, 36.f}, {200.f, 300.f});
    Button* brake = Pedal("Brake", panel, Icon::ArrowDown, "BRAKE", HexColor(0xB8392B, 0.92f), {200.f, 220.f});
    Place(brake, kBottomRight, kBottomRight, {-262.f, 36.f}, {200.f, 220.f});
    touch->accelerateButton = gas;
    touch->brakeButton = brake;

    // Left hand: steer buttons or the wheel.
    RectTransform* steer = CreateRect("SteerButtons", panel);
    steer->Place(kBottomLeft, kBottomLeft, {40.f, 36.f}, {460.f, 220.f});
    Button* left = Pedal("SteerLeft", steer->gameObject(), Icon::ArrowLeft, "", kPlate, {220.f, 220.f});
    Place(left, kBottomLeft, kBottomLeft, {0.f, 0.f}, {220.f, 220.f});
    Button* right = Pedal("SteerRight", steer->gameObject(), Icon::ArrowRight, "", kPlate, {220.f, 220.f});
    Place(right, kBottomLeft, kBottomLeft, {240.f, 0.f}, {220.f, 220.f});
    touch->leftButton = left;
    touch->rightButton = right;
    touch->steerButtonsGroup = steer->gameObject();
    SteeringWheel* wheel = nullptr;
    touch->wheelGroup = Wheel(panel, &wheel);
    touch->steeringWheel = wheel;
    touch->ShowCurrentType();

    // Weapons above the pedals, nitro beside the brake.
    Button* fire = nullptr;
    Button* missile = nullptr;
    Button* nitro = nullptr;
    Button* kit = nullptr;
    // Drawn under the real buttons; only one of each pair is up at a time.
    Button* fireEmpty = EmptyWeaponButton(panel, "bulletEmptyButton", Icon::Bullet, 200.f, {-150.f, 500.f},
                                          &ui.bulletEmptyButton);
    Button* missileEmpty = EmptyWeaponButton(panel, "missileEmptyButton", Icon::Missile, 170.f, {-372.f, 400.f},
                                             &ui.missileEmptyButton);
    Bind(fireEmpty->onPress, [](GameController& gc) { gc.GetButtonDownShootBullet(); });
    Bind(fireEmpty->onRelease, [](GameController& gc) { gc.GetButtonUpShootBullet(); });
    Bind(missileEmpty->onPress, [](GameController& gc) { gc.GetButtonDownShootMissile(); });
    Bind(missileEmpty->onRelease, [](GameController& gc) { gc.GetButtonUpShootMissile(); });
    ui.bulletsCountText = WeaponButton(panel, "bulletShootingButton", Icon::Bullet, kRed, 200.f, {-150.f, 500.f},
                                       &ui.bulletShootingButton, &fire);
    ui.missilesCountText = WeaponButton(panel, "missileShootingButton", Icon::Missile, kOrange, 170.f, {-372.f, 400.f},
                                        &ui.missileShootingButton, &missile);
    Ref<GameObject> nitroObj;
    ui.nosCountText = WeaponButton(panel, "NitroButton", Icon::Bolt, kBlue, 150.f, {-560.f, 140.f}, &nitroObj, &nitro);
    Bind(fire->onPress, [](GameController& gc) { gc.GetButtonDownShootBullet(); });
    Bind(fire->onRelease, [](GameController& gc) { gc.GetButtonUpShootBullet(); });
    Bind(missile->onPress, [](GameController& gc) { gc.GetButtonDownShootMissile(); });
    Bind(missile->onRelease, [](GameController& gc) { gc.GetButtonUpShootMissile(); });
    Bind(nitro->onPress, [](GameController& gc) { gc.GetButtonDownNOSGas(); });
    Bind(nitro->onRelease, [](GameController& gc) { gc.GetButtonUpNOSGas(); });

    // The health kit sits with the left hand, over the steering; it pulses while health is low.
    Ref<GameObject> kitObj;
    ui.healthCountText = WeaponButton(panel, "healthRecoveryButton", Icon::Cross, kGreen, 150.f, {0.f, 0.f}, &kitObj, &kit);
    Place(kit, kBottomLeft, kCenter, {130.f, 560.f}, {150.f, 150.f});
    kit->popOnClick = true;
    auto* anim = kit->gameObject()->AddComponent<Animator>();
    anim->AddRule({"low", AnimWhen::WhileTrue, 0, {UiAnim::Pulse, 0.6f, 0.14f}});
    Bind(kit->onClick, [](GameController& gc) { gc.RecoverHealth(); });
    ui.healthRecoveryButton = kitObj;
    // It pulses harder when the advisor suggests it (health low, kits in hand).
    anim->AddRule({HudAdvisor::kSuggestParam, AnimWhen::WhileTrue, 0, {UiAnim::Pulse, 0.45f, 0.22f}});

    // The kit hint, beside the kit: shown by the advisor before the video offer comes up.
    Image* hint = Plate("kitHint", panel, HexColor(0x0F3A1A, 0.9f), 24);
    Place(hint, kBottomLeft, kLeft, {220.f, 560.f}, {520.f, 84.f});
    IconImage("Icon", hint->gameObject(), Icon::ArrowLeft, kGreen)
        ->rectTransform()->Place(kLeft, kLeft, {14.f, 0.f}, {54.f, 54.f});
    Label("Text", hint->gameObject(), "USE A HEALTH KIT (H)", 42.f, kWhite)
        ->rectTransform()->Stretch({74.f, 0.f, 14.f, 0.f});
    hint->raycastTarget = false;
    hint->gameObject()->SetActive(false);
    ui.kitHint = hint->gameObject();

    // "No bullets": the word a fire press with nothing to fire gets, over the fire buttons.
    Image* noAmmo = Plate("noAmmoBanner", panel, HexColor(0x3A0D0D, 0.92f), 24);
    // Right of the ammo arrow, above the shield button.
    Place(noAmmo, kBottomRight, kRight, {-40.f, 780.f}, {640.f, 80.f});
    IconImage("Icon", noAmmo->gameObject(), Icon::Warning, kGold)
        ->rectTransform()->Place(kLeft, kLeft, {16.f, 0.f}, {52.f, 52.f});
    ui.noAmmoText = Label("Text", noAmmo->gameObject(), GameController::kNoBulletsText, 40.f, kWhite);
    ui.noAmmoText->rectTransform()->Stretch({76.f, 0.f, 16.f, 0.f});
    ui.noAmmoText->bestFit = true;
    ui.noAmmoText->maxSize = 40.f;
    ui.noAmmoText->minSize = 22.f;
    noAmmo->raycastTarget = false;
    noAmmo->gameObject()->AddComponent<Animator>()->AddRule({"", AnimWhen::OnEnable, 0, {UiAnim::PopIn, 0.25f}});
    noAmmo->gameObject()->AddComponent<DeactivateAfter>()->seconds = 1.8f;
    noAmmo->gameObject()->SetActive(false);
    ui.noAmmoBanner = noAmmo->gameObject();

    // The arrow to the nearest ammunition while the truck has none, high in the middle of the view.
    Image* pointer = Plate("ammoPointer", panel, HexColor(0x0E1420, 0.85f), 30);
    // Wide enough for "AMMO 999 m".
    Place(pointer, kTop, kTop, {0.f, -300.f}, {430.f, 96.f});
    Image* arrow = IconImage("Arrow", pointer->gameObject(), Icon::ArrowUp, kGold);
    arrow->rectTransform()->Place(kLeft, kCenter, {52.f, 0.f}, {72.f, 72.f});
    Text* metres = Label("Distance", pointer->gameObject(), "AMMO", 42.f, kGold, TextAnchor::MiddleLeft);
    metres->rectTransform()->Stretch({104.f, 0.f, 16.f, 0.f});
    pointer->raycastTarget = false;
    pointer->gameObject()->SetActive(false);
    ui.ammoPointer = pointer->gameObject();
    auto* advisor = panel->AddComponent<HudAdvisor>();
    advisor->arrow = arrow->rectTransform();
    advisor->distanceText = metres;
    advisor->kitButtonAnimator = anim;

    // The truck's kit: a rocket (offered for 10 s after each kill) and a shield (one to start with,
    // another for each boss).
    Button* rocket = RoundButton("RocketButton", panel, Icon::Missile, HexColor(0xD4331F), 130.f);
    Place(rocket, kBottomRight, kCenter, {-590.f, 340.f}, {130.f, 130.f});
    rocket->onClick.AddListener([] {
        if (CarController* kit = TruckKit()) kit->FireRocket();
    });
    rocket->gameObject()->SetActive(false);
    ui.RocketButton = rocket->gameObject();
    Button* shield = RoundButton("ShieldButton", panel, Icon::Star, HexColor(0x2F9BFF), 130.f);
    Place(shield, kBottomRight, kCenter, {-380.f, 640.f}, {130.f, 130.f});
    shield->onClick.AddListener([] {
        if (CarController* kit = TruckKit()) kit->HideShieldButton();
    });
    ui.ShieldButton = shield->gameObject();

    if (input) {
        input->touch = touch;
        input->bulletButton = fire;
        input->missileButton = missile;
        input->nitroButton = nitro;
    }
}

}  // namespace content
