// The built panels and sound players: each control reaches its controller, prices and clips
// come from the data, and the panels start closed.
#include "support/engine_fixture.h"

#include "content/data/content_db.h"
#include "content/content.h"
#include "content/gameplay/gameplay_content.h"
#include "content/menu/menu_content.h"

#include "game/audio/late_music.h"
#include "game/audio/sound_manager.h"
#include "game/audio/sound_manger_gp.h"
#include "game/match/prefabs_container.h"
#include "game/progress/data_container.h"
#include "game/progress/player_prefs_handler.h"
#include "game/settings/pause_pannel_settings.h"
#include "game/settings/setting_manager.h"
#include "game/settings/setting_pannel.h"
#include "game/settings/settings.h"
#include "game/world/inventory_controller.h"

#include "packages/vehicle/vehicle_settings.h"

#include "engine/audio/sounds.h"
#include "engine/runtime/engine.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/quality.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"

#include <set>

using engine::GameObject;

namespace {

// Supplies a canvas for the panels. A test builds the panel it needs on it, opens it and presses
// controls by their path, then reads the outcome from the stored preferences, the static settings
// or the panel's own state.
class BuiltPanelsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = engine::CreateCanvas("Canvas");
    }
    // Presses the button at a path below root, such as Card/Back. The ASSERT macros need a
    // function returning void, and a failed one leaves only this helper, so the calling test
    // carries on with its next line.
    static void Click(GameObject* root, const std::string& path) {
        GameObject* g = root->FindChild(path);
        ASSERT_NE(g, nullptr) << path;
        ASSERT_NE(g->GetComponent<engine::Button>(), nullptr) << path;
        g->GetComponent<engine::Button>()->Click();
    }
    GameObject* canvas = nullptr;
};

TEST_F(BuiltPanelsTest, MenuSettingsControlsReachTheirControllers) {
    // The second argument picks the variant: false builds the menu panel with Settings and
    // SettingManager, true the pause panel with SettingPannel and PausePannelSettings.
    GameObject* panel = content::BuildSettingsPanel(canvas, false);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ActiveSelf());
    ASSERT_NE(panel->GetComponent<Settings>(), nullptr);
    ASSERT_NE(panel->GetComponent<SettingManager>(), nullptr);
    panel->SetActive(true);
    RunFrames(1);
    struct Case {
        const char* button;
        const char* key;
        int stored;
    };
    // The rows run in order on one open panel, so each click starts from the state the earlier
    // ones left. QualityUp, for instance, is pressed after QualityLOW.
    const Case cases[] = {{"Card/QualityLOW", "QualityLevel", 1}, {"Card/QualityUp", "QualityLevel", 3},
                          {"Card/ControlTILT", "Controls", 1},    {"Card/ControlWHEEL", "Controls", 2},
                          {"Card/MusicSwitch", "MusicFlag", 0},   {"Card/VibrationSwitch", "VibrationFlag", 0}};
    for (const Case& c : cases) {
        Click(panel, c.button);
        // The default of -1 keeps a missing key from passing for the rows that expect 0.
        EXPECT_EQ(engine::Prefs::GetInt(c.key, -1), c.stored) << c.button;
    }
    Click(panel, "Card/Mute");
    // Only the presence of the key is checked here, not its value.
    EXPECT_TRUE(engine::Prefs::HasKey("Sound"));
    Click(panel, "Card/Back");
    EXPECT_FALSE(panel->ActiveSelf());
}

// In the pause panel a choice must take effect at once as well as be stored, so the live settings
// are read next to the preferences.
TEST_F(BuiltPanelsTest, PauseSettingsControlsReachTheirControllers) {
    GameObject* panel = content::BuildSettingsPanel(canvas, true);
    ASSERT_NE(panel->GetComponent<SettingPannel>(), nullptr);
    ASSERT_NE(panel->GetComponent<PausePannelSettings>(), nullptr);
    panel->SetActive(true);
    Click(panel, "Card/QualityLOW");
    EXPECT_EQ(engine::QualitySettings::GetLevel(), 0);
    // The wheel is chosen before the buttons, so the 0 stored for the buttons is a real change
    // from 2 and not a value left from the start.
    Click(panel, "Card/ControlWHEEL");
    EXPECT_EQ(pkg::vehicle::VehicleSettings::MobileControl(), pkg::vehicle::MobileControlType::SteeringWheel);
    EXPECT_EQ(engine::Prefs::GetInt("Controls", -1), 2);
    Click(panel, "Card/ControlBUTTONS");
    EXPECT_EQ(pkg::vehicle::VehicleSettings::MobileControl(), pkg::vehicle::MobileControlType::TouchButtons);
    EXPECT_EQ(engine::Prefs::GetInt("Controls", -1), 0);
    Click(panel, "Card/Mute");
    // Mute acts on the listener's volume, which is shared by all sounds, rather than on a single
    // source.
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.f);
    Click(panel, "Card/Close");
    EXPECT_FALSE(panel->ActiveSelf());
}

namespace {

// The names of every control under `g` (buttons, sliders, switches), by path below the panel.
void Controls(GameObject* g, const std::string& path, std::set<std::string>& out) {
    // The walk starts with an empty path, so recorded names begin with a slash, as in
    // /Card/Volume. It continues below a control too, and siblings with the same name fall
    // together into one entry of the set.
    if (g->GetComponent<engine::Selectable>()) out.insert(path);
    for (int i = 0; i < g->transform().ChildCount(); ++i) {
        GameObject* c = g->transform().GetChild(i)->gameObject();
        Controls(c, path + "/" + c->Name(), out);
    }
}

}  // namespace

TEST_F(BuiltPanelsTest, TheMenuAndPauseSettingsOfferTheSameOptions) {
    std::set<std::string> menu, pause;
    // Paths are taken relative to each panel, so the names of the two panel objects do not affect
    // the comparison.
    Controls(content::BuildSettingsPanel(canvas, false), "", menu);
    Controls(content::BuildSettingsPanel(canvas, true), "", pause);
    EXPECT_EQ(menu, pause);
    // Two empty sets would also be equal; these names make sure the walk really found controls.
    for (const char* c : {"/Card/Volume", "/Card/Mute", "/Card/ControlTILT", "/Card/QualityHIGH", "/Card/MusicSwitch",
                          "/Card/Sensitivity"})
        EXPECT_TRUE(menu.contains(c)) << c;
}

TEST_F(BuiltPanelsTest, BothQualityKeysAgreeSoReopeningKeepsTheChosenLevel) {
    for (bool inGame : {false, true}) {
        SCOPED_TRACE(inGame ? "pause" : "menu");
        // Both passes must begin as a fresh install. Without this, the low level chosen in the
        // menu pass would still be stored when the pause pass expects medium.
        engine::Prefs::DeleteAll();
        GameObject* panel = content::BuildSettingsPanel(canvas, inGame);
        // The mark is taken to be the first child of a quality button and is active when that
        // level is chosen. Adding another child in front of it would break this lookup.
        auto marked = [&](const char* level) { return panel->FindChild(std::string("Card/Quality") + level)->transform().GetChild(0)->gameObject()->ActiveSelf(); };
        panel->SetActive(true);
        RunFrames(1);
        EXPECT_EQ(engine::QualitySettings::GetLevel(), 1) << "a fresh install opens on medium";
        // Closes and reopens without touching a control, so any change of level would come from
        // opening the panel itself.
        panel->SetActive(false);
        panel->SetActive(true);
        RunFrames(1);
        EXPECT_EQ(engine::QualitySettings::GetLevel(), 1) << "reopening changed the level";
        EXPECT_TRUE(marked("MEDIUM"));
        // The chosen level's label is dark on its gold mark; the others stay white on slate.
        auto labelIsDark = [&](const char* level) {
            // The red channel is enough to tell the two apart, since a white label has red at 1.
            return panel->FindChild(std::string("Card/Quality") + level + "/Label")->GetComponent<engine::Text>()->Color().r < 0.5f;
        };
        EXPECT_TRUE(labelIsDark("MEDIUM"));
        EXPECT_FALSE(labelIsDark("HIGH"));
        // One step down from medium, level 1, gives low, level 0. The panel is then reopened to
        // see that the stored choice wins over the default.
        Click(panel, "Card/QualityDown");
        EXPECT_EQ(engine::QualitySettings::GetLevel(), 0);
        panel->SetActive(false);
        panel->SetActive(true);
        RunFrames(1);
        EXPECT_EQ(engine::QualitySettings::GetLevel(), 0);
        EXPECT_TRUE(marked("LOW"));
        EXPECT_TRUE(labelIsDark("LOW"));
        EXPECT_FALSE(labelIsDark("MEDIUM"));
        EXPECT_FALSE(marked("MEDIUM"));
        EXPECT_FALSE(marked("HIGH"));
        // Both passes share one canvas, so this panel is closed before the next one is built.
        panel->SetActive(false);
    }
}

TEST_F(BuiltPanelsTest, InventoryPricesComeFromTheDataAndBuyButtonsBuy) {
    // The wallet exists before the panel is used, because the purchase takes its coins from
    // Data_Container. The amount has to stay above the price of a health pack.
    GameObject::Create("Wallet")->AddComponent<Data_Container>()->SetCoins(100000);
    GameObject* panel = content::BuildInventoryPanel(canvas, false);
    auto* inv = panel->GetComponent<InventoryController>();
    ASSERT_NE(inv, nullptr);
    const content::ContentDb& db = content::Db();
    EXPECT_EQ(inv->coinsToPurchaseHealth, db.Pack(content::Consumable::Health).price);
    EXPECT_EQ(inv->coinsToPurchaseNOS, db.Pack(content::Consumable::Nitro).price);
    EXPECT_EQ(inv->bulletsPack, 100);
    panel->SetActive(true);
    // The pack's row is found by its name in the data, so renaming a pack there needs no change
    // here.
    Click(panel, "Card/" + db.Pack(content::Consumable::Health).name + "/Buy");
    EXPECT_EQ(PlayerPrefsHandler::HealthCount(), 5);
    // Exactly one price must be gone: a click that bought twice would show here and in the count
    // of 5 above.
    EXPECT_EQ(Data_Container::Instance()->Coins(), 100000 - inv->coinsToPurchaseHealth);
    EXPECT_TRUE(inv->succesPannel->ActiveSelf());
    // SuccessPanel sits beside Card under the panel, not inside it, hence the different path.
    Click(panel, "SuccessPanel/Inner/Ok");
    EXPECT_FALSE(inv->succesPannel->ActiveSelf());
}

TEST_F(BuiltPanelsTest, TheCatalogueHasTwoDifferentJinglesEachWay) {
    PrefabsContainer p;
    content::FillSoundPrefabs(p);
    for (const auto* list : {&p.levelWinSounds, &p.levelFailSounds}) {
        // Asserted before the two entries are read by index.
        ASSERT_EQ(list->size(), 2u);
        EXPECT_NE((*list)[0], nullptr);
        EXPECT_NE((*list)[0], (*list)[1]);
    }
    for (engine::AudioClip* c : {p.vehiclesHitClip, p.flagPopClip, p.flagPickClip}) EXPECT_NE(c, nullptr);
    // Music is not made for a headless run (no one hears it, and it costs tens of megabytes).
    ASSERT_TRUE(engine::Engine::Get().Config().headless);
    EXPECT_EQ(p.bgSound, nullptr);
    EXPECT_EQ(p.bgSoundPanels, nullptr);

    SoundMangerGP* gp = content::BuildGameplaySoundManager();
    ASSERT_NE(gp, nullptr);
    ASSERT_TRUE(gp->bgAudioSource && gp->actionSoundAudioSource);
    // The background loop and the action sounds need separate sources, so that starting one does
    // not replace the other.
    EXPECT_NE(gp->bgAudioSource.Get(), gp->actionSoundAudioSource.Get());
    EXPECT_TRUE(gp->bgAudioSource->Loop());
}

TEST_F(BuiltPanelsTest, MenuSoundsRegisterBothPlayersAndMakeNoMusicHeadless) {
    content::BuildMenuSounds();
    RunFrames(1);
    SoundManager* sm = SoundManager::Instance();
    ASSERT_NE(sm, nullptr);
    ASSERT_TRUE(sm->bgAudioSource);
    EXPECT_TRUE(sm->bgAudioSource->Loop());
    // The source is set to loop but stays silent, as a headless run makes no music clip. The next
    // check shows that no LateMusic is left waiting for one either.
    EXPECT_FALSE(sm->bgAudioSource->IsPlaying());
    EXPECT_EQ(sm->bgAudioSource->gameObject()->GetComponent<LateMusic>(), nullptr);
    EXPECT_NE(sm->buttonClickClip, nullptr);
    ASSERT_NE(SoundManagerAdvanced::Instance(), nullptr);
    EXPECT_NE(SoundManagerAdvanced::Instance()->claimClickClip, SoundManagerAdvanced::Instance()->buttonClickClip);
}

TEST_F(BuiltPanelsTest, LateMusicStartsItsLoopOnceTheClipIsMade) {
    auto* src = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
    // With play on awake off, playback seen below can only have been started by LateMusic.
    src->SetPlayOnAwake(false);
    auto* late = src->gameObject()->AddComponent<LateMusic>();
    late->clipName = "click";
    late->source = src;
    engine::Sounds::Get("click")->Make();  // made now, so the next frame finds it
    RunFrames(1);
    EXPECT_TRUE(src->IsPlaying());
    // The test never gives the source a clip, so LateMusic must have looked it up by name and
    // assigned it.
    EXPECT_EQ(src->Clip(), engine::Sounds::Get("click"));
    EXPECT_FALSE(late->Enabled()) << "its work is done";
}

}  // namespace
