// The mix bus: the peak limiter's ceiling and transparency, which voices a kind keeps when there are
// too many, and the music's dip under a loud blast, through the audio system with a null backend.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/peak_limiter.h"
#include "engine/audio/voice_limits.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::NullAudioBackend;
using engine::PeakLimiter;
using engine::VoiceCandidate;
using engine::VoiceCategory;

namespace {

// Interleaved stereo: `frames` of noise at `level` (left and right differ).
std::vector<float> Noise(int frames, float level, unsigned seed) {
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1.f, 1.f);
    std::vector<float> v(static_cast<size_t>(frames) * 2);
    for (float& x : v) x = level * u(rng);
    return v;
}

// `from` counts single samples, not stereo frames. An empty range gives 0.
float Peak(const std::vector<float>& v, size_t from = 0) {
    float p = 0.f;
    for (size_t i = from; i < v.size(); ++i) p = std::max(p, std::fabs(v[i]));
    return p;
}

// Runs `in` through a fresh limiter in blocks of `block` frames.
std::vector<float> Limit(std::vector<float> in, int block, const engine::PeakLimiterSettings& s = {}) {
    // `in` is a copy that the limiter overwrites in place, and each frame is two floats, hence the
    // `2 * i`. The last block is cut to what is left: 10000 frames in blocks of 37 make 270 whole
    // blocks and one of 10. The result is as long as the input, so with the limiter's delay the
    // input's last frames never come out.
    PeakLimiter lim(s);
    const int frames = static_cast<int>(in.size() / 2);
    for (int i = 0; i < frames; i += block) lim.Process(in.data() + 2 * i, std::min(block, frames - i));
    return in;
}

}  // namespace

TEST(PeakLimiter, NoBurstGetsPastTheCeiling) {
    struct Case {
        const char* what;
        float level;  // peak of the burst (several loud voices summed go past 1)
        int block;
        bool square;  // a full-scale square: every sample at the peak, the hardest case
    };
    const Case cases[] = {
        {"full-scale noise", 1.f, 512, false},
        {"four voices summed", 4.f, 1024, false},
        {"full-scale square in odd blocks", 1.f, 37, true},
        {"a huge square frame by frame", 20.f, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Quiet, then the burst, then quiet again.
        std::vector<float> in = Noise(3000, 0.1f, 1);
        std::vector<float> burst = Noise(4000, c.level, 2);
        // `i` counts samples, so the sign flips every 40 samples, which is 20 stereo frames.
        // Because 40 is even, left and right of a frame always share a sign.
        if (c.square)
            for (size_t i = 0; i < burst.size(); ++i) burst[i] = (i / 40) % 2 ? c.level : -c.level;
        in.insert(in.end(), burst.begin(), burst.end());
        const std::vector<float> tail = Noise(3000, 0.1f, 3);
        in.insert(in.end(), tail.begin(), tail.end());
        const std::vector<float> out = Limit(in, c.block);
        // The small allowance is for float rounding only. The ceiling must hold for any block
        // size, so a peak in one block has to be seen before the frames leading up to it are let
        // out.
        EXPECT_LE(Peak(out), engine::PeakLimiterSettings{}.ceiling + 1e-5f);
        // It limits, it does not mute: the burst still comes out near the ceiling.
        EXPECT_GT(Peak(out), 0.8f * engine::PeakLimiterSettings{}.ceiling);
    }
}

TEST(PeakLimiter, QuietInputPassesUnchangedAndTheGainComesBackAfterABurst) {
    // Made only to ask for the delay, which the comparison below needs.
    PeakLimiter probe;
    const size_t latency = static_cast<size_t>(probe.LatencyFrames());
    ASSERT_GT(latency, 0u);

    const std::vector<float> quiet = Noise(5000, 0.85f, 4);  // just under the -1 dBFS ceiling
    const std::vector<float> out = Limit(quiet, 256);
    // Output lags input by `latency` frames, or twice as many samples. The loop ends where the
    // delayed copy would run past the buffer. The comparison is exact, so below the ceiling the
    // gain must be 1 and not merely close to it.
    for (size_t i = 0; i + 2 * latency < quiet.size(); ++i) ASSERT_EQ(out[i + 2 * latency], quiet[i]) << "sample " << i;

    // After a burst the gain goes back up to 1 within a second or so (the release).
    std::vector<float> in = Noise(2000, 3.f, 5);
    const std::vector<float> after = Noise(44100 * 2, 0.2f, 6);
    in.insert(in.end(), after.begin(), after.end());
    PeakLimiter lim;
    // Covers the 2000 burst frames and 441 more, which is 10 ms at 44100 Hz. That is too short for
    // the release to have brought the gain back.
    lim.Process(in.data(), 2000 + 441);
    EXPECT_LT(lim.Gain(), 0.9f) << "still held down just after the burst";
    // Goes on from the same frame with the same limiter, so its gain carries over. 66150 frames
    // are 1.5 s, and the 2 s of quiet noise leaves enough input for them.
    lim.Process(in.data() + 2 * (2000 + 441), 44100 + 44100 / 2);
    EXPECT_GT(lim.Gain(), 0.99f);
}

TEST(VoiceLimits, EachKindKeepsItsLoudestNewestVoices) {
    struct Case {
        const char* what;
        int limit;
        // In the table a candidate reads as its number, its gain, whether it already sounds, and
        // whether it holds its place. A lower number is an older voice: at equal gain, number 1 is
        // the one dropped.
        std::vector<VoiceCandidate> voices;
        std::vector<bool> keep;
    };
    // The two engine cases bracket the margin a holding voice has: 0.55 against 0.5 does not
    // displace it, 0.8 does. Without such a margin two engines of nearly equal gain would swap
    // places from frame to frame.
    const Case cases[] = {
        {"under the limit all sound", 3, {{1, 0.5f, true, false}, {2, 0.1f, false, false}}, {true, true}},
        {"the quietest is stolen", 2,
         {{1, 0.5f, true, false}, {2, 0.1f, true, false}, {3, 0.4f, false, false}}, {true, false, true}},
        {"at equal gain the oldest is stolen", 2,
         {{1, 0.5f, true, false}, {2, 0.5f, true, false}, {3, 0.5f, false, false}}, {false, true, true}},
        {"a quiet newcomer does not steal a loud voice", 1, {{1, 0.9f, true, false}, {2, 0.2f, false, false}},
         {true, false}},
        {"a playing engine holds against a slightly louder one", 1, {{1, 0.5f, true, true}, {2, 0.55f, false, true}},
         {true, false}},
        {"a much louder engine takes its place", 1, {{1, 0.5f, true, true}, {2, 0.8f, false, true}}, {false, true}},
        {"no limit keeps everything", 0, {{1, 0.5f, true, false}, {2, 0.1f, false, false}}, {true, true}},
    };
    // Both buffers are reused from case to case, so SelectVoices has to reset whatever the last
    // call left in them, including a result of another length.
    std::vector<bool> keep;
    std::vector<int> scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SelectVoices(c.voices, c.limit, keep, scratch);
        EXPECT_EQ(keep, c.keep);
    }
    struct Kind {
        const char* clip;
        VoiceCategory category;
    };
    for (const Kind& k : {Kind{"machine_gun", VoiceCategory::Guns}, Kind{"explosion", VoiceCategory::Blasts},
                          Kind{"missile", VoiceCategory::Blasts}, Kind{"engine", VoiceCategory::Engines},
                          Kind{"music_match", VoiceCategory::Music}, Kind{"click", VoiceCategory::Other}}) {
        EXPECT_EQ(engine::CategoryOfClip(k.clip), k.category) << k.clip;
    }
    for (VoiceCategory c : {VoiceCategory::Guns, VoiceCategory::Blasts, VoiceCategory::Engines})
        EXPECT_GT(engine::VoiceLimit(c), 0);
    // 0 means unlimited, as in the last case of the table above, so music is never dropped to make
    // room.
    EXPECT_EQ(engine::VoiceLimit(VoiceCategory::Music), 0);
}

namespace {

std::unique_ptr<AudioClip> Clip(const char* name, float seconds) {
    // The product is cut to a whole number of mono samples: 0.5 s gives 22050.
    std::vector<float> s(static_cast<size_t>(seconds * 44100.f));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
    return std::make_unique<AudioClip>(name, 44100, 1, std::move(s));
}

// Runs the whole audio system on a null backend, whose voice list shows which clips play and at
// what final gain.
class AudioMixTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        m_persistentStore = false;
        EngineTest::SetUp();
        auto backend = std::make_unique<NullAudioBackend>();
        // The raw pointer is taken before the move, since the system owns the backend from then
        // on. It is valid only while m_system lives.
        m_backend = backend.get();
        m_system = std::make_unique<AudioSystem>(E(), std::move(backend));
    }
    void TearDown() override {
        // The system was built on the engine, so it has to go before the base class takes the
        // engine down.
        m_system.reset();
        EngineTest::TearDown();
    }
    AudioSource* Source(AudioClip* clip, bool loop) {
        auto* s = engine::GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->SetLoop(loop);
        return s;
    }
    int VoicesOf(const AudioClip* clip) const {
        int n = 0;
        // Voices are matched by clip address, so two clips of the same name would be counted
        // apart. The comparison adds 1 or 0.
        for (const auto& [id, v] : m_backend->Voices()) n += v.clip == clip;
        return n;
    }
    // Gives the gain of the first voice found for the clip, so it suits clips with a single voice.
    // With none it gives -1, which is no real gain.
    float GainOf(const AudioClip* clip) const {
        for (const auto& [id, v] : m_backend->Voices())
            if (v.clip == clip) return v.params.gain;
        return -1.f;
    }
    NullAudioBackend* m_backend = nullptr;
    std::unique_ptr<AudioSystem> m_system;
};

}  // namespace

TEST_F(AudioMixTest, AVolleyOfShotsPlaysOnlyTheGunsLimitAndDroppedShotsStayDropped) {
    auto gun = Clip("machine_gun", 0.5f);
    auto click = Clip("click", 0.5f);
    const int limit = engine::VoiceLimit(VoiceCategory::Guns);
    std::vector<AudioSource*> guns;
    for (int i = 0; i < limit + 4; ++i) guns.push_back(Source(gun.get(), false));
    // All the shots start before a frame runs, so they compete together. Two are quiet and limit +
    // 2 are loud, so both quiet ones and two of the loud ones must give way.
    for (int i = 0; i < limit + 4; ++i) {
        guns[static_cast<size_t>(i)]->SetVolume(i < 2 ? 0.2f : 1.f);  // the first two are far off
        guns[static_cast<size_t>(i)]->Play();
    }
    Source(click.get(), false)->Play();  // other sounds are not limited by the guns
    RunFrames(1);
    EXPECT_EQ(VoicesOf(gun.get()), limit);
    EXPECT_EQ(VoicesOf(click.get()), 1);
    for (const auto& [id, v] : m_backend->Voices()) {
        if (v.clip == gun.get()) {
            EXPECT_FLOAT_EQ(v.params.gain, 1.f) << "a quiet far-off shot took a place";
        }
    }
    // Started() is a running total, so a voice that was restarted would show here even if the
    // number of voices stayed the same.
    const int started = m_backend->Started();
    RunFrames(3);
    EXPECT_EQ(m_backend->Started(), started) << "a dropped shot came back mid-sound";
    // Once the volley is over, new shots play again.
    RunFor(0.6f);
    // This source still has volume 0.2, which lost its place in the volley. With no rivals left it
    // plays.
    guns[0]->Play();
    RunFrames(1);
    EXPECT_EQ(VoicesOf(gun.get()), 1);
}

TEST_F(AudioMixTest, ALoudBlastDucksTheMusicAndItComesBack) {
    auto music = Clip("music_match", 5.f);
    auto blast = Clip("explosion", 0.5f);
    auto* bg = Source(music.get(), true);
    bg->SetVolume(0.6f);
    bg->Play();
    RunFrames(2);
    // The level before any blast, against which the dips below are measured.
    EXPECT_FLOAT_EQ(GainOf(music.get()), 0.6f);

    auto* quiet = Source(blast.get(), false);
    quiet->SetVolume(0.1f);  // a far-off blast is no big hit
    quiet->Play();
    RunFrames(10);
    EXPECT_FLOAT_EQ(GainOf(music.get()), 0.6f);

    Source(blast.get(), false)->Play();
    // 0.2 s in, the 0.5 s blast is still sounding, so the music should be well down: under half of
    // 0.6, which is 0.3.
    RunFor(0.2f);
    EXPECT_LT(GainOf(music.get()), 0.6f * 0.5f);
    // Music gain is the source's volume times this factor, so a gain under 0.3 from a volume of
    // 0.6 means a factor under 0.5.
    EXPECT_LT(m_system->MusicDuck(), 0.5f);
    RunFor(4.f);
    // Recovery is gradual, so the gain only has to be within 0.01 of where it began once the blast
    // is long over.
    EXPECT_NEAR(GainOf(music.get()), 0.6f, 0.01f);
    EXPECT_FLOAT_EQ(bg->Volume(), 0.6f) << "ducking is the mix's, not the source's";
}
