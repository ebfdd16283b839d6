// The volume/mute/quality panel, the switches-and-sliders screen, the pause panel's control
// choice and the element scalers.
#include "settings_fixture.h"

#include "game/settings/pause_pannel_settings.h"
#include "game/settings/setting_manager.h"
#include "game/settings/setting_pannel.h"
#include "game/settings/setting_ui_scale.h"
#include "game/settings/settings.h"

#include "engine/store/store.h"

using engine::AudioListener;
using engine::Prefs::GetFloat;
using engine::Prefs::GetInt;
using engine::QualitySettings;
using pkg::vehicle::MobileControlType;
using pkg::vehicle::VehicleSettings;

namespace {

// Builds the settings panels on bare objects, calls their button and slider handlers directly, and
// reads the outcome back from the stored prefs, the engine's quality and audio state, and the
// marks or pictures on screen. The panel fixtures share one order: create the object inactive, add
// the component, fill its references, then activate it, so that code run on opening finds them
// set. Mute and control type go through keys declared by Settings, so these panels share stored
// values with that class. The element scalers come last, first as a plain direction rule and then
// over running frames.
class VolumePanelTest : public settings_testing::SettingsTest {
protected:
    // Built inactive, then opened.
    SettingPannel* Open() {
        engine::GameObject* panel = Obj("SettingsPanel");
        // Inactive before the component is added, so that nothing run on opening meets the
        // references while they are still unset. The activation at the end is what opens the
        // panel.
        panel->SetActive(false);
        p = panel->AddComponent<SettingPannel>();
        p->settingsPanel = panel;
        p->volumeSlider = MakeSlider();
        // The order matters: index 0 is low, 1 medium and 2 high, the same numbers that are stored
        // and passed to the engine. MarkedLevel depends on it.
        for (const char* n : {"Low", "Medium", "High"}) p->buttonsImages.push_back(Marked(n));
        p->soundOnImage = Obj("On");
        p->soundOffImage = Obj("Off");
        panel->SetActive(true);
        return p;
    }
    // Gives the index of the mark when exactly one is shown. Two or three shown marks give -2 or
    // -3, which no expected level equals, so a mark left on from an earlier choice fails the
    // comparison.
    int MarkedLevel() const {
        int which = -1, shown = 0;
        for (int i = 0; i < 3; ++i)
            if (MarkShown(p->buttonsImages[static_cast<size_t>(i)])) ++shown, which = i;
        return shown == 1 ? which : -shown;
    }
    bool SoundOnShown() const {
        // The on and off pictures must be opposites, so reading one is enough for the answer.
        // EXPECT_NE records a failure without leaving the method, which still has to return a
        // value.
        EXPECT_NE(p->soundOnImage->ActiveSelf(), p->soundOffImage->ActiveSelf());
        return p->soundOnImage->ActiveSelf();
    }
    SettingPannel* p = nullptr;
};

TEST_F(VolumePanelTest, OpeningAppliesTheStoredVolumeQualityAndMute) {
    struct Case {
        const char* name;
        // Absence needs a value outside the valid range, because 0 is a real choice in these
        // columns: quality 0 is low and sound 0 is muted.
        float volume;  // <0 absent
        int quality;   // -1 absent
        float sound;   // <0 absent
        int level;
        bool soundOn;
    };
    const Case cases[] = {
        {"fresh install", -1.f, -1, -1.f, 2, true},
        {"quiet, low, muted", 0.3f, 0, 0.f, 0, false},
        {"medium", 0.8f, 1, 0.8f, 1, true},
        {"unknown quality is high", 1.f, 7, 1.f, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs::DeleteAll();
        // Starts from level 0, so the levels 1 and 2 expected in the other rows can only come from
        // the opening itself.
        QualitySettings::SetLevel(0);
        if (c.volume >= 0.f) engine::Prefs::SetFloat(SettingPannel::currentVolumeKey, c.volume);
        if (c.quality >= 0) engine::Prefs::SetInt(SettingPannel::currentQualityKey, c.quality);
        if (c.sound >= 0.f) engine::Prefs::SetFloat(Settings::soundKey, c.sound);
        // Makes a new panel for the row and points p at it. The prefs have to be written before
        // this call, since opening is what reads them.
        Open();
        const float v = c.volume < 0.f ? 1.f : c.volume;
        EXPECT_FLOAT_EQ(p->volumeSlider->Value(), v);
        // In the muted row the listener is expected at 0.3, not 0: the opening takes the output
        // level from the volume key, while the sound key decides which picture is shown.
        EXPECT_FLOAT_EQ(AudioListener::Volume(), v);
        EXPECT_FLOAT_EQ(GetFloat(SettingPannel::currentVolumeKey, -1.f), v) << "not written back";
        EXPECT_EQ(QualitySettings::GetLevel(), c.level);
        // The store is corrected as well as read. A stored 7 reads back as 2 after opening, and a
        // missing key is filled with 2.
        EXPECT_EQ(GetInt(SettingPannel::currentQualityKey, -1), c.level);
        EXPECT_EQ(MarkedLevel(), c.level);
        EXPECT_EQ(SoundOnShown(), c.soundOn);
    }
}

TEST_F(VolumePanelTest, MuteRemembersTheVolumeAndTheSliderWinsOverIt) {
    engine::Prefs::SetFloat(SettingPannel::currentVolumeKey, 0.4f);
    Open();
    // The first press writes 0 under the sound key and silences the listener. The chosen volume of
    // 0.4 has to survive this, because the second press brings it back to both places.
    p->SetSound();
    EXPECT_FLOAT_EQ(GetFloat(Settings::soundKey, -1.f), 0.f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.f);
    EXPECT_FALSE(SoundOnShown());
    p->SetSound();
    EXPECT_FLOAT_EQ(GetFloat(Settings::soundKey, -1.f), 0.4f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.4f);
    EXPECT_TRUE(SoundOnShown());
    // Moving the slider while muted is heard at once; the mute picture stays.
    p->SetSound();
    p->volumeSlider->SetValue(0.7f);
    // Called by hand as the slider's change handler. It stores 0.7 and sends it to the listener,
    // but leaves the mute picture alone, so sound is heard while the off picture still shows.
    p->ChangeVolume();
    EXPECT_FLOAT_EQ(GetFloat(SettingPannel::currentVolumeKey), 0.7f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.7f);
    EXPECT_FALSE(SoundOnShown());
    // Silences the listener without the panel's knowledge, so that the 0.7 read afterwards proves
    // UpdateVolume sends the volume out again.
    AudioListener::SetVolume(0.f);
    p->UpdateVolume();
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.7f);
}

TEST_F(VolumePanelTest, QualityButtonsStoreApplyAndMarkOneLevel) {
    Open();
    // The position in this table is the level the handler should store, apply and mark, which lets
    // i serve as both the index and the expected value.
    void (SettingPannel::*ops[3])() = {&SettingPannel::SetLow, &SettingPannel::SetMedium, &SettingPannel::SetHigh};
    // Begins with medium because opening on an empty store applies level 2. Starting with high
    // would change nothing and prove little.
    for (int i : {1, 0, 2}) {
        (p->*ops[i])();
        EXPECT_EQ(GetInt(SettingPannel::currentQualityKey), i);
        EXPECT_EQ(QualitySettings::GetLevel(), i);
        EXPECT_EQ(MarkedLevel(), i);
    }
    // Back hides the object that carries the component, which is also the one Open assigned as
    // settingsPanel.
    p->Back();
    EXPECT_FALSE(p->gameObject()->ActiveSelf());
}

class SwitchesTest : public settings_testing::SettingsTest {
protected:
    SettingManager* Open() {
        engine::GameObject* panel = Obj("SettingsPanel");
        // The same order as in VolumePanelTest: references and sprites are filled in while the
        // object is inactive, and activation then shows the stored values on them.
        panel->SetActive(false);
        m = panel->AddComponent<SettingManager>();
        m->soundToggle = MakeSwitch();
        m->musicToggle = MakeSwitch();
        m->vibrationToggle = MakeSwitch();
        m->volumeSlider = MakeSlider();
        m->sensitivitySlider = MakeSlider();
        m->lowQualityButton = MakeImage();
        m->mediumQualityButton = MakeImage();
        m->highQualityButton = MakeImage();
        // One pair of sprites serves the three quality buttons, so Marked can tell the chosen
        // button by comparing pointers.
        m->SelectedButtonSprite = selected;
        m->UnSelectedButtonSprite = unselected;
        panel->SetActive(true);
        return m;
    }
    // Which button has the selected picture (-1 when not exactly one).
    int Marked() const {
        const engine::Image* b[3] = {m->lowQualityButton.Get(), m->mediumQualityButton.Get(),
                                     m->highQualityButton.Get()};
        int which = -1, shown = 0;
        for (int i = 0; i < 3; ++i) {
            if (b[i]->sprite() == selected) ++shown, which = i;
            else EXPECT_EQ(b[i]->sprite(), unselected);
        }
        return shown == 1 ? which : -1;
    }
    std::shared_ptr<engine::Sprite> selected = MakeSprite(), unselected = MakeSprite();
    SettingManager* m = nullptr;
};

TEST_F(SwitchesTest, OpeningShowsTheStoredSwitchesSlidersAndQuality) {
    // Music and volume are left unwritten on purpose, so the 1 expected for both below shows what
    // an absent key reads as.
    engine::Prefs::SetInt(SettingManager::SoundString, 0);
    engine::Prefs::SetInt(SettingManager::VibrationString, 0);
    engine::Prefs::SetFloat(SettingManager::SensitivityString, 0.25f);
    engine::Prefs::SetInt(SettingManager::QualityString, 1);
    Open();
    EXPECT_FLOAT_EQ(m->soundToggle->Value(), 0.f);
    EXPECT_FLOAT_EQ(m->musicToggle->Value(), 1.f);
    EXPECT_FLOAT_EQ(m->vibrationToggle->Value(), 0.f);
    EXPECT_FLOAT_EQ(m->volumeSlider->Value(), 1.f);
    EXPECT_FLOAT_EQ(m->sensitivitySlider->Value(), 0.25f);
    EXPECT_EQ(Marked(), 1) << "the stored level marks last";
    // The stored level 1 moves the picture while the engine stays at 2. Applying a level is left
    // to SetQuality, tested further down.
    EXPECT_EQ(QualitySettings::GetLevel(), 2) << "opening applies no quality";
}

// Each switch flips its flag and knob; only the sound switch reaches the audio output.
TEST_F(SwitchesTest, SwitchesFlipTheirFlagsAndKnobs) {
    // Member pointers let one loop drive the three switches. The flag readers are static, so they
    // are held as plain function pointers and called without the panel.
    struct Case {
        const char* name;
        void (SettingManager::*toggle)();
        engine::Ref<engine::Scrollbar> SettingManager::*bar;
        int (*flag)();
        float offKnob, onKnob;
        bool pauses;
    };
    // The knob positions after a press differ by switch: sound and vibration rest at 0.2 and 0.8,
    // music at 0 and 1. Opening is different again, since the test above expects a stored 0 to put
    // the sound and vibration knobs at 0.
    const Case cases[] = {
        {"sound", &SettingManager::ToggleSound, &SettingManager::soundToggle, SettingManager::GetSoundFlag, 0.2f, 0.8f,
         true},
        {"vibration", &SettingManager::ToggleVibration, &SettingManager::vibrationToggle,
         SettingManager::GetVibrationFlag, 0.2f, 0.8f, false},
        {"music", &SettingManager::ToggleMusic, &SettingManager::musicToggle, SettingManager::GetMusicFlag, 0.f, 1.f,
         false},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An assertion rather than an expectation, because the flips below are judged from this
        // starting value of 1.
        ASSERT_EQ(c.flag(), 1) << "absent reads as on";
        (m->*c.toggle)();
        EXPECT_EQ(c.flag(), 0);
        EXPECT_FLOAT_EQ((m->*c.bar)->Value(), c.offKnob);
        // The false expected for vibration and music relies on the sound row having switched its
        // flag back on, which leaves the output running for the rows after it.
        EXPECT_EQ(AudioListener::Paused(), c.pauses);
        (m->*c.toggle)();
        EXPECT_EQ(c.flag(), 1);
        EXPECT_FLOAT_EQ((m->*c.bar)->Value(), c.onKnob);
        EXPECT_FALSE(AudioListener::Paused());
    }
}

TEST_F(SwitchesTest, QualityOutsideTheLevelsAppliesHighWithoutMarking) {
    Open();
    struct Case {
        int asked, level, marked;
    };
    // The rows run in order on one panel and the marks carry over. Asking for 7 or -1 applies
    // level 2 but leaves the mark on 1 from the row before, and the final 2 then moves it.
    const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {7, 2, 1}, {-1, 2, 1}, {2, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        // Puts the engine back to 0, so a level of 2 cannot be left over from the previous row.
        QualitySettings::SetLevel(0);
        m->SetQuality(c.asked);
        EXPECT_EQ(QualitySettings::GetLevel(), c.level);
        // The value read back is the level applied, not the one asked for: 7 and -1 both read as
        // 2.
        EXPECT_EQ(SettingManager::GetQualityLevelValue(), c.level);
        EXPECT_EQ(Marked(), c.marked);
    }
}

TEST_F(SwitchesTest, SlidersStoreAndThePanelSwitchSwapsThePanels) {
    Open();
    m->volumeSlider->SetValue(0.35f);
    m->SetVolume();
    m->sensitivitySlider->SetValue(0.6f);
    m->SetSensitivity();
    EXPECT_FLOAT_EQ(SettingManager::GetVolumeValue(), 0.35f);
    EXPECT_FLOAT_EQ(SettingManager::GetSensitivityValue(), 0.6f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.f) << "this volume is shown only";

    // These panels are needed by this test alone, so Open leaves them out. They must be assigned
    // before OpenSettingsPanel, which switches them.
    m->MainMenuPanel = Obj("Main");
    m->TimeManagerPanel = Obj("Timer");
    m->SettingsPanel = Obj("Settings");
    // Hidden first, so that opening has something to change. The other two start shown and must
    // swap with it.
    m->SettingsPanel->SetActive(false);
    m->OpenSettingsPanel();
    EXPECT_FALSE(m->MainMenuPanel->ActiveSelf());
    EXPECT_FALSE(m->TimeManagerPanel->ActiveSelf());
    EXPECT_TRUE(m->SettingsPanel->ActiveSelf());
    m->CloseSettingsPanel();
    EXPECT_TRUE(m->MainMenuPanel->ActiveSelf());
    EXPECT_TRUE(m->TimeManagerPanel->ActiveSelf());
    EXPECT_FALSE(m->SettingsPanel->ActiveSelf());
}

class PauseControlsTest : public settings_testing::SettingsTest {
protected:
    PausePannelSettings* Open(MobileControlType type) {
        // The control type must be set before the panel is activated, since the marks are chosen
        // on opening.
        VehicleSettings::SetMobileControl(type);
        engine::GameObject* panel = Obj("PausePanel");
        panel->SetActive(false);
        pp = panel->AddComponent<PausePannelSettings>();
        // Marked builds its child 0 shown. That is why the tilt row, where opening touches neither
        // mark, expects both to be visible.
        pp->steeringWheel = Marked("Wheel");
        pp->touchControlsImage = Marked("Touch");
        panel->SetActive(true);
        return pp;
    }
    PausePannelSettings* pp = nullptr;
};

TEST_F(PauseControlsTest, OpeningMarksThePackagesControlType) {
    struct Case {
        MobileControlType type;
        bool wheel, touch;
    };
    // Tilt is neither choice: the marks stay as built (both shown).
    const Case cases[] = {{MobileControlType::TouchButtons, false, true},
                          {MobileControlType::SteeringWheel, true, false},
                          {MobileControlType::Tilt, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Open(c.type);
        EXPECT_EQ(MarkShown(pp->steeringWheel), c.wheel);
        EXPECT_EQ(MarkShown(pp->touchControlsImage), c.touch);
    }
}

TEST_F(PauseControlsTest, AChoiceAppliesAtOnceAndIsStored) {
    Open(MobileControlType::TouchButtons);
    pp->SelectSteeringWheel();
    EXPECT_EQ(VehicleSettings::MobileControl(), MobileControlType::SteeringWheel);
    // The pause panel stores 1 for the wheel and 0 for touch. The menu's Settings panel marks a
    // stored 1 as tilt, so changing this number also changes what the menu shows.
    EXPECT_EQ(GetInt(Settings::controlsKey, -1), 1);
    EXPECT_TRUE(MarkShown(pp->steeringWheel));
    EXPECT_FALSE(MarkShown(pp->touchControlsImage));
    pp->SelectTouchControl();
    EXPECT_EQ(VehicleSettings::MobileControl(), MobileControlType::TouchButtons);
    EXPECT_EQ(GetInt(Settings::controlsKey, -1), 0);
    EXPECT_FALSE(MarkShown(pp->steeringWheel));
    EXPECT_TRUE(MarkShown(pp->touchControlsImage));
}

// The direction comes from the signs of the handle's offset from the reference. For BottomLeft,
// (1, 1) grows, an offset with a negative part such as (1, -1) shrinks, and a handle level with
// the reference on either axis, such as (0, 1), gives 0. TopRight mirrors this: (-1, -1) grows.
TEST(SettingUIScaleRule, QuadrantsGrowShrinkOrLeave) {
    struct Case {
        ScaleType type;
        glm::vec3 handle;
        int dir;
    };
    // With the reference at the origin, the handle coordinates in the table are the offsets
    // themselves.
    const glm::vec3 ref{0.f};
    const Case cases[] = {
        {ScaleType::BottomLeft, {1.f, 1.f, 0.f}, 1},   {ScaleType::BottomLeft, {-1.f, 1.f, 0.f}, -1},
        {ScaleType::BottomLeft, {-1.f, -1.f, 0.f}, -1}, {ScaleType::BottomLeft, {1.f, -1.f, 0.f}, -1},
        {ScaleType::BottomLeft, {0.f, 1.f, 0.f}, 0},   {ScaleType::BottomLeft, {1.f, 0.f, 0.f}, 0},
        {ScaleType::TopRight, {-1.f, -1.f, 0.f}, 1},   {ScaleType::TopRight, {1.f, 1.f, 0.f}, -1},
        {ScaleType::TopRight, {-1.f, 1.f, 0.f}, -1},   {ScaleType::TopRight, {0.f, -1.f, 0.f}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ScaleDirection(c.type, c.handle, ref), c.dir) << c.handle.x << "," << c.handle.y;
}

class ScalerTest : public settings_testing::SettingsTest {};

TEST_F(ScalerTest, AHeldHandleResizesEveryFrameUnlessSwitchedOff) {
    engine::GameObject* target = Obj("Element");
    engine::GameObject* ref = Obj("Reference");
    engine::GameObject* handle = Obj("Handle");
    // Up and to the right of the reference, which is left at the origin, so the handle lies where
    // the scale grows.
    handle->transform().SetPosition({2.f, 3.f, 0.f});
    auto* s = handle->AddComponent<SettingUIScale>();
    s->objectToScale = target;
    s->referenceObjectTransform = ref;
    RunFrames(3);
    // Three frames take the scale from 1 to 1.03, a fixed 0.01 added per frame. Multiplying by
    // 1.01 would give 1.0303, outside the tolerance.
    EXPECT_NEAR(target->transform().LocalScale().x, 1.03f, 1e-5f);
    EXPECT_NEAR(target->transform().LocalScale().y, 1.03f, 1e-5f);
    // The fixed-step copy starts switched off.
    auto* s1 = Obj("Handle1")->AddComponent<SettingUIScale1>();
    s1->objectToScale = target;
    s1->referenceObjectTransform = ref;
    s1->gameObject()->transform().SetPosition({-1.f, -1.f, 0.f});
    // Both scalers share one target, so the first must stop before the second can be measured. Two
    // frames with no change then show that the second starts off.
    s->_enabled = false;
    RunFrames(2);
    EXPECT_NEAR(target->transform().LocalScale().x, 1.03f, 1e-5f);
    s1->_enabled = true;
    RunFrames(2);
    // The second handle sits at (-1, -1) and shrinks the target: two frames of 0.01 take 1.03 down
    // to 1.01.
    EXPECT_NEAR(target->transform().LocalScale().x, 1.01f, 1e-5f);
}

}  // namespace
