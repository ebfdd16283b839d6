// The named sound effects: each name plays its clips, in 3D at a point or flat, and is recorded.
#include "engine/audio/sounds.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/engine.h"
#include "packages/fx/sound_effects.h"
#include "support/engine_fixture.h"

using namespace pkg::fx;
using testing_support::EngineTest;

namespace {

// Plays effects by name and looks at the audio sources this leaves in the world. A call with a
// position uses objects named "One shot audio", one for each clip, while a call without one goes
// through a single object named "SoundEffects"; the tests tell the two ways apart by these names.
// Both ways feed the same history and play counts.
class SoundEffectsTest : public EngineTest {};

TEST_F(SoundEffectsTest, EveryGameNameHasClips) {
    for (const char* name : {"EnemyKilled", "Perfect", "Explosion", "Stunt", "Success", "Tally", "TallyDone"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(SoundEffects::Has(name));
        EXPECT_FALSE(SoundEffects::Clips(name).empty());
    }
    EXPECT_EQ(SoundEffects::Clips("Explosion"), std::vector<std::string>{"explosion"});
    EXPECT_EQ(SoundEffects::Clips("Success"), std::vector<std::string>{"purchase"});
}

TEST_F(SoundEffectsTest, AtAPositionEachClipPlaysThereIn3D) {
    ASSERT_TRUE(SoundEffects::Play("EnemyKilled", {5.f, 1.f, -3.f}));
    std::vector<engine::AudioSource*> shots;
    for (auto* s : W().FindObjectsOfType<engine::AudioSource>())
        if (s->gameObject()->Name() == "One shot audio") shots.push_back(s);
    // One name can stand for several clips, and each needs a source of its own at the given point.
    // A blend of 1 below means fully 3D.
    ASSERT_EQ(shots.size(), 2u) << "explosion and metal_hit";
    for (auto* s : shots) {
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_FLOAT_EQ(s->SpatialBlend(), 1.f);
        EXPECT_EQ(s->transform().Position(), glm::vec3(5.f, 1.f, -3.f));
    }
    EXPECT_EQ(shots[0]->Clip()->Name(), "explosion");
}

TEST_F(SoundEffectsTest, PositionalPlayersAreReusedOnceTheirSoundHasEnded) {
    // Searches the world anew on each call, since players are added as the test goes on.
    auto shots = [&] {
        std::vector<engine::AudioSource*> out;
        for (auto* s : W().FindObjectsOfType<engine::AudioSource>())
            if (s->gameObject()->Name() == "One shot audio") out.push_back(s);
        return out;
    };
    ASSERT_TRUE(SoundEffects::Play("Explosion", {1.f, 0.f, 0.f}));
    ASSERT_EQ(shots().size(), 1u);
    // Two at once need two players.
    ASSERT_TRUE(SoundEffects::Play("Explosion", {2.f, 0.f, 0.f}));
    EXPECT_EQ(shots().size(), 2u);
    // Waits out the whole clip and a little more, so that both players have stopped. The next Play
    // must then leave the count at 2; a third source would mean that an idle player was passed
    // over.
    RunFor(engine::Sounds::Get("explosion")->Length() + 0.2f);
    // Both are idle now: the next one reuses a player, at its own point, and survives scene loads.
    ASSERT_TRUE(SoundEffects::Play("Explosion", {7.f, 1.f, 2.f}));
    const auto now = shots();
    ASSERT_EQ(now.size(), 2u);
    int playing = 0;
    for (auto* s : now) {
        if (!s->IsPlaying()) continue;
        ++playing;
        EXPECT_EQ(s->transform().Position(), glm::vec3(7.f, 1.f, 2.f));
        EXPECT_EQ(s->gameObject()->GetScene(), E().Scenes().PersistentScene());
    }
    EXPECT_EQ(playing, 1);
    // Past the players kept, a burst still plays every sound.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(SoundEffects::Play("Explosion", {0.f, 0.f, float(i)}));
    int busy = 0;
    for (auto* s : shots()) busy += s->IsPlaying();
    // No time has passed since the shot at {7, 1, 2}, so it still sounds: 1 + 20 = 21. A burst may
    // neither cut off a playing sound nor drop a new one.
    EXPECT_EQ(busy, 21);
}

TEST_F(SoundEffectsTest, WithoutAPositionItPlaysFlatFromOneLastingSource) {
    ASSERT_TRUE(SoundEffects::Play("Perfect"));
    ASSERT_TRUE(SoundEffects::Play("Stunt"));
    auto* player = W().Find("SoundEffects");
    ASSERT_NE(player, nullptr);
    auto* src = player->GetComponent<engine::AudioSource>();
    EXPECT_FLOAT_EQ(src->SpatialBlend(), 0.f);
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_EQ(player->GetScene(), E().Scenes().PersistentScene()) << "survives scene loads";
    // Makes sure that the flat calls did not also start positional players.
    int oneShots = 0;
    for (auto* s : W().FindObjectsOfType<engine::AudioSource>()) oneShots += s->gameObject()->Name() == "One shot audio";
    EXPECT_EQ(oneShots, 0);
}

TEST_F(SoundEffectsTest, HistoryRecordsWhatWasPlayed) {
    SoundEffects::Play("Explosion");
    SoundEffects::Play("Success", {0.f, 0.f, 0.f});
    SoundEffects::Play("Explosion");
    EXPECT_EQ(SoundEffects::History(), (std::deque<std::string>{"Explosion", "Success", "Explosion"}));
    EXPECT_EQ(SoundEffects::PlayCount("Explosion"), 2);
    EXPECT_EQ(SoundEffects::PlayCount("Stunt"), 0);
    // The history keeps 64 names, yet the count reaches 100, so play counts have to be held apart
    // from the history and not worked out from it.
    for (int i = 0; i < 100; ++i) SoundEffects::Play("Stunt");
    EXPECT_EQ(SoundEffects::History().size(), 64u) << "bounded";
    EXPECT_EQ(SoundEffects::PlayCount("Stunt"), 100);
}

TEST_F(SoundEffectsTest, AnUnknownNameWarnsOnceAndPlaysNothing) {
    EXPECT_FALSE(SoundEffects::Play("Kaboom"));
    EXPECT_FALSE(SoundEffects::Play("Kaboom", {1.f, 2.f, 3.f}));
    // Two calls, one flat and one with a position, share one warning, so a wrong name used over
    // and over does not flood the log.
    EXPECT_EQ(m_log.Count("Kaboom", engine::LogLevel::Warning), 1);
    EXPECT_TRUE(SoundEffects::History().empty());
    // Not even the lasting flat source may be created for a name that has no clips.
    EXPECT_TRUE(W().FindObjectsOfType<engine::AudioSource>().empty());
}

}  // namespace
