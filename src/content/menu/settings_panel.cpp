// The settings panel: the menu's (quality, controls, sound, music, vibration, sensitivity) and
// the pause panel's (volume and mute, quality, touch buttons or steering wheel).
#include "content/menu/menu_content.h"
#include "content/menu/option_panel_kit.h"

#include "game/settings/pause_pannel_settings.h"
#include "game/settings/setting_manager.h"
#include "game/settings/setting_pannel.h"
#include "game/settings/settings.h"

#include "engine/core/game_object.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/ui_factory.h"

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

void BuildMenuRows(GameObject* root, GameObject* card) {
    auto* s = root->AddComponent<Settings>();
    auto* m = root->AddComponent<SettingManager>();
    m->SettingsPanel = root;

    float y = -160.f;
    kit::Label(card, "GRAPHICS", 52.f, {kLabelX, y}, {360.f, kRowH});
    kit::PlainButton(card, "QualityDown", "<", kit::kSlate, {kControlX, y}, {kRowH, kRowH},
                     kit::Call(s, &Settings::DecreaseQuality));
    const char* levels[3] = {"LOW", "MEDIUM", "HIGH"};
    void (Settings::*sets[3])() = {&Settings::SetLowQuality, &Settings::SetMediumQuality, &Settings::SetHighQuality};
    Ref<GameObject>* marks[3] = {&s->lowQualityImage, &s->mediumQualityImage, &s->highQualityImage};
    for (int i = 0; i < 3; ++i) {
        Button* b = kit::ChoiceButton(card, std::string("Quality") + levels[i], levels[i],
                                      {kControlX + 116.f + float(i) * 260.f, y}, {240.f, kRowH}, kit::Call(s, sets[i]));
        *marks[i] = kit::MarkOf(b);
    }
    kit::PlainButton(card, "QualityUp", ">", kit::kSlate, {kControlX + 896.f, y}, {kRowH, kRowH},
                     kit::Call(s, &Settings::IncreaseQuality));

    y -= 125.f;
    kit::Label(card, "CONTROLS", 52.f, {kLabelX, y}, {360.f, kRowH});
    const char* controls[3] = {"BUTTONS", "TILT", "WHEEL"};
    void (Settings::*picks[3])() = {&Settings::SetButtonsControl, &Settings::SetTiltControl,
                                    &Settings::SetSteeringnsControl};
    Ref<GameObject>* ticks[3] = {&s->buttonsTick, &s->tiltTick, &s->steeringTick};
    Ref<GameObject>* hovers[3] = {&s->buttonsHover, &s->tiltHover, &s->steeringHover};
    for (int i = 0; i < 3; ++i) {
        Button* b = kit::ChoiceButton(card, std::string("Control") + controls[i], controls[i],
                                      {kControlX + float(i) * 340.f, y}, {310.f, kRowH}, kit::Call(s, picks[i]));
        *hovers[i] = kit::MarkOf(b);
        *ticks[i] = Tick(b);
    }

    y -= 125.f;
    kit::Label(card, "SOUND", 52.f, {kLabelX, y}, {360.f, kRowH});
    Button* sound = kit::PlainButton(card, "Sound", "", kit::kSlate, {kControlX, y}, {150.f, kRowH},
                                     kit::Call(s, &Settings::SetSound));
    s->soundOnSprite = kit::SpeakerSprite(true);
    s->soundOffSprite = kit::SpeakerSprite(false);
    s->soundImage = Icon(sound->gameObject(), s->soundOnSprite);
    kit::Label(card, "MUSIC", 52.f, {kControlX + 240.f, y}, {260.f, kRowH});
    m->musicToggle = kit::Switch(card, "MusicSwitch", {kControlX + 500.f, y}, kit::Call(m, &SettingManager::ToggleMusic));

    y -= 125.f;
    kit::Label(card, "VIBRATION", 52.f, {kLabelX, y}, {360.f, kRowH});
    m->vibrationToggle =
        kit::Switch(card, "VibrationSwitch", {kControlX, y}, kit::Call(m, &SettingManager::ToggleVibration));

    y -= 125.f;
    kit::Label(card, "STEERING", 52.f, {kLabelX, y}, {360.f, kRowH});
    m->sensitivitySlider = kit::Slider(card, "Sensitivity", {kControlX, y}, 900.f, SettingManager::GetSensitivityValue(),
                                       [r = Ref<SettingManager>(m)](float) {
                                           if (r) r->SetSensitivity();
                                       });

    kit::PlainButton(card, "Back", "BACK", kit::kGold, {600.f, -790.f}, {300.f, 100.f}, kit::Call(s, &Settings::Back));
    kit::CloseButton(card, kit::Call(s, &Settings::Back));
}

void BuildPauseRows(GameObject* root, GameObject* card) {
    auto* sp = root->AddComponent<SettingPannel>();
    auto* pp = root->AddComponent<PausePannelSettings>();
    sp->settingsPanel = root;

    float y = -170.f;
    kit::Label(card, "VOLUME", 52.f, {kLabelX, y}, {360.f, kRowH});
    sp->volumeSlider = kit::Slider(card, "Volume", {kControlX, y}, 620.f, SettingPannel::CurrentVolume(),
                                   [r = Ref<SettingPannel>(sp)](float) {
                                       if (r) r->ChangeVolume();
                                   });
    Button* mute = kit::PlainButton(card, "Mute", "", kit::kSlate, {kControlX + 680.f, y}, {150.f, kRowH},
                                    kit::Call(sp, &SettingPannel::SetSound));
    sp->soundOnImage = Icon(mute->gameObject(), kit::SpeakerSprite(true))->gameObject();
    sp->soundOffImage = Icon(mute->gameObject(), kit::SpeakerSprite(false))->gameObject();
    sp->soundOffImage->SetActive(false);

    y -= 130.f;
    kit::Label(card, "GRAPHICS", 52.f, {kLabelX, y}, {360.f, kRowH});
    const char* levels[3] = {"LOW", "MEDIUM", "HIGH"};
    void (SettingPannel::*sets[3])() = {&SettingPannel::SetLow, &SettingPannel::SetMedium, &SettingPannel::SetHigh};
    for (int i = 0; i < 3; ++i)
        sp->buttonsImages.push_back(kit::ChoiceButton(card, std::string("Quality") + levels[i], levels[i],
                                                      {kControlX + float(i) * 280.f, y}, {260.f, kRowH},
                                                      kit::Call(sp, sets[i]))
                                        ->gameObject());

    y -= 130.f;
    kit::Label(card, "CONTROLS", 52.f, {kLabelX, y}, {360.f, kRowH});
    pp->touchControlsImage = kit::ChoiceButton(card, "TouchButtons", "BUTTONS", {kControlX, y}, {400.f, kRowH},
                                               kit::Call(pp, &PausePannelSettings::SelectTouchControl))
                                 ->gameObject();
    pp->steeringWheel = kit::ChoiceButton(card, "SteeringWheel", "WHEEL", {kControlX + 440.f, y}, {400.f, kRowH},
                                          kit::Call(pp, &PausePannelSettings::SelectSteeringWheel))
                            ->gameObject();

    kit::PlainButton(card, "Back", "BACK", kit::kGold, {550.f, -640.f}, {300.f, 100.f},
                     kit::Call(sp, &SettingPannel::Back));
    kit::CloseButton(card, kit::Call(sp, &SettingPannel::Back));
}

}  // namespace

GameObject* BuildSettingsPanel(GameObject* canvas, bool inGame) {
    kit::Card c = inGame ? kit::MakeCard(canvas, "SettingsPanel", "SETTINGS", {1400.f, 780.f})
                         : kit::MakeCard(canvas, "SettingsPanel", "SETTINGS", {1500.f, 920.f});
    if (inGame)
        BuildPauseRows(c.root, c.card);
    else
        BuildMenuRows(c.root, c.card);
    return c.root;
}

}  // namespace content
