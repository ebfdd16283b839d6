// The shipped sounds: each is audible, doesn't clip, has a sensible length and its own character;
// loops join without a jump; the data files name only known fields.
#include "audio_test_util.h"
#include "engine/audio/sounds.h"
#include "engine/audio/synth/params.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

using namespace audio_test;
using engine::AudioClip;
using engine::Sounds;

namespace {

// What a clip must measure. The defaults accept any share from 0 to 1, so an entry lists only the
// limits that mark its character: {"coin", 0.2f, 1.f, false, 0.f, 0.05f} asks for 0.2 to 1 s, no
// loop, and at most 5% of the energy under 150 Hz.
struct Expect {
    const char* name;
    float minLen, maxLen;
    bool loops;
    float minBelow150 = 0.f;  // share of energy under 150 Hz at least
    float maxBelow150 = 1.f;
    float minAbove3k = 0.f;   // share of energy over 3 kHz at least
};

// Has to hold as many entries as Sounds::Names(), which tests below compare with its size. A new
// sound therefore needs a row here.
const Expect kClips[] = {
    {"engine", 0.5f, 2.f, true, 0.3f},
    {"machine_gun", 0.1f, 0.6f, false, 0.1f},
    {"missile", 0.8f, 3.f, false, 0.f, 0.5f, 0.02f},
    {"explosion", 1.5f, 4.f, false, 0.4f},
    {"metal_hit", 0.3f, 1.5f, false, 0.f, 0.2f, 0.01f},
    {"glass_break", 0.3f, 1.5f, false, 0.f, 0.1f, 0.1f},
    {"prop_burst", 0.3f, 1.5f, false, 0.f, 0.5f, 0.02f},
    {"pickup", 0.2f, 1.2f, false, 0.f, 0.05f, 0.02f},
    {"coin", 0.2f, 1.f, false, 0.f, 0.05f},
    {"click", 0.01f, 0.1f, false, 0.f, 0.05f},
    {"purchase", 0.5f, 2.f, false, 0.f, 0.2f, 0.02f},
    {"win", 1.5f, 5.f, false},
    {"fail", 1.5f, 5.f, false},
    {"claim", 0.2f, 1.f, false, 0.f, 0.05f},
    {"flag_pop", 0.2f, 1.2f, false, 0.f, 0.05f, 0.02f},
    {"flag_pick", 0.4f, 1.5f, false, 0.f, 0.2f, 0.02f},
    {"vehicle_hit", 0.3f, 1.5f, false, 0.f, 0.4f, 0.005f},
    {"win_2", 1.5f, 5.f, false},
    {"fail_2", 1.5f, 5.f, false},
    {"music_menu", 15.f, 30.f, true, 0.1f},
    {"music_match", 15.f, 30.f, true, 0.1f},
    {"music_panels", 15.f, 30.f, true, 0.1f},
};

}  // namespace

TEST(AudioSounds, EveryClipIsAudibleUnclippedAndOfItsLength) {
    for (const Expect& e : kClips) {
        SCOPED_TRACE(e.name);
        AudioClip* c = Sounds::Get(e.name);
        // Stops before the pointer is used. A missing clip ends the whole test, not just its own
        // row.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Name(), e.name);
        EXPECT_EQ(c->SampleRate(), AudioClip::kSampleRate);
        EXPECT_GE(c->Length(), e.minLen);
        EXPECT_LE(c->Length(), e.maxLen);
        const float peak = Peak(c->Samples());
        EXPECT_LT(peak, 1.f) << "clips";  // below 0 dBFS
        EXPECT_GT(peak, 0.25f) << "too quiet";
        const auto mono = Mono(*c);
        EXPECT_GT(Rms(mono), 0.02f) << "nearly silent";
        const float low = EnergyBelow(mono, 150.f), high = EnergyAbove(mono, 3000.f);
        EXPECT_GE(low, e.minBelow150);
        EXPECT_LE(low, e.maxBelow150);
        EXPECT_GE(high, e.minAbove3k);
        // No DC: a flat offset wastes headroom and thumps when the clip starts or stops.
        double mean = 0.0;
        // Summed in double: 30 s of music is over a million samples, and a float sum would gather
        // rounding error.
        for (float v : mono) mean += v;
        EXPECT_LT(std::fabs(mean / static_cast<double>(mono.size())), 0.01);
        if (!e.loops) {
            // One-shots fade to nothing, so cutting them at their end never clicks.
            EXPECT_LT(std::fabs(mono.back()), 0.01f);
        }
    }
}

TEST(AudioSounds, ClipsDifferFromEachOther) {
    std::vector<std::vector<float>> monos;
    // Reduced to mono once per clip, because the pairs below use each of them many times.
    for (const Expect& e : kClips) monos.push_back(Mono(*Sounds::Get(e.name)));
    // `j` starts after `i`, so a clip is never compared with itself and no pair is done twice: 22
    // clips make 231 pairs.
    for (size_t i = 0; i < monos.size(); ++i)
        for (size_t j = i + 1; j < monos.size(); ++j)
            EXPECT_LT(Similarity(monos[i], monos[j]), 0.5f) << kClips[i].name << " vs " << kClips[j].name;
}

TEST(AudioSounds, LoopsJoinTheirStartWithoutAJump) {
    for (const Expect& e : kClips) {
        if (!e.loops) continue;
        SCOPED_TRACE(e.name);
        const AudioClip* c = Sounds::Get(e.name);
        EXPECT_LT(SeamRatio(c->Samples(), c->Channels()), 1.f);
    }
}

TEST(AudioSounds, SeamCheckCatchesABrokenLoop) {
    // 441 Hz fits a whole number of times into 1 s; 437.25 Hz stops a quarter cycle short.
    auto sine = [](float hz) {
        std::vector<float> s(44100);
        // At 437.25 Hz the last sample is near the peak of 0.5 and the next loop starts at 0. The
        // steepest normal step of such a wave is about 0.03, so the seam stands out clearly. This
        // keeps the loop test above from passing merely because the measure sees nothing.
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(engine::synth::kTwoPi * hz * i / 44100.f);
        return s;
    };
    EXPECT_LT(SeamRatio(sine(441.f), 1), 1.1f);
    EXPECT_GT(SeamRatio(sine(437.25f), 1), 3.f);
}

TEST(AudioSounds, ShippedDataNamesOnlyKnownFields) {
    ASSERT_EQ(Sounds::Names().size(), std::size(kClips));
    for (const std::string& name : Sounds::Names()) {
        std::vector<std::string> problems;
        // Synthesize builds the sound afresh, even if the clip is already made, so the data is
        // really read and its problems reported.
        Sounds::Synthesize(name, &problems);
        EXPECT_TRUE(problems.empty()) << name << ": " << (problems.empty() ? "" : problems.front());
    }
}

TEST(AudioSounds, MusicAndJingleNamesComeLastSoEffectsAreReadyFirst) {
    const auto names = Sounds::Names();
    // `rfind(prefix, 0)` looks at position 0 only, so it is 0 exactly when the name starts with
    // the prefix.
    EXPECT_EQ(names.back().rfind("music_", 0), 0u);
    EXPECT_EQ(names[names.size() - 2].rfind("music_", 0), 0u);
}

TEST(AudioSounds, UnknownNameIsNullAndWarnedOnce) {
    // Opened before the first request, since the warning comes with that one and the second must
    // add nothing.
    engine::LogCapture log;
    EXPECT_EQ(Sounds::Get("no_such_sound"), nullptr);
    EXPECT_EQ(Sounds::Get("no_such_sound"), nullptr);
    EXPECT_EQ(log.Count("no_such_sound", engine::LogLevel::Warning), 1);
}

TEST(AudioSounds, GetGivesTheSameClipAndPreloadMakesThemAll) {
    // Read before anything starts the preload. An earlier test in the same process may have made
    // the clip already, and the last check needs to know that.
    const bool madeBefore = Sounds::IsMade("music_match");
    AudioClip* early = Sounds::TryGet("music_match");  // never waits; starts the preload
    Sounds::PreloadAsync();
    AudioClip* a = Sounds::Get("coin");  // may wait for the worker; never makes it twice
    Sounds::WaitForPreload();
    // The preload must not replace a clip already handed out, or callers holding the first pointer
    // would be left with a stale one.
    EXPECT_EQ(Sounds::Get("coin"), a);
    for (const std::string& n : Sounds::Names()) EXPECT_TRUE(Sounds::IsMade(n)) << n;
    EXPECT_NE(Sounds::TryGet("music_match"), nullptr);
    // TryGet gives null for a clip not made yet, so it could only return one here if it was there
    // beforehand.
    EXPECT_EQ(early != nullptr, madeBefore);
}

TEST(AudioSounds, SynthesisIsDeterministic) {
    auto a = Sounds::Synthesize("explosion");
    auto b = Sounds::Synthesize("explosion");
    // Exact equality, with no tolerance. The tests that compare a cached or preloaded clip with a
    // fresh one depend on it.
    EXPECT_EQ(a->Samples(), b->Samples());
}

TEST(AudioSounds, ExportWritesReadableWavs) {
    const auto dir = std::filesystem::temp_directory_path() / "crashfire-audio-export-test";
    // Files left by an earlier run could otherwise pass for ones written now.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(Sounds::ExportAll(dir), static_cast<int>(std::size(kClips)));
    auto back = AudioClip::LoadWav(dir / "click.wav");
    const AudioClip* click = Sounds::Get("click");
    EXPECT_EQ(back->Frames(), click->Frames());
    EXPECT_EQ(back->Channels(), click->Channels());
    // The allowance is two steps of a 16-bit sample (2 / 32768), so rounding on the way out and
    // back fits within it.
    EXPECT_NEAR(back->Samples()[100], click->Samples()[100], 1.f / 16384.f);
    std::filesystem::remove_all(dir);
}

namespace {

// A cache folder for one test, removed at both ends of its life. The name includes the running
// test's, so tests don't share files, and it can only be built inside a test.
struct CacheDir {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("crashfire-sound-cache-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a crashed run left but does not create the folder.
    CacheDir() { std::filesystem::remove_all(dir); }
    ~CacheDir() { std::filesystem::remove_all(dir); }
    // Repeats the cache's own file naming, so that tests can damage a file in place.
    std::filesystem::path File(const std::string& name) const { return dir / (name + ".clip"); }
};

}  // namespace

TEST(AudioSoundCache, ARoundTripGivesTheSameSamples) {
    CacheDir c;
    const auto made = Sounds::Synthesize("explosion");
    // The folder does not exist yet, so WriteCached has to create it. 42 stands for the recipes'
    // key and could be any number.
    Sounds::WriteCached(c.dir, *made, 42);
    const auto back = Sounds::ReadCached(c.dir, "explosion", 42);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name(), "explosion");
    EXPECT_EQ(back->Channels(), made->Channels());
    EXPECT_EQ(back->Samples(), made->Samples());
    // The key is part of the match: a file written under 42 is no answer to 43, so changed recipes
    // never play old sounds.
    EXPECT_EQ(Sounds::ReadCached(c.dir, "explosion", 43), nullptr) << "made from other recipes";
    EXPECT_EQ(Sounds::ReadCached(c.dir, "coin", 42), nullptr) << "never cached";
    for (const auto& f : std::filesystem::directory_iterator(c.dir))
        EXPECT_EQ(f.path().extension(), ".clip") << "no temporary file is left behind";
}

TEST(AudioSoundCache, ADamagedFileIsMadeAgain) {
    CacheDir c;
    const auto made = Sounds::Synthesize("click");
    Sounds::WriteCached(c.dir, *made, 7);
    std::ifstream in(c.File("click"), std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the cases rewrite the same file, which some platforms refuse while it is open.
    in.close();
    // The header is 40 bytes: magic, key, rate, channels, count, sum of the samples.
    auto patched = [&](size_t at, const std::string& bytes) {
        // Works on a fresh copy and replaces bytes one for one, so a case has a single fault and
        // the file keeps its length.
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    // The patches follow the header's layout: channels are the 4 bytes at 20, the count the 8
    // bytes at 24, and the samples start at 40. Strings with zero bytes are given their length, as
    // a plain literal would end at the first zero. The huge count is the largest signed 64-bit
    // number, which has to be refused before memory is asked for. Flipping a bit with ^ always
    // changes the byte, whatever it held.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in the header", good.substr(0, 20)},
        {"cut in the samples", good.substr(0, good.size() - 4)},
        {"bytes after the samples", good + "x"},
        {"another magic", patched(0, "WAVEWAVE")},
        {"three channels", patched(20, std::string("\x03\0\0\0", 4))},
        {"a huge count", patched(24, std::string("\xff\xff\xff\xff\xff\xff\xff\x7f", 8))},
        {"no samples", patched(24, std::string(8, '\0'))},
        {"the last sample changed", patched(good.size() - 3, "\x7f")},
        {"the first byte of a sample changed", patched(40, std::string(1, static_cast<char>(good[40] ^ 0x10)))},
    };
    for (const auto& k : cases) {
        // The temporary stream is closed at the end of the statement, so the bytes are on file
        // before ReadCached opens it.
        std::ofstream(c.File("click"), std::ios::binary | std::ios::trunc) << k.bytes;
        EXPECT_EQ(Sounds::ReadCached(c.dir, "click", 7), nullptr) << k.what;
    }
}

TEST(AudioSoundCache, TheKeyFollowsEveryAudioDataFile) {
    CacheDir c;
    std::filesystem::create_directories(c.dir / "audio");
    // RecipeKey looks in the `audio` folder under the one it is given, so the test builds a small
    // data folder of that shape.
    std::ofstream(c.dir / "audio" / "sounds.json") << "{}";
    std::ofstream(c.dir / "audio" / "music.json") << "[1]";
    const uint64_t first = Sounds::RecipeKey(c.dir);
    // Unchanged files must give the same key, or the cache would never be used.
    EXPECT_EQ(Sounds::RecipeKey(c.dir), first);
    // "[2]" is as long as "[1]", so a key made from names and sizes alone would miss the change.
    std::ofstream(c.dir / "audio" / "music.json") << "[2]";
    const uint64_t scoreChanged = Sounds::RecipeKey(c.dir);
    EXPECT_NE(scoreChanged, first);
    // A new file counts too, even one with a name the test has not used before.
    std::ofstream(c.dir / "audio" / "extra.json") << "{}";
    EXPECT_NE(Sounds::RecipeKey(c.dir), scoreChanged);
    EXPECT_NE(Sounds::RecipeKey(Sounds::DataDir()), first);
}

TEST(AudioSounds, StoppingThePreloadLeavesClipsMadeOnDemand) {
    Sounds::PreloadAsync();
    // May come at any point of the worker's run: before the music, in the middle of it or after
    // it.
    Sounds::StopPreload();
    // Whatever the stop cut short is made in full when next asked for.
    AudioClip* music = Sounds::Get("music_menu");
    ASSERT_NE(music, nullptr);
    EXPECT_GT(music->Length(), 5.f);
    // A length check alone would let through a clip with a silent or missing part, so the samples
    // are compared with a fresh making.
    EXPECT_EQ(music->Samples(), Sounds::Synthesize("music_menu")->Samples());
}

// A score asked to stop leaves at once, its helper threads too, even those waiting for the mix to
// catch up (a hang here is a deadlock at exit).
TEST(AudioSounds, AStoppedScoreReturnsWithItsHelpers) {
    // The request is a switch that stays on until it is turned off. Set before the start, it makes
    // the score meet the stop from its first moment.
    engine::synth::RequestStop(true);
    const auto cut = Sounds::Synthesize("music_match");
    // Turned off before the first ASSERT, which could leave the test early and cut short the
    // sounds of later tests.
    engine::synth::RequestStop(false);
    ASSERT_NE(cut, nullptr);
    EXPECT_LT(cut->Length(), 1.f) << "a stopped score keeps nothing it cut short";
    EXPECT_GT(Sounds::Synthesize("music_match")->Length(), 5.f) << "and the next making is whole";
}

TEST(AudioClipOnFirstUse, MadeOnceByTheFirstUseFromAnyThread) {
    // Atomic because the maker may run on any of the threads below, and a second making must be
    // counted, not lost.
    std::atomic<int> makes{0};
    AudioClip clip("later", [&] {
        ++makes;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // others arrive while it is made
        return std::make_unique<AudioClip>("later", 22050, 2, std::vector<float>(44100, 0.25f));
    });
    EXPECT_FALSE(clip.IsMade());
    EXPECT_EQ(clip.Name(), "later") << "a name needs no making";
    // Building the clip and asking its name must not run the maker.
    EXPECT_EQ(makes, 0);
    std::vector<std::thread> users;
    std::vector<float> lengths(8, 0.f);
    // `i` is captured by value, as the loop moves on while the thread starts. Each thread writes
    // its own element, so the results need no lock.
    for (size_t i = 0; i < lengths.size(); ++i) users.emplace_back([&, i] { lengths[i] = clip.Length(); });
    for (auto& t : users) t.join();
    // All eight threads asked for the length at about the same time; one made the clip and the
    // others got its result.
    EXPECT_EQ(makes, 1);
    EXPECT_TRUE(clip.IsMade());
    for (float l : lengths) EXPECT_FLOAT_EQ(l, 1.f) << "22050 stereo frames at 22050 Hz";
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_EQ(clip.SampleRate(), 22050);
    EXPECT_EQ(clip.Samples().size(), 44100u);
    // Frames, not samples: 44100 floats in two channels are 22050 frames.
    EXPECT_EQ(clip.Pcm()->Frames(), 22050u);
}

TEST(AudioClipOnFirstUse, AFailedMakingIsTriedAgainByTheNextUse) {
    int tries = 0;
    AudioClip clip("flaky", [&]() -> std::unique_ptr<AudioClip> {
        // The first call fails and later ones succeed, like a making that was interrupted.
        if (++tries == 1) throw std::runtime_error("cut short");
        return std::make_unique<AudioClip>("flaky", AudioClip::kSampleRate, 1, std::vector<float>(441, 0.f));
    });
    // The error reaches the caller, and the clip must stay unmade instead of keeping an empty
    // result.
    EXPECT_THROW(clip.Make(), std::runtime_error);
    EXPECT_FALSE(clip.IsMade());
    // Asking for the length is the next use, so it runs the maker a second time: 441 samples at
    // 44100 Hz are 0.01 s.
    EXPECT_NEAR(clip.Length(), 0.01f, 1e-6f);
    EXPECT_EQ(tries, 2);
    EXPECT_TRUE(clip.IsMade());
}

TEST(AudioSounds, GetMakesNothingUntilTheClipIsUsed) {
    // Whatever an earlier test in this process made stays made; nothing else is made by Get.
    std::map<std::string, bool> before;
    // All states are noted before the first Get, so a Get that made some other clip would be
    // caught too.
    for (const std::string& n : Sounds::Names()) before[n] = Sounds::IsMade(n);
    for (const std::string& n : Sounds::Names()) ASSERT_NE(Sounds::Get(n), nullptr) << n;
    for (const std::string& n : Sounds::Names()) EXPECT_EQ(Sounds::IsMade(n), before[n]) << n;
    AudioClip* click = Sounds::Get("click");
    // Frames() needs the samples, so this is the use that makes the clip.
    const size_t frames = click->Frames();
    EXPECT_TRUE(Sounds::IsMade("click"));
    EXPECT_EQ(frames, Sounds::Synthesize("click")->Frames());
    // Making fills in the clip that Get already handed out, so the pointer stays the same.
    EXPECT_EQ(Sounds::TryGet("click"), click);
}
