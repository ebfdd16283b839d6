// AudioSource playback state on the audio clock, headless: play, stop, loop, pitch, pause, one-shots,
// the listener's volume and pause, and what the audio system hands the backend.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/engine_hum.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

#include <cmath>

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::AudioSystem;
using engine::GameObject;
using engine::NullAudioBackend;

namespace {

// Checks what audio sources report and what reaches the backend, using a null backend that keeps a
// record of each voice. The fixture builds an audio system that owns this backend, plus two
// generated clips of 1 s and 0.5 s. Tests start sources, let frames run, then compare the source's
// own state with the voice records. Source state changes at once, while the backend is read only
// after at least one more frame has run.
std::unique_ptr<AudioClip> Tone(const char* name, float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * 44100.f));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
    return std::make_unique<AudioClip>(name, 44100, 1, std::move(s));
}

class AudioSourceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        m_persistentStore = false;
        EngineTest::SetUp();
        auto backend = std::make_unique<NullAudioBackend>();
        // Taken before the move, which leaves the unique_ptr empty.
        m_backend = backend.get();
        m_system = std::make_unique<AudioSystem>(E(), std::move(backend));
        m_clip = Tone("tone", 1.f);
        m_other = Tone("other", 0.5f);
    }
    void TearDown() override {
        // The system was built on the engine, so it goes first. The clips are members and outlive
        // both.
        m_system.reset();
        EngineTest::TearDown();
    }
    // The returned source belongs to its game object, not to the caller. A null clip is fine for a
    // source that only plays one-shots.
    AudioSource* MakeSource(AudioClip* clip, bool loop = false) {
        auto* g = GameObject::Create("speaker");
        auto* s = g->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->SetLoop(loop);
        return s;
    }
    // The one voice the backend plays (fails the test when there isn't exactly one).
    const NullAudioBackend::VoiceRecord& OnlyVoice() {
        EXPECT_EQ(m_backend->Voices().size(), 1u);
        return m_backend->Voices().begin()->second;
    }

    // Borrowed from m_system, so it dangles once that is reset.
    NullAudioBackend* m_backend = nullptr;
    std::unique_ptr<AudioSystem> m_system;
    std::unique_ptr<AudioClip> m_clip, m_other;
};

}  // namespace

TEST_F(AudioSourceTest, PlayStopLoopAndPitchOverTime) {
    struct Case {
        const char* what;
        bool loop;
        float pitch;
        float stopAt;  // < 0: never
        // Counted from Play, not from the stop: a row with stopAt 2 and checkAt 2.1 runs only 0.1
        // s after Stop.
        float checkAt;
        bool playing;
    };
    // The clip lasts 1 s divided by the pitch: 0.5 s at pitch 2, 2 s at pitch 0.5. Each check sits
    // about 0.1 s off the edge, so the length of a frame can't tip it.
    const Case cases[] = {
        {"a clip plays through its length", false, 1.f, -1.f, 0.9f, true},
        {"and ends once its length has passed", false, 1.f, -1.f, 1.1f, false},
        {"a loop keeps going", true, 1.f, -1.f, 3.5f, true},
        {"double pitch ends in half the time", false, 2.f, -1.f, 0.6f, false},
        {"double pitch still plays before that", false, 2.f, -1.f, 0.4f, true},
        {"half pitch lasts twice as long", false, 0.5f, -1.f, 1.9f, true},
        {"stop ends a clip at once", false, 1.f, 0.2f, 0.3f, false},
        {"stop ends a loop", true, 1.f, 2.f, 2.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource* s = MakeSource(m_clip.get(), c.loop);
        s->SetPitch(c.pitch);
        s->Play();
        // Play takes effect at once, before any frame has run.
        EXPECT_TRUE(s->IsPlaying());
        if (c.stopAt >= 0.f) {
            RunFor(c.stopAt);
            s->Stop();
            RunFor(c.checkAt - c.stopAt);
        } else {
            RunFor(c.checkAt);
        }
        EXPECT_EQ(s->IsPlaying(), c.playing);
        // Each row gets its own source, and the frame lets this one go before the next is made.
        engine::Destroy(s->gameObject());
        RunFrames(1);
    }
}

TEST_F(AudioSourceTest, PlaybackTimeAdvancesAndWrapsWhenLooping) {
    AudioSource* s = MakeSource(m_clip.get(), true);
    s->Play();
    RunFor(0.5f);
    EXPECT_NEAR(s->PlaybackTime(), 0.5f, 0.02f);
    // 1.5 s into a 1 s loop is 0.5 s into its second pass.
    RunFor(1.f);
    EXPECT_NEAR(s->PlaybackTime(), 0.5f, 0.02f);
    s->SetPitch(2.f);  // from here on twice as fast, without a jump
    EXPECT_NEAR(s->PlaybackTime(), 0.5f, 0.02f);
    // 0.25 s at double pitch covers 0.5 s of the clip, from 0.5 to its end, where the time wraps
    // to 0. A reading just short of the wrap, such as 0.95, would fail.
    RunFor(0.25f);
    EXPECT_NEAR(s->PlaybackTime(), 0.f, 0.04f);
}

TEST_F(AudioSourceTest, ClipsPlayOnRealTimeNotGameTime) {
    AudioSource* s = MakeSource(m_clip.get());
    s->Play();
    E().GetClock().SetTimeScale(0.f);  // a paused game doesn't freeze sounds; the listener's pause does
    RunFor(1.2f);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
    AudioSource* s = MakeSource(m_clip.get());
    s->Play();
    RunFor(0.4f);
    s->Pause();
    // A paused source counts as not playing, though its voice is kept.
    EXPECT_FALSE(s->IsPlaying());
    RunFor(2.f);
    EXPECT_NEAR(s->PlaybackTime(), 0.4f, 0.02f);
    EXPECT_TRUE(OnlyVoice().params.paused);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    // The 2 s spent paused don't count: 0.4 + 0.5 = 0.9 s is still inside the clip, and 0.2 s more
    // takes it past the end.
    RunFor(0.5f);
    EXPECT_TRUE(s->IsPlaying());
    RunFor(0.2f);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, ListenerPauseStopsTheClockForAllButThoseThatIgnoreIt) {
    AudioSource* music = MakeSource(m_clip.get());
    AudioSource* ui = MakeSource(m_other.get());
    ui->SetIgnoreListenerPause(true);
    music->Play();
    ui->Play();
    RunFor(0.2f);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::Paused());
    RunFor(3.f);
    EXPECT_NEAR(music->PlaybackTime(), 0.2f, 0.02f);
    EXPECT_FALSE(ui->IsPlaying());  // it ran on and ended
    // The 0.5 s ui clip has ended by now, so the one voice left is the music.
    const auto& v = OnlyVoice();
    EXPECT_TRUE(v.params.paused);
    AudioListener::SetPause(false);
    RunFrames(1);
    EXPECT_FALSE(OnlyVoice().params.paused);
    // The music goes on from 0.2 s, so it stands near 0.9 s here and passes 1 s in the next run.
    RunFor(0.7f);
    EXPECT_TRUE(music->IsPlaying());
    RunFor(0.2f);
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(AudioSourceTest, ListenerVolumeMuteAndSourceVolumeReachTheBackend) {
    AudioSource* s = MakeSource(m_clip.get(), true);
    s->SetVolume(0.5f);
    s->Play();
    RunFrames(1);
    EXPECT_FLOAT_EQ(OnlyVoice().params.gain, 0.5f);
    AudioListener::SetVolume(0.5f);
    RunFrames(1);
    // The gain is the source's volume times the listener's: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(OnlyVoice().params.gain, 0.25f);
    AudioListener::SetVolume(3.f);
    // The listener's volume is clamped to 1 at the setter, with no frame needed.
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.f);
    s->SetMute(true);
    RunFrames(1);
    EXPECT_FLOAT_EQ(OnlyVoice().params.gain, 0.f);
    EXPECT_TRUE(s->IsPlaying());  // muted still plays
    s->SetPitch(1.5f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(OnlyVoice().params.pitch, 1.5f);
    EXPECT_TRUE(OnlyVoice().loop);
}

TEST_F(AudioSourceTest, OneShotsOverlapFollowTheVolumeAndStopWithTheSource) {
    AudioSource* s = MakeSource(nullptr);
    s->SetVolume(0.8f);
    s->PlayOneShot(m_clip.get(), 0.5f);
    RunFor(0.5f);
    // The first shot is halfway through its 1 s, so both sound together.
    s->PlayOneShot(m_other.get());
    EXPECT_TRUE(s->IsPlaying());
    RunFrames(1);
    // An assertion that stops the test, since the loop below fills an array of just two.
    ASSERT_EQ(m_backend->ActiveVoices(), 2);
    float gains[2];
    int i = 0;
    // The backend's order of voices isn't relied on: the tone's gain is kept positive and the
    // other's made negative, so max finds the one and min the other.
    for (auto& [id, v] : m_backend->Voices()) gains[i++] = v.clip == m_clip.get() ? v.params.gain : -v.params.gain;
    // 0.8 * 0.5 for the scaled shot. The other was given no scale and keeps the full 0.8.
    EXPECT_FLOAT_EQ(std::max(gains[0], gains[1]), 0.4f);
    EXPECT_FLOAT_EQ(-std::min(gains[0], gains[1]), 0.8f);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    RunFrames(1);
    EXPECT_EQ(m_backend->ActiveVoices(), 0);
    EXPECT_EQ(m_backend->Stopped(), 2);
}

TEST_F(AudioSourceTest, ARapidGunStealsItsOldestShot) {
    AudioSource* s = MakeSource(nullptr);
    // All 40 shots come before a single frame, so the limit of 16 must hold without time passing
    // between them.
    for (int i = 0; i < 40; ++i) s->PlayOneShot(m_clip.get());
    RunFrames(1);
    EXPECT_EQ(m_backend->ActiveVoices(), 16);
}

TEST_F(AudioSourceTest, TheBackendLetsAnEndedClipRingOutButCutsAStoppedOne) {
    AudioSource* s = MakeSource(m_clip.get());
    s->Play();
    RunFor(1.2f);
    // A clip that ran out is counted as released, one that was cut as stopped.
    EXPECT_EQ(m_backend->Released(), 1);
    EXPECT_EQ(m_backend->Stopped(), 0);
    s->Play();
    // Lets the second voice reach the backend, so the restart has something to cut.
    RunFrames(1);
    s->Play();  // a restart is a new voice; the old one is cut
    RunFrames(1);
    EXPECT_EQ(m_backend->Stopped(), 1);
    // The first play, the second and the restart. Only the last is still active.
    EXPECT_EQ(m_backend->Started(), 3);
    EXPECT_EQ(m_backend->ActiveVoices(), 1);
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakePlaysAgainOnEnable) {
    AudioSource* s = MakeSource(m_clip.get(), true);
    s->Play();
    RunFrames(1);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    RunFrames(1);
    EXPECT_EQ(m_backend->ActiveVoices(), 0);
    s->gameObject()->SetActive(true);
    // Nobody called Play here, and the test never switched play-on-awake on, so it is the default.
    EXPECT_TRUE(s->IsPlaying());
    s->SetPlayOnAwake(false);
    // This time the component is toggled rather than its object. With the flag off, enabling it
    // stays silent.
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheObjectCutsItsSounds) {
    AudioSource* s = MakeSource(m_clip.get(), true);
    s->Play();
    RunFrames(1);
    engine::Destroy(s->gameObject());
    RunFrames(1);
    EXPECT_EQ(m_backend->ActiveVoices(), 0);
    // The list is shared by all sources, so a destroyed one must leave it.
    EXPECT_TRUE(AudioSource::EnabledSources().empty());
}

TEST_F(AudioSourceTest, ChangingTheClipOrTurningLoopOffEndsPlaybackSensibly) {
    AudioSource* s = MakeSource(m_clip.get(), true);
    s->Play();
    // 0.3 s into the third pass. With the loop off, 0.7 s remain, which the 0.8 s below outlasts.
    RunFor(2.3f);
    s->SetLoop(false);  // finishes the pass it is in
    EXPECT_TRUE(s->IsPlaying());
    RunFor(0.8f);
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    // A different clip ends the playback and doesn't start by itself.
    s->SetClip(m_other.get());
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    s->SetClip(nullptr);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, ThreeDSourcesFadeWithDistanceAndPanToTheirSide) {
    auto* ears = GameObject::Create("camera");
    ears->AddComponent<AudioListener>();
    AudioSource* near = MakeSource(m_clip.get(), true);
    AudioSource* far = MakeSource(m_clip.get(), true);
    near->SetSpatialBlend(1.f);
    far->SetSpatialBlend(1.f);
    near->gameObject()->transform().SetPosition({5.f, 0.f, 0.f});   // to the right
    far->gameObject()->transform().SetPosition({-40.f, 0.f, 0.f});  // further, to the left
    near->SetDistances(2.f, 100.f);
    far->SetDistances(2.f, 100.f);
    // Called directly, so neither a voice nor a frame is needed.
    const auto pn = AudioSystem::Spatialize(*near, 1.f);
    const auto pf = AudioSystem::Spatialize(*far, 1.f);
    EXPECT_GT(pn.gain, pf.gain);
    // Beyond the minimum distance the gain falls as minimum over distance: 2 / 5 = 0.4.
    EXPECT_NEAR(pn.gain, 2.f / 5.f, 1e-4f);
    EXPECT_GT(pn.pan, 0.5f);
    EXPECT_LT(pf.pan, -0.5f);
    far->gameObject()->transform().SetPosition({0.f, 0.f, 150.f});  // past the maximum distance
    EXPECT_FLOAT_EQ(AudioSystem::Spatialize(*far, 1.f).gain, 0.f);
    // With no spatial blend the distance stops mattering: the same spot that was silent now gives
    // full gain.
    far->SetSpatialBlend(0.f);
    EXPECT_FLOAT_EQ(AudioSystem::Spatialize(*far, 1.f).gain, 1.f);
}

TEST_F(AudioSourceTest, PlayClipAtPointCleansUpAfterItself) {
    GameObject* g = AudioSource::PlayClipAtPoint(m_other.get(), {1.f, 2.f, 3.f}, 0.7f);
    ASSERT_NE(g, nullptr);
    // Turns false when the object is destroyed. The plain pointer g must not be used after the run
    // below.
    engine::Ref<GameObject> ref(g);
    EXPECT_TRUE(g->GetComponent<AudioSource>()->IsPlaying());
    RunFor(0.8f);
    EXPECT_FALSE(ref);
}

TEST_F(AudioSourceTest, PlaybackStateNeedsNoAudioSystem) {
    // Takes the backend with it, so this test asks only the source, whose state follows the clock.
    m_system.reset();
    AudioSource* s = MakeSource(m_clip.get());
    s->Play();
    RunFor(0.5f);
    EXPECT_TRUE(s->IsPlaying());
    RunFor(0.6f);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, EngineHumPitchFollowsTheRevsSmoothly) {
    auto* truck = GameObject::Create("truck");
    auto* hum = truck->AddComponent<engine::EngineHum>();
    AudioSource* src = hum->Source();
    ASSERT_NE(src, nullptr);
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_TRUE(src->Loop());
    const float idle = src->Pitch();
    EXPECT_FLOAT_EQ(idle, hum->PitchAt(0.f));
    hum->SetRevs(1.f);
    float last = idle;
    for (int i = 0; i < 30; ++i) {
        RunFrames(1);
        // The pitch eases towards its target over many frames, so both its direction and its step
        // are checked on each one.
        EXPECT_GE(src->Pitch(), last);  // rises without jumping back
        EXPECT_LT(src->Pitch() - last, 0.2f);  // and without a leap
        last = src->Pitch();
    }
    // Time to settle on the target.
    RunFor(2.f);
    EXPECT_NEAR(src->Pitch(), hum->PitchAt(1.f), 0.01f);
    EXPECT_GT(hum->PitchAt(1.f), 2.f * idle);
    EXPECT_GT(src->Volume(), hum->VolumeAt(0.f, 0.f));
    hum->SetEnabled(false);
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioSourceTest, TheAudioClockStartsAfreshWithANewEngine) {
    RunFor(2.f);
    AudioListener::SetPause(true);
    RunFor(1.f);
    AudioListener::SetPause(false);
    // 3 s have run, but the paused one is not counted.
    EXPECT_NEAR(AudioListener::AudioTime(), 2.f, 0.05f);
    // Must go before Restart replaces the engine it was built on.
    m_system.reset();
    Restart();  // a new engine (maybe at the same address) whose real time starts at 0
    RunFor(0.5f);
    EXPECT_NEAR(AudioListener::AudioTime(), 0.5f, 0.05f);
    AudioSource* s = MakeSource(m_clip.get());
    s->Play();
    RunFor(0.5f);
    EXPECT_NEAR(s->PlaybackTime(), 0.5f, 0.05f);
}
