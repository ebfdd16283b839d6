// The sound players: match music and jingles, the fade, single effects, the menu player's
// registration and the click player's sound switch and replacement.
#include "support/engine_fixture.h"

#include "game/audio/sound_manager.h"
#include "game/audio/sound_manger_gp.h"
#include "game/match/game_objects_container.h"
#include "game/settings/setting_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/store/store.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

namespace {

// Each clip is 22050 mono samples at a constant 0.1, so all clips sound alike. The tests tell them
// apart by pointer, never by content.
std::unique_ptr<AudioClip> MakeClip(const std::string& name) {
    return std::make_unique<AudioClip>(name, AudioClip::kSampleRate, 1, std::vector<float>(22050, 0.1f));
}

// The fixture owns the clips, while the registry's catalogue and the audio sources hold raw
// pointers to them. The clips map must therefore outlive every use a test makes of those pointers.
class GameplaySoundTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The map is filled before the catalogue is built, because Clip() only reads what is
        // stored here.
        for (const char* n : {"match", "panels", "win1", "win2", "fail1", "fail2", "hit", "flag"})
            clips[n] = MakeClip(n);
        reg = GameObject::Create("Registry")->AddComponent<GameObjectsContainer>();
        PrefabsContainer& p = reg->prefabsContainer;
        p.bgSound = Clip("match");
        p.bgSoundPanels = Clip("panels");
        p.levelWinSounds = {Clip("win1"), Clip("win2")};
        p.levelFailSounds = {Clip("fail1"), Clip("fail2")};
        p.vehiclesHitClip = Clip("hit");
    }
    // A name that SetUp did not fill gets an empty entry from operator[] and comes back as null. A
    // misspelt name therefore acts as a null clip instead of raising an error.
    AudioClip* Clip(const std::string& n) { return clips[n].get(); }

    // The player as the content builds it, started by one frame.
    SoundMangerGP* Build(float maxBg = 0.6f) {
        // Music and effects sit on separate child objects, so a test can check one source without
        // disturbing the other. Volume and sources are assigned before RunFrames, because that
        // frame starts the player and the music with them.
        GameObject* root = GameObject::Create("SoundManagerGP");
        auto* gp = root->AddComponent<SoundMangerGP>();
        gp->maxBgSound = maxBg;
        music = GameObject::Create("Music", root)->AddComponent<AudioSource>();
        music->SetLoop(true);
        // With play-on-awake off, a source found playing was started by the sound player and not
        // by itself.
        music->SetPlayOnAwake(false);
        effects = GameObject::Create("Effects", root)->AddComponent<AudioSource>();
        effects->SetPlayOnAwake(false);
        gp->bgAudioSource = music;
        gp->actionSoundAudioSource = effects;
        RunFrames(1);
        return gp;
    }

    std::map<std::string, std::unique_ptr<AudioClip>> clips;
    GameObjectsContainer* reg = nullptr;
    AudioSource* music = nullptr;
    AudioSource* effects = nullptr;
};

TEST_F(GameplaySoundTest, MatchMusicStartsBeforeTheFirstFrameAtItsVolume) {
    // 0.45 differs from Build's default of 0.6, so the volume checked below can only match if the
    // player takes it from maxBgSound.
    Build(0.45f);
    EXPECT_EQ(music->Clip(), Clip("match"));
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume(), 0.45f);
}

// Each end of a match, with one or two jingles in the catalogue: the panel music takes over and
// the jingles heard are exactly the catalogue's.
TEST_F(GameplaySoundTest, EndJinglesArePickedFromAllOfTheCatalogue) {
    struct Case {
        const char* name;
        bool win;
        std::vector<std::string> jingles;
    };
    const Case cases[] = {
        {"two wins", true, {"win1", "win2"}},
        {"one win", true, {"win2"}},
        {"two fails", false, {"fail1", "fail2"}},
        {"one fail", false, {"fail1"}},
    };
    // One player serves all four rows while the lists change under it, so it has to read the
    // jingle list at each call and not keep a copy from its start.
    SoundMangerGP* gp = Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AudioClip*> list;
        for (const auto& n : c.jingles) list.push_back(Clip(n));
        (c.win ? reg->prefabsContainer.levelWinSounds : reg->prefabsContainer.levelFailSounds) = list;
        std::set<AudioClip*> heard;
        // The pick varies from call to call, so one call proves little. If two jingles were
        // equally likely, 40 calls would miss one of them with a chance of about 2 in 10^12, which
        // keeps the test from failing at random.
        for (int i = 0; i < 40; ++i) {
            // Pulled down before each call, since otherwise the volume left by the previous round
            // would satisfy the check even if this call never set it.
            music->SetVolume(0.1f);
            c.win ? gp->PlayLevelWinSound() : gp->PlayLevelFailSound();
            EXPECT_EQ(music->Clip(), Clip("panels"));
            EXPECT_FLOAT_EQ(music->Volume(), gp->maxBgSound);
            EXPECT_TRUE(effects->IsPlaying());
            heard.insert(effects->Clip());
        }
        // Comparing whole sets catches both errors: a listed jingle that is never chosen, and a
        // clip, null included, that is not in the list.
        EXPECT_EQ(heard, std::set<AudioClip*>(list.begin(), list.end()));
    }
}

TEST_F(GameplaySoundTest, AnEmptyJingleListStillSwitchesToThePanelMusic) {
    SoundMangerGP* gp = Build();
    // With no entries there is no valid index to pick, so the jingle has to be skipped without
    // also skipping the switch of music.
    reg->prefabsContainer.levelWinSounds.clear();
    gp->PlayLevelWinSound();
    EXPECT_EQ(music->Clip(), Clip("panels"));
    EXPECT_FALSE(effects->IsPlaying());
}

TEST_F(GameplaySoundTest, ANewEffectCutsOffThePreviousOne) {
    SoundMangerGP* gp = Build();
    gp->PlayGenericSound(Clip("flag"));
    // These frames separate the two effects, so the hit sound arrives after the flag sound has
    // begun. No frame runs between the hit and the collection below, which is why its voice is
    // expected at position 0.
    RunFrames(3);
    gp->PlayVehiclesHitSound();
    std::vector<AudioSource::Voice> live;
    std::vector<uint64_t> finished;
    effects->CollectVoices(live, finished);
    // Must be an ASSERT, because live[0] is read next and an empty list would be indexed out of
    // range.
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].clip, Clip("hit"));
    EXPECT_NEAR(live[0].position, 0.0, 1e-6);
}

// The player keeps the catalogue it found, but never one whose registry is gone: without a registry
// nothing plays, and a registry made later is heard at once.
TEST_F(GameplaySoundTest, TheCatalogueIsTheLiveRegistrys) {
    SoundMangerGP* gp = Build();
    gp->PlayVehiclesHitSound();
    EXPECT_EQ(effects->Clip(), Clip("hit"));
    // The object goes away by the end of the next frame, so one is run before the player is asked
    // again. From here on reg points at a destroyed component and must not be used.
    engine::Destroy(reg->gameObject());
    RunFrames(1);
    // The hit sound played above would still show on the source, so it is stopped and its clip
    // cleared. Otherwise the check below could see the earlier call's sound.
    effects->Stop();
    effects->SetClip(nullptr);
    gp->PlayVehiclesHitSound();
    EXPECT_FALSE(effects->IsPlaying()) << "played from a registry that is gone";
    auto* next = GameObject::Create("NextRegistry")->AddComponent<GameObjectsContainer>();
    // A different clip from the first registry's, so a pass cannot come from the old catalogue. No
    // frame runs before the next call, so the player has to find the new registry during that
    // call.
    next->prefabsContainer.vehiclesHitClip = Clip("flag");
    gp->PlayVehiclesHitSound();
    EXPECT_EQ(effects->Clip(), Clip("flag"));
}

TEST_F(GameplaySoundTest, StopSilencesAndStopsTheMusic) {
    SoundMangerGP* gp = Build();
    gp->StopBackGroundMusic();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume(), 0.f);
}

// Each call moves the music one step: down to 0 from full volume, then back up to maxBgSound.
TEST_F(GameplaySoundTest, FadeStepsDownToSilenceThenBackUp) {
    SoundMangerGP* gp = Build(0.6f);
    // Thirteen calls cover a full cycle and one step more: six down from 0.6 to 0, six up to 0.6,
    // then the first step down again. The flag turns within the call that reaches an end, so it is
    // already false after the sixth call, at 0, and true after the twelfth, at 0.6.
    const float expected[] = {0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.5f};
    const bool decreasingAfter[] = {true, true, true, true, true, false, false, false, false, false, false, true, true};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("call " + std::to_string(i + 1));
        gp->FadeInOoutSoundFunc();
        // The call itself leaves the volume alone and the step comes in the frames that follow.
        // The first round compares with the starting 0.6, later ones with the previous target. The
        // tolerance absorbs the rounding of repeated 0.1 steps.
        EXPECT_NEAR(music->Volume(), i == 0 ? 0.6f : expected[i - 1], 1e-4f) << "moved before its frame";
        RunFrames(3);
        EXPECT_NEAR(music->Volume(), expected[i], 1e-4f);
        EXPECT_EQ(gp->volumeDecreasingFlag, decreasingAfter[i]);
    }
    // Every step has ended its routine, so repeated calls do not pile up routines that would move
    // the volume together.
    EXPECT_EQ(gp->RunningRoutines(), 0);
}

class MenuSoundTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        click = MakeClip("click");
        claim = MakeClip("claim");
    }
    // Returns without running a frame. Tests ask for Instance() straight afterwards, so
    // registration may not depend on a first frame.
    SoundManager* MakeMenuPlayer() {
        GameObject* g = GameObject::Create("SoundManager");
        auto* sm = g->AddComponent<SoundManager>();
        sm->soundsAudioSource = GameObject::Create("Effects", g)->AddComponent<AudioSource>();
        sm->bgAudioSource = GameObject::Create("Music", g)->AddComponent<AudioSource>();
        sm->buttonClickClip = click.get();
        return sm;
    }
    // Both clips go through one source on the player's own object, so the source's current clip
    // tells which button was heard last.
    SoundManagerAdvanced* MakeClickPlayer() {
        GameObject* g = GameObject::Create("SoundManagerAdvanced");
        auto* adv = g->AddComponent<SoundManagerAdvanced>();
        adv->actionSoundAudioSource = g->AddComponent<AudioSource>();
        adv->actionSoundAudioSource->SetPlayOnAwake(false);
        adv->buttonClickClip = click.get();
        adv->claimClickClip = claim.get();
        return adv;
    }
    std::unique_ptr<AudioClip> click, claim;
};

TEST_F(MenuSoundTest, TheFirstLivePlayerRegistersAndAGoneOneCountsAsAbsent) {
    SoundManager* first = MakeMenuPlayer();
    EXPECT_EQ(SoundManager::Instance(), first);
    SoundManager* second = MakeMenuPlayer();
    EXPECT_EQ(SoundManager::Instance(), first) << "a copy took over while the first lives";
    // Both players are destroyed, so none is left alive when Instance() is expected to be null.
    // The frame lets the destruction take effect first.
    engine::Destroy(first->gameObject());
    engine::Destroy(second->gameObject());
    RunFrames(1);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    SoundManager* third = MakeMenuPlayer();
    EXPECT_EQ(SoundManager::Instance(), third);
}

TEST_F(MenuSoundTest, OneShotsPlayOverTheMusicAndANullClipPlaysNothing) {
    SoundManager* sm = MakeMenuPlayer();
    AudioSource* fx = sm->soundsAudioSource.Get();
    // Tried before any click, while the source is silent, so a playing source could only come from
    // the null clip.
    sm->PlayOneShotClip(nullptr);
    EXPECT_FALSE(fx->IsPlaying());
    // The static call goes through the registered instance, and the voices are then looked for on
    // sm's source. Two clicks without a frame between them must give two voices, unlike the match
    // player's effects, where the newer one replaces the older.
    SoundManager::Click();
    SoundManager::Click();
    std::vector<AudioSource::Voice> live;
    std::vector<uint64_t> finished;
    fx->CollectVoices(live, finished);
    EXPECT_EQ(live.size(), 2u) << "the second click cut off the first";
    sm->StopOneShotClip();
    EXPECT_FALSE(fx->IsPlaying());
    // Two different values show that each setter reaches its own source and leaves the other
    // alone.
    sm->SetSoundFx(0.3f);
    sm->SetMusicFx(0.7f);
    EXPECT_FLOAT_EQ(fx->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(sm->bgAudioSource->Volume(), 0.7f);
}

// "SoundFlag" absent or 1 plays both clicks; 0 plays neither.
TEST_F(MenuSoundTest, ClicksFollowTheSoundSwitch) {
    struct Case {
        const char* name;
        int stored;  // -1: absent
        bool plays;
    };
    const Case cases[] = {{"absent", -1, true}, {"on", 1, true}, {"off", 0, false}};
    SoundManagerAdvanced* adv = MakeClickPlayer();
    AudioSource* src = adv->actionSoundAudioSource.Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleted in every row, so the absent case really has no key and no row inherits the value
        // of the one before.
        engine::Prefs::DeleteKey(SettingManager::SoundString);
        if (c.stored >= 0) engine::Prefs::SetInt(SettingManager::SoundString, c.stored);
        // The clip is cleared as well as stopped, because the off row expects it to stay null and
        // the on row would otherwise find its predecessor's clip.
        src->Stop();
        src->SetClip(nullptr);
        adv->PlayButtonClip();
        EXPECT_EQ(src->IsPlaying(), c.plays);
        EXPECT_EQ(src->Clip(), c.plays ? click.get() : nullptr);
        // Only stopped here: in the rows that play, the claim clip has to replace the click clip
        // still set on the source.
        src->Stop();
        adv->ClaimButtonClip();
        EXPECT_EQ(src->IsPlaying(), c.plays);
        EXPECT_EQ(src->Clip(), c.plays ? claim.get() : nullptr);
    }
}

TEST_F(MenuSoundTest, ANewerClickPlayerReplacesTheOlderAndSurvivesLoads) {
    SoundManagerAdvanced* older = MakeClickPlayer();
    EXPECT_EQ(SoundManagerAdvanced::Instance(), older);
    // The raw pointer cannot tell that its object is gone, so a Ref is taken while the older
    // player still lives and tested after the frame.
    engine::Ref<GameObject> olderObj(older->gameObject());
    SoundManagerAdvanced* newer = MakeClickPlayer();
    EXPECT_EQ(SoundManagerAdvanced::Instance(), newer);
    RunFrames(1);
    EXPECT_FALSE(olderObj) << "the older player's object was not destroyed";
    // No scene is loaded here. Surviving loads is checked by the object's place in the persistent
    // scene.
    EXPECT_EQ(newer->gameObject()->GetScene(), E().Scenes().PersistentScene());
}

}  // namespace
