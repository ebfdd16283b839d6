// Mistakes in the sound data are reported naming the file and the field, and never crash.
#include "engine/audio/synth/params.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using engine::synth::FindRecipe;
using engine::synth::Params;

namespace {

// Runs the recipe for the problems it records in `p` and drops the sound it makes. Params gets a
// pointer to `entry`, so the parsed JSON has to live until the recipe returns.
std::vector<std::string> ProblemsOf(const std::string& recipe, const char* json) {
    const nlohmann::json entry = nlohmann::json::parse(json);
    Params p(&entry, "audio/sounds.json: test");
    FindRecipe(recipe)(p);
    return p.Problems();
}

bool Mentions(const std::vector<std::string>& problems, const std::string& part) {
    // The field and the file must stand in the same message. Two messages with one part each would
    // not help someone looking for the mistake.
    for (auto& p : problems)
        if (p.find(part) != std::string::npos && p.find("audio/sounds.json: test") != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(AudioRecipeData, MistakesNameTheField) {
    struct Case {
        const char* recipe;
        const char* json;
        const char* field;
    };
    // Each music case breaks one thing in a one-bar score of 16 steps. In the `order` case a
    // single bar of notes is listed, so entry 3 points past it.
    const Case cases[] = {
        {"explosion", R"({"rumbel_hz": 40})", "rumbel_hz is not a field"},
        {"click", R"({"length": "short"})", "length: expected a number"},
        {"engine", R"({"cylinders": 8.5})", "cylinders: expected a whole number"},
        {"music", R"({"bars": 1, "tracks": [{"drum": "cowbell", "hits": ["x..............."]}]})", "unknown drum cowbell"},
        {"music", R"({"bars": 1, "tracks": [{"drum": "kick", "hits": ["x..."]}]})", "has 4 steps, not 16"},
        {"music", R"({"bars": 1, "tracks": [{"notes": ["H4 - - - - - - - - - - - - - - -"]}]})", "\"H4\" is not a note"},
        {"music", R"({"bars": 1, "tracks": [{"notes": ["A4 - - - - - - - - - - - - - - -"], "instrument": {"wave": "noise"}}]})", "wave: expected"},
        {"music", R"({"bars": 1, "tracks": [{"notes": ["A4 - - - - - - - - - - - - - - -"], "order": [3]}]})", "order:"},
        {"music", R"({"bars": 1})", "tracks: expected"},
        {"music", R"({"score": "no_such_score.json"})", "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto problems = ProblemsOf(c.recipe, c.json);
        EXPECT_TRUE(Mentions(problems, c.field)) << (problems.empty() ? "no problem reported" : problems.front());
    }
}

TEST(AudioRecipeData, EveryRecipeRendersFromDefaultsAlone) {
    for (const std::string& name : engine::synth::RecipeNames()) {
        if (name == "music") continue;  // a score has no default
        SCOPED_TRACE(name);
        // With a null entry there is no data to read, so each field falls back to the recipe's own
        // default.
        Params p(nullptr, name);
        const auto r = FindRecipe(name)(p);
        EXPECT_FALSE(r.samples.empty());
        EXPECT_TRUE(p.Problems().empty());
    }
}

TEST(AudioRecipeData, ScoreNotesTiesAndRestsLandOnTheirSteps) {
    // One bar at 60 bpm: a step is 0.25 s. A note on step 4 held for 2 steps, the rest silent.
    const nlohmann::json entry = nlohmann::json::parse(R"({"bpm": 60, "bars": 1, "mode": "once", "tail": 0.5,
        "drive": 0.5, "tracks": [{"reverb": 0, "notes": [". . . . A4 - . . . . . . . . . ."],
        "instrument": {"attack": 0.001, "release": 0.01, "sustain": 1, "decay": 0.1}, "gate": 1}]})");
    Params p(&entry, "test");
    const auto r = FindRecipe("music")(p);
    ASSERT_TRUE(p.Problems().empty()) << p.Problems().front();
    // Peak between two times in seconds. The time is turned into whole frames before doubling, so
    // the scan starts on a left sample: 1.05 s is frame 46305, sample 92610.
    auto level = [&](float from, float to) {
        float m = 0.f;
        for (size_t i = static_cast<size_t>(from * 44100) * 2; i < static_cast<size_t>(to * 44100) * 2 && i < r.samples.size(); ++i)
            m = std::max(m, std::fabs(r.samples[i]));
        return m;
    };
    // Step 4 starts at 4 x 0.25 = 1 s, and the note with its tie ends at 1.5 s. The windows keep
    // clear of both edges, which leaves room for the attack and the 0.01 s release. Reverb is 0 in
    // the score, since an echo would fill the silent part.
    EXPECT_LT(level(0.f, 0.98f), 0.01f);
    EXPECT_GT(level(1.05f, 1.45f), 0.3f);
    EXPECT_LT(level(1.6f, 2.f), 0.01f);
}
