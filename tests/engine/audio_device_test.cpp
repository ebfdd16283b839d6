// Opening the device: headless never does; a device that cannot open leaves one warning and a
// silent game that still keeps its playback state; SDL's dummy driver runs the real mixer path.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

#include <cmath>

using engine::AudioSystem;
using engine::AudioSystemOptions;
using engine::LogLevel;

namespace {

class AudioDeviceTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // Set before the base SetUp runs, so that the base starts with the choice already made.
        m_persistentStore = false;
        EngineTest::SetUp();
        // 22050 mono samples at 44100 Hz last 0.5 s. The tests lean on that length: a beep still
        // plays after 0.25 s and is over after 0.75 s.
        std::vector<float> s(22050);
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * std::sin(0.06f * static_cast<float>(i));
        m_clip = std::make_unique<engine::AudioClip>("beep", 44100, 1, std::move(s));
    }
    engine::AudioSource* Speaker(bool loop) {
        auto* src = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
        src->SetClip(m_clip.get());
        src->SetLoop(loop);
        return src;
    }
    // Sources get a raw pointer to this clip. An AudioSystem local to a test body is destroyed
    // before the fixture's members, so the clip outlives the system that plays it.
    std::unique_ptr<engine::AudioClip> m_clip;
};

}  // namespace

TEST_F(AudioDeviceTest, HeadlessNeverOpensTheDevice) {
    AudioSystemOptions o;
    o.headless = true;
    AudioSystem audio(E(), o);
    EXPECT_STREQ(audio.BackendName(), "null");
    EXPECT_TRUE(audio.Silent());
    EXPECT_EQ(m_log.Count("audio", LogLevel::Warning), 0);
    EXPECT_FALSE(m_log.Contains("device open"));
}

TEST_F(AudioDeviceTest, ADeviceThatCannotOpenWarnsOnceAndPlaysSilently) {
    AudioSystemOptions o;
    o.headless = false;
    o.device.driver = "no_such_audio_driver";
    AudioSystem audio(E(), o);
    EXPECT_STREQ(audio.BackendName(), "null");
    auto* src = Speaker(false);
    src->Play();
    RunFor(0.25f);
    // 0.25 s into a 0.5 s clip. Play time has to advance without a device, or game code waiting
    // for a sound to end would wait forever.
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_EQ(audio.ActiveVoices(), 1);
    RunFor(0.5f);
    EXPECT_FALSE(src->IsPlaying());
    // The comma makes both calls the loop's body. Replaying five times shows that the failed
    // opening is not reported again with each sound.
    for (int i = 0; i < 5; ++i) src->Play(), RunFrames(3);
    EXPECT_EQ(m_log.Count("audio device", LogLevel::Warning), 1);
    EXPECT_EQ(m_log.Count("", LogLevel::Warning), 1);
}

TEST_F(AudioDeviceTest, TheDummyDriverRunsTheMixerBackend) {
    AudioSystemOptions o;
    o.headless = false;
    o.device.driver = "dummy";
    AudioSystem audio(E(), o);
    // Stops the test here, because the voice counts below mean nothing on the null backend.
    ASSERT_STREQ(audio.BackendName(), "sdl_mixer") << "SDL's dummy audio driver is missing";
    EXPECT_FALSE(audio.Silent());
    auto* a = Speaker(true);
    auto* b = Speaker(false);
    a->Play();
    // A one-shot counts as a voice of its own, so with the looping source the backend holds two.
    b->PlayOneShot(m_clip.get(), 0.5f);
    RunFrames(2);
    EXPECT_EQ(audio.Backend().ActiveVoices(), 2);
    a->SetPitch(1.7f);
    engine::AudioListener::SetPause(true);
    // Frames run while paused, so the new pitch and the pause both reach live mixer voices.
    RunFrames(2);
    engine::AudioListener::SetPause(false);
    a->Stop();
    RunFrames(2);
    EXPECT_EQ(audio.ActiveVoices(), audio.Backend().ActiveVoices());
    // The loop is stopped, but the one-shot may or may not have finished by now, hence at most 1
    // and not an exact count.
    EXPECT_LE(audio.Backend().ActiveVoices(), 1);
    EXPECT_EQ(m_log.Count("", LogLevel::Warning), 0);
}

TEST_F(AudioDeviceTest, OnlyOneSystemIsCurrentAtATime) {
    {
        // The inner scope destroys the system before the next check, which shows that the
        // destructor clears Current().
        AudioSystem audio(E(), std::make_unique<engine::NullAudioBackend>());
        EXPECT_EQ(AudioSystem::Current(), &audio);
    }
    EXPECT_EQ(AudioSystem::Current(), nullptr);
    RunFrames(1);  // the engine no longer calls the gone system
}
