// The settings panel, the same in the menu and on the pause screen: quality, controls, volume and
// mute, music, vibration, steering sensitivity.
#include "content/menu/menu_content.h"
#include "content/menu/option_panel_kit.h"

#include "game/settings/pause_pannel_settings.h"
#include "game/settings/setting_manager.h"
#include "game/settings/setting_pannel.h"
#include "game/settings/settings.h"

#include "engine/core/game_object.h"
#include "engine/render/quality.h"
#include "engine/store/store.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/ui_factory.h"

#include <algorithm>

using namespace engine;
namespace kit = content::kit;

namespace content {

namespace {

constexpr float kRowH = 96.f;
constexpr float kLabelX = 70.f;
constexpr float kControlX = 440.f;

// The tick of a control choice: a green badge on the button's corner.
GameObject* Tick(Button* choice) {
    Image* badge = CreateImage("Tick", choice->gameObject(), kit::kGreen, CircleSprite(128));
    badge->rectTransform()->Place({1.f, 1.f}, {0.5f, 0.5f}, {-10.f, -10.f}, {54.f, 54.f});
    badge->raycastTarget = false;
    Text* t = CreateText("Check", badge->gameObject(), "\u2713", 40.f);
    t->fontStyle = FontStyle::Bold;
    t->raycastTarget = false;
    badge->gameObject()->SetActive(false);
    return badge->gameObject();
}

Image* Icon(GameObject* parent, std::shared_ptr<Sprite> sprite) {
    Image* icon = CreateImage("Icon", parent, glm::vec4(1.f), std::move(sprite));
    icon->rectTransform()->Stretch({14.f, 4.f, 14.f, 4.f});
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    return icon;
}

// Both settings panels use the quality level of the menu's controller ("QualityLevel"); the
// volume panel keeps its own key ("CurrentQualitySettings"), so it is set to the same level before
// that controller applies it on opening (this component is added first, so it is enabled first).
class QualityKeysInStep : public Component {
protected:
    void OnEnable() override {
        SettingPannel::SetCurrentQualitySettings(std::clamp(Prefs::GetInt(Settings::qualityLevelKey, 2), 1, 3) - 1);
    }
};

// The volume panel's quality to the level the menu's controller has just applied.
void FollowQuality(SettingPannel* sp) {
    switch (QualitySettings::GetLevel()) {
        case 0: sp->SetLow(); break;
        case 1: sp->SetMedium(); break;
        default: sp->SetHigh(); break;
    }
}

// Runs `a`, then `b`, on components that may be gone.
template <class A, class B>
std::function<void()> Both(A* ca, void (A::*fa)(), B* cb, void (B::*fb)()) {
    Ref<A> ra(ca);
    Ref<B> rb(cb);
    return [ra, fa, rb, fb] {
        if (A* x = ra.Get()) (x->*fa)();
        if (B* y = rb.Get()) (y->*fb)();
    };
}

// One panel for the menu and the pause screen, with the same rows: graphics, controls, volume
// and mute, music, vibration, steering sensitivity. In a match the control choice also switches
// the truck's controls at once (the pause panel's controller).
void BuildRows(GameObject* root, GameObject* card, bool inGame) {
    root->AddComponent<QualityKeysInStep>();
    auto* sp = root->AddComponent<SettingPannel>();
    auto* s = root->AddComponent<Settings>();
    auto* m = root->AddComponent<SettingManager>();
    PausePannelSettings* pp = inGame ? root->AddComponent<PausePannelSettings>() : nullptr;
    sp->settingsPanel = root;
    m->SettingsPanel = root;

    float y = -160.f;
    kit::Label(card, "GRAPHICS", 52.f, {kLabelX, y}, {360.f, kRowH});
    auto stepQuality = [s, sp](void (Settings::*fn)()) {
        Ref<Settings> rs(s);
        Ref<SettingPannel> rp(sp);
        return [rs, rp, fn] {
            if (Settings* x = rs.Get()) (x->*fn)();
            if (SettingPannel* y = rp.Get()) FollowQuality(y);
        };
    };
    kit::PlainButton(card, "QualityDown", "<", kit::kSlate, {kControlX, y}, {kRowH, kRowH},
                     stepQuality(&Settings::DecreaseQuality));
    const char* levels[3] = {"LOW", "MEDIUM", "HIGH"};
    void (Settings::*sets[3])() = {&Settings::SetLowQuality, &Settings::SetMediumQuality, &Settings::SetHighQuality};
    Ref<GameObject>* marks[3] = {&s->lowQualityImage, &s->mediumQualityImage, &s->highQualityImage};
    for (int i = 0; i < 3; ++i) {
        Button* b = kit::ChoiceButton(card, std::string("Quality") + levels[i], levels[i],
                                      {kControlX + 116.f + float(i) * 260.f, y}, {240.f, kRowH}, stepQuality(sets[i]));
        *marks[i] = kit::MarkOf(b);
        sp->buttonsImages.push_back(b->gameObject());
    }
    kit::PlainButton(card, "QualityUp", ">", kit::kSlate, {kControlX + 896.f, y}, {kRowH, kRowH},
                     stepQuality(&Settings::IncreaseQuality));

    y -= 125.f;
    kit::Label(card, "CONTROLS", 52.f, {kLabelX, y}, {360.f, kRowH});
    const char* controls[3] = {"BUTTONS", "TILT", "WHEEL"};
    void (Settings::*picks[3])() = {&Settings::SetButtonsControl, &Settings::SetTiltControl,
                                    &Settings::SetSteeringnsControl};
    Ref<GameObject>* ticks[3] = {&s->buttonsTick, &s->tiltTick, &s->steeringTick};
    Ref<GameObject>* hovers[3] = {&s->buttonsHover, &s->tiltHover, &s->steeringHover};
    for (int i = 0; i < 3; ++i) {
        // In a match: switch the truck's controls now (any choice but buttons is the wheel), then
        // store the choice as the menu does.
        std::function<void()> pick =
            pp ? Both(pp, i == 0 ? &PausePannelSettings::SelectTouchControl : &PausePannelSettings::SelectSteeringWheel, s,
                      picks[i])
               : kit::Call(s, picks[i]);
        Button* b = kit::ChoiceButton(card, std::string("Control") + controls[i], controls[i],
                                      {kControlX + float(i) * 340.f, y}, {310.f, kRowH}, std::move(pick));
        *hovers[i] = kit::MarkOf(b);
        *ticks[i] = Tick(b);
    }

    y -= 125.f;
    kit::Label(card, "VOLUME", 52.f, {kLabelX, y}, {360.f, kRowH});
    sp->volumeSlider = kit::Slider(card, "Volume", {kControlX, y}, 720.f, SettingPannel::CurrentVolume(),
                                   [r = Ref<SettingPannel>(sp)](float) {
                                       if (r) r->ChangeVolume();
                                   });
    Button* mute = kit::PlainButton(card, "Mute", "", kit::kSlate, {kControlX + 842.f, y}, {150.f, kRowH},
                                    kit::Call(sp, &SettingPannel::SetSound));
    sp->soundOnImage = Icon(mute->gameObject(), kit::SpeakerSprite(true))->gameObject();
    sp->soundOffImage = Icon(mute->gameObject(), kit::SpeakerSprite(false))->gameObject();
    sp->soundOffImage->SetActive(false);

    y -= 125.f;
    kit::Label(card, "MUSIC", 52.f, {kLabelX, y}, {360.f, kRowH});
    m->musicToggle = kit::Switch(card, "MusicSwitch", {kControlX, y}, kit::Call(m, &SettingManager::ToggleMusic));
    kit::Label(card, "VIBRATION", 52.f, {kControlX + 340.f, y}, {330.f, kRowH});
    m->vibrationToggle =
        kit::Switch(card, "VibrationSwitch", {kControlX + 680.f, y}, kit::Call(m, &SettingManager::ToggleVibration));

    y -= 125.f;
    kit::Label(card, "STEERING", 52.f, {kLabelX, y}, {360.f, kRowH});
    m->sensitivitySlider = kit::Slider(card, "Sensitivity", {kControlX, y}, 900.f, SettingManager::GetSensitivityValue(),
                                       [r = Ref<SettingManager>(m)](float) {
                                           if (r) r->SetSensitivity();
                                       });

    kit::PlainButton(card, "Back", "BACK", kit::kGold, {600.f, -790.f}, {300.f, 100.f}, kit::Call(s, &Settings::Back));
    kit::CloseButton(card, kit::Call(s, &Settings::Back));
}

}  // namespace

GameObject* BuildSettingsPanel(GameObject* canvas, bool inGame) {
    kit::Card c = kit::MakeCard(canvas, "SettingsPanel", "SETTINGS", {1500.f, 920.f});
    BuildRows(c.root, c.card, inGame);
    return c.root;
}

}  // namespace content
