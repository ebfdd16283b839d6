// The menu's Settings panel: what it applies when it first starts, quality steps, the sound
// button over "Sound", and the control type under "Controls".
#include "settings_fixture.h"

#include "game/settings/pause_pannel_settings.h"
#include "game/settings/settings.h"

#include "engine/store/store.h"

using engine::Prefs::GetFloat;
using engine::Prefs::GetInt;
using engine::QualitySettings;

namespace {

class MenuSettingsTest : public settings_testing::SettingsTest {
protected:
    // The panel as built, opened for the first time (Start runs on the frame).
    Settings* Open() {
        s = Obj("SettingsPanel")->AddComponent<Settings>();
        s->lowQualityImage = Obj("Low");
        s->mediumQualityImage = Obj("Medium");
        s->highQualityImage = Obj("High");
        for (auto* o : {&s->buttonsTick, &s->buttonsHover, &s->tiltTick, &s->tiltHover, &s->steeringTick,
                        &s->steeringHover})
            *o = Obj("Highlight");
        s->soundImage = MakeImage();
        s->soundOnSprite = on;
        s->soundOffSprite = off;
        RunFrames(1);
        return s;
    }
    // 1 low, 2 medium, 3 high: which mark shows.
    int QualityMark() const {
        int shown = 0, which = 0;
        const engine::Ref<engine::GameObject>* marks[3] = {&s->lowQualityImage, &s->mediumQualityImage,
                                                           &s->highQualityImage};
        for (int i = 0; i < 3; ++i)
            if ((*marks[i])->ActiveSelf()) ++shown, which = i + 1;
        return shown == 1 ? which : -shown;
    }
    // 0 buttons, 1 tilt, 2 wheel; both highlights of the choice and none of the others.
    int ControlMark() const {
        const engine::Ref<engine::GameObject>* pairs[3][2] = {
            {&s->buttonsTick, &s->buttonsHover}, {&s->tiltTick, &s->tiltHover}, {&s->steeringTick, &s->steeringHover}};
        int which = -1, shown = 0;
        for (int i = 0; i < 3; ++i) {
            const bool a = (*pairs[i][0])->ActiveSelf(), b = (*pairs[i][1])->ActiveSelf();
            if (a != b) return -10;
            if (a) ++shown, which = i;
        }
        return shown == 1 ? which : -shown;
    }

    std::shared_ptr<engine::Sprite> on = MakeSprite(), off = MakeSprite();
    Settings* s = nullptr;
};

// Stored "QualityLevel", "Sound" and "Controls" (absent where empty) against what the first opening
// applies and marks.
TEST_F(MenuSettingsTest, FirstStartAppliesTheStoredChoices) {
    struct Case {
        const char* name;
        int quality;  // -1 absent
        float sound;  // <0 absent
        int controls;  // -1 absent
        int engineLevel, qualityMark, controlMark;
        bool soundOn;
    };
    const Case cases[] = {
        {"fresh install after the menu start", -1, 1.f, -1, 1, 2, 0, true},
        {"low, tilt, muted", 1, 0.f, 1, 0, 1, 1, false},
        {"high, wheel, quiet", 3, 0.4f, 2, 2, 3, 2, true},
        {"sound never written", 2, -1.f, 0, 1, 2, 0, false},
        // Nothing applied or marked: the engine keeps its level, the three marks stay as built.
        {"unknown values", 9, 1.f, 5, 2, -3, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs::DeleteAll();
        QualitySettings::SetLevel(2);
        if (c.quality >= 0) engine::Prefs::SetInt(Settings::qualityLevelKey, c.quality);
        if (c.sound >= 0.f) engine::Prefs::SetFloat(Settings::soundKey, c.sound);
        if (c.controls >= 0) engine::Prefs::SetInt(Settings::controlsKey, c.controls);
        Open();
        EXPECT_EQ(QualitySettings::GetLevel(), c.engineLevel);
        EXPECT_EQ(QualityMark(), c.qualityMark);
        EXPECT_EQ(ControlMark(), c.controlMark);
        EXPECT_EQ(s->soundImage->sprite(), c.soundOn ? on : off);
        EXPECT_EQ(GetInt(Settings::controlsKey, -1), c.controlMark);
    }
}

TEST_F(MenuSettingsTest, QualityButtonsStoreAndApplyButLeaveTheStepLevel) {
    Open();
    struct Step {
        void (Settings::*op)();
        int stored, engineLevel, stepLevel;
    };
    const Step steps[] = {
        {&Settings::SetHighQuality, 3, 2, 2},  // the set buttons do not move qualityLevel
        {&Settings::DecreaseQuality, 1, 0, 1},  // so the step goes from 2, not from 3
        {&Settings::DecreaseQuality, 1, 0, 1},  // not below low
        {&Settings::IncreaseQuality, 2, 1, 2},
        {&Settings::IncreaseQuality, 3, 2, 3},
        {&Settings::IncreaseQuality, 3, 2, 3},  // not above high
        {&Settings::SetLowQuality, 1, 0, 3},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        (s->*steps[i].op)();
        EXPECT_EQ(GetInt(Settings::qualityLevelKey), steps[i].stored);
        EXPECT_EQ(QualitySettings::GetLevel(), steps[i].engineLevel);
        EXPECT_EQ(QualityMark(), steps[i].stored);
        EXPECT_EQ(s->qualityLevel, steps[i].stepLevel);
    }
}

TEST_F(MenuSettingsTest, SoundButtonFlipsTheStoredVolumeAndTheListener) {
    struct Case {
        float before;  // <0 absent
        float after;
    };
    const Case cases[] = {{1.f, 0.f}, {0.f, 1.f}, {-1.f, 1.f}, {0.4f, 0.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        engine::Prefs::DeleteKey(Settings::soundKey);
        if (c.before >= 0.f) engine::Prefs::SetFloat(Settings::soundKey, c.before);
        if (!s) Open();
        s->SetSound();
        EXPECT_NEAR(GetFloat(Settings::soundKey, -1.f), c.after, 1e-6f);
        EXPECT_NEAR(engine::AudioListener::Volume(), c.after, 1e-6f);
        EXPECT_EQ(s->soundImage->sprite(), c.after == 0.f ? off : on);
    }
}

TEST_F(MenuSettingsTest, ControlChoicesAreStoredAndMarked) {
    Open();
    void (Settings::*ops[3])() = {&Settings::SetTiltControl, &Settings::SetSteeringnsControl,
                                  &Settings::SetButtonsControl};
    const int stored[3] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        (s->*ops[i])();
        EXPECT_EQ(GetInt(Settings::controlsKey, -1), stored[i]);
        EXPECT_EQ(ControlMark(), stored[i]);
    }
}

TEST_F(MenuSettingsTest, APauseWheelChoiceShowsAsTiltInTheMenu) {
    auto* pause = Obj("Pause")->AddComponent<PausePannelSettings>();
    pause->SelectSteeringWheel();
    Open();
    EXPECT_EQ(ControlMark(), 1);
}

TEST_F(MenuSettingsTest, BackClosesThePanel) {
    Open()->Back();
    EXPECT_FALSE(s->gameObject()->ActiveSelf());
}

}  // namespace
