// A broken content file stops the load with a ContentError naming the file and the field. Each case
// breaks one thing in a fresh copy of data/ and names the file, field and words it expects.
#include "content/data/content_db.h"
#include "support/engine_fixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

using namespace content;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The source tree's own data folder. It is copied from and not written to: breakers get the path
// of a temporary copy, so one case cannot spoil the next.
const fs::path kShipped = fs::path(CF_SOURCE_DIR) / "data";

// Binary mode keeps the bytes as they are, without newline translation on Windows. A file that
// cannot be opened yields an empty string, which then surfaces in Edit as a JSON parse exception
// and in EditText as text not found.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file, so a shorter text leaves no tail of the old one. The stream closes when
// it goes out of scope, which puts the text on disk before LoadContent reads it.
void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Breaks one thing in the copy at `dir` and returns the field path the error must name.
using Breaker = std::function<std::string(const fs::path& dir)>;

// Edits one JSON file; `fn` changes it and returns the field path.
Breaker Edit(std::string file, std::function<std::string(json&)> fn) {
    // Captures by value, because the breaker outlives this call: it is made while the table is
    // built and runs later, inside the test body.
    return [file, fn](const fs::path& dir) {
        // The file goes through the parser and is written out anew, so layout and key order may
        // change. A fault that a json value cannot hold, such as a key written twice or broken
        // syntax, would be lost on this way and needs EditText instead.
        json j = json::parse(ReadText(dir / file));
        std::string field = fn(j);
        WriteText(dir / file, j.dump(1));
        return field;
    };
}

// Replaces the first occurrence in the raw text, for faults that do not survive parsing. The field
// path is fixed by the caller, who must know where that first match lies: the first
// "m_SpawnInterval" of career_00 is expected in groups[0].
Breaker EditText(std::string file, std::string from, std::string to, std::string field) {
    return [=](const fs::path& dir) {
        std::string t = ReadText(dir / file);
        const auto at = t.find(from);
        // If the shipped file no longer contains the text, the case has to fail with this reason.
        // Carrying on would leave the copy intact and report a load without complaint, which
        // points at the loader instead of the table.
        if (at == std::string::npos) throw std::logic_error("text not found in " + file + ": " + from);
        t.replace(at, from.size(), to);
        WriteText(dir / file, t);
        return field;
    };
}

// Index of the first element of `arr` that `pred` accepts.
size_t Find(const json& arr, const std::function<bool(const json&)>& pred) {
    // Rows search by property where the position is not the point, so reordering the shipped data
    // does not break them.
    for (size_t i = 0; i < arr.size(); ++i)
        if (pred(arr[i])) return i;
    // A miss must not turn into an index past the end: operator[] on a mutable json array would
    // fill it up with nulls, and the case would then test another fault than the one it names.
    throw std::logic_error("no element matches");
}

// One row of the table. It has no member for the field path, because breakIt returns that when it
// runs, and in some rows the path depends on the index Find returns. An empty path stands for a
// fault of the file as a whole. Names must stay unique even after punctuation and spaces become
// underscores, since they end up as test names.
struct Case {
    const char* name;
    std::string file;  // the file the message must name
    Breaker breakIt;
    std::string words;  // must appear in the message
};

// Builds a path the way the loader writes it: At("enemies", 3, "isBoss") gives
// "enemies[3].isBoss". With an empty rest it gives "enemies[3]", without a trailing dot.
std::string At(const std::string& base, size_t i, const std::string& rest) {
    return base + "[" + std::to_string(i) + "]" + (rest.empty() ? "" : "." + rest);
}

// Called to instantiate the suite, before any temporary folder exists, so the rows do no file work
// themselves and leave it to the breakers. Several rows count on the shipped data: erasing truck
// 19 reports "got 19" only while there are exactly 20 trucks, and removing two opponent starts
// leaves 3 only from 5. There the higher index goes first, because erasing an element moves the
// later ones down.
std::vector<Case> Cases() {
    // Short names for the table's file columns. The lambdas capture nothing and so cannot use
    // them, which is why file names are spelled out inside the breakers.
    const std::string T = "trucks.json", E = "enemies.json", V = "environments.json", I = "inventory.json";
    return {
        // Trucks: ranges, types, presence, unknown fields, cross-field rules.
        {"negative HP", T, Edit(T, [](json& j) { j["trucks"][3]["HP"] = -5; return "trucks[3].HP"; }), "must be in (0, 3500], got -5"},
        {"fewer than 20 trucks", T, Edit(T, [](json& j) { j["trucks"].erase(19); return "trucks"; }), "at least 20 trucks, got 19"},
        {"index gap", T, Edit(T, [](json& j) { j["trucks"][5]["index"] = 6; return "trucks[5].index"; }), "must be 5"},
        {"clip size 0", T, Edit(T, [](json& j) { j["trucks"][2]["launchers"][0]["clipSize"] = 0; return "trucks[2].launchers[0].clipSize"; }), "must be in [1, 10000], got 0"},
        {"unknown field", T, Edit(T, [](json& j) { j["trucks"][1]["hitDamge"] = 3; return "trucks[1].hitDamge"; }), "unknown field (did you mean \"hitDamage\"?)"},
        {"missing field", T, Edit(T, [](json& j) { j["trucks"][7].erase("hitDamage"); return "trucks[7].hitDamage"; }), "missing"},
        {"string expected", T, Edit(T, [](json& j) { j["trucks"][0]["name"] = 5; return "trucks[0].name"; }), "must be a string, got 5"},
        {"integer expected", T, Edit(T, [](json& j) { j["trucks"][0]["hitDamage"] = 12.5; return "trucks[0].hitDamage"; }), "must be an integer, got 12.5"},
        {"integer too big", T, Edit(T, [](json& j) { j["trucks"][0]["hitDamage"] = 18446744073709551615ull; return "trucks[0].hitDamage"; }), "must fit a 32-bit integer"},
        {"root not an object", I, [](const fs::path& d) { WriteText(d / "inventory.json", "[1, 2]"); return ""; }, "must be an object, got [1,2]"},
        {"truck 0 not free", T, Edit(T, [](json& j) { j["trucks"][0]["price"] = 100; return "trucks[0].price"; }), "always owned"},
        {"bad colour", T, Edit(T, [](json& j) { j["trucks"][0]["palette"]["body"] = "#12345"; return "trucks[0].palette.body"; }), "\"#RRGGBB\""},
        {"palette key unknown", T, Edit(T, [](json& j) { j["trucks"][2]["body"]["parts"][1]["color"] = "chrome"; return "trucks[2].body.parts[1].color"; }), "no palette colour \"chrome\""},
        {"missiles in slot 0", T, Edit(T, [](json& j) { j["trucks"][4]["launchers"][0]["type"] = 1; return "trucks[4].launchers[0].type"; }), "must be 0 (bullets)"},
        {"bar above 1", T, Edit(T, [](json& j) { j["trucks"][6]["bars"]["speed"] = 1.5; return "trucks[6].bars.speed"; }), "must be in [0, 1], got 1.5"},
        {"part kind", T, Edit(T, [](json& j) { j["trucks"][8]["body"]["parts"][0]["kind"] = "sphere"; return "trucks[8].body.parts[0].kind"; }), "one of box, rounded_box, cylinder, wedge"},
        {"wheels overlap", T, Edit(T, [](json& j) { j["trucks"][9]["wheels"]["wheelbase"] = 1.0; return "trucks[9].wheels.wheelbase"; }), "overlap"},
        // Enemies.
        {"duplicate enemy id", E, Edit(E, [](json& j) { j["enemies"][1]["id"] = j["enemies"][0]["id"]; return "enemies[1].id"; }), "used by an earlier enemy"},
        {"boss without isBoss", E, Edit(E, [](json& j) {
             // Looks the boss up by kind and then changes only the flag, so that the two fields
             // contradict each other while the rest of the entry stays valid.
             const size_t b = Find(j["enemies"], [](const json& e) { return e["kind"] == "boss"; });
             j["enemies"][b]["isBoss"] = false;
             return At("enemies", b, "isBoss"); }), "must have isBoss true"},
        {"enemy target tag", E, Edit(E, [](json& j) { j["enemies"][0]["targetTag"] = "Enemy"; return "enemies[0].targetTag"; }), "must be \"Player\""},
        {"fire interval 0", E, Edit(E, [](json& j) {
             // Takes the first enemy that has a launcher. On an empty list, indexing [0] would add
             // a new entry, and the error would be about that entry rather than its interval. The
             // allowed range is open at 0, so 0 is the nearest value that must be refused.
             const size_t g = Find(j["enemies"], [](const json& e) { return !e["launchers"].empty(); });
             j["enemies"][g]["launchers"][0]["fireInterval"] = 0;
             // The path is built from the index found above, so it names the enemy that was really
             // edited.
             return At("enemies", g, "launchers[0].fireInterval"); }), "must be in (0, 60], got 0"},
        // Environments and inventory.
        {"palette key missing", V, Edit(V, [](json& j) { j["environments"][1]["palette"].erase("wall"); return "environments[1].palette.wall"; }), "missing"},
        {"sun shining up", V, Edit(V, [](json& j) { j["environments"][0]["sun"]["direction"] = {0, 1, 0}; return "environments[0].sun.direction"; }), "must point down"},
        {"negative fog", V, Edit(V, [](json& j) { j["environments"][2]["fog"]["density"] = -0.1; return "environments[2].fog.density"; }), "must be in [0, 0.2], got -0.1"},
        {"two health packs", I, Edit(I, [](json& j) { j["packs"][1]["consumable"] = "health"; return "packs[1].consumable"; }), "second pack"},
        {"no nitro pack", I, Edit(I, [](json& j) { j["packs"].erase(3); return "packs"; }), "no pack of \"nitro\""},
        // Levels.
        {"negative spawn interval", "levels/career_07.json", Edit("levels/career_07.json", [](json& j) { j["groups"][1]["m_SpawnInterval"] = -3; return "groups[1].m_SpawnInterval"; }), "must be in (0, 3600], got -3"},
        {"kill target above quotas", "levels/career_03.json", Edit("levels/career_03.json", [](json& j) { j["tagetkill"] = 999; return "tagetkill"; }), "cannot be won"},
        {"unknown environment", "levels/career_05.json", Edit("levels/career_05.json", [](json& j) { j["environment"] = "moon"; return "environment"; }), "no environment \"moon\""},
        {"unknown enemy kind", "levels/career_02.json", Edit("levels/career_02.json", [](json& j) { j["groups"][0]["enemies"][0] = "ufo"; return "groups[0].enemies[0]"; }), "no enemy kind \"ufo\""},
        {"misspelt group field", "levels/career_15.json", Edit("levels/career_15.json", [](json& j) { j["groups"][2]["m_SpawnIntervall"] = 4; return "groups[2].m_SpawnIntervall"; }), "did you mean \"m_SpawnInterval\""},
        {"wrong level type", "levels/career_01.json", Edit("levels/career_01.json", [](json& j) { j["levelType"] = 1; return "levelType"; }), "must be 0 for a career level"},
        {"pickup type", "levels/career_06.json", Edit("levels/career_06.json", [](json& j) { j["pickups"][0]["pickUpType"] = 7; return "pickups[0].pickUpType"; }), "must be in [0, 3], got 7"},
        {"outside the arena", "levels/career_08.json", Edit("levels/career_08.json", [](json& j) { j["obstacles"][2]["position"][0] = 9999; return "obstacles[2].position"; }), "outside the arena"},
        {"mass on a static prop", "levels/career_09.json", Edit("levels/career_09.json", [](json& j) {
             // The mass is wrong only because the obstacle is static, so the row must find one of
             // those rather than take the first obstacle.
             const size_t o = Find(j["obstacles"], [](const json& x) { return x["body"] == "static"; });
             j["obstacles"][o]["mass"] = 10;
             return At("obstacles", o, "mass"); }), "static obstacles have no mass"},
        {"arming without launchers", "levels/career_10.json", Edit("levels/career_10.json", [](json& j) {
             // Looks for a group with both switches off. In a group that already fires missiles
             // the edit would change nothing, and the file would load. The row also relies on the
             // enemies of the group it finds having no missile launcher.
             const size_t g = Find(j["groups"], [](const json& x) { return !x["canShootMissiles"].get<bool>() && !x["canShootBullets"].get<bool>(); });
             j["groups"][g]["canShootMissiles"] = true;
             return At("groups", g, "canShootMissiles"); }), "carries a missile launcher"},
        {"colour not in the environment", "levels/career_11.json", Edit("levels/career_11.json", [](json& j) { j["obstacles"][0]["color"] = "chartreuse"; return "obstacles[0].color"; }), "no palette colour \"chartreuse\""},
        {"group not an object", "levels/career_16.json", Edit("levels/career_16.json", [](json& j) { j["groups"][0] = 5; return "groups[0]"; }), "must be an object, got 5"},
        {"ramp too steep", "levels/career_04.json", Edit("levels/career_04.json", [](json& j) { j["ramps"][0]["height"] = 19; j["ramps"][0]["length"] = 12; return "ramps[0].height"; }), "less than the length"},
        {"alive cap 0", "levels/career_13.json", Edit("levels/career_13.json", [](json& j) { j["groups"][0]["m_MaxCountAtATime"] = 0; return "groups[0].m_MaxCountAtATime"; }), "must be in [1, 50], got 0"},
        {"no coins in a line", "levels/career_14.json", Edit("levels/career_14.json", [](json& j) { j["coins"][0]["count"] = 0; return "coins[0].count"; }), "got 0"},
        {"flag mode in a career level", "levels/career_00.json", Edit("levels/career_00.json", [](json& j) { j["flagMode"] = json::object(); return "flagMode"; }), "only the flag-mode level"},
        {"survival of the wrong type", "levels/survival.json", Edit("levels/survival.json", [](json& j) { j["levelType"] = 0; return "levelType"; }), "must be 1"},
        {"waves in a career level", "levels/career_07.json", Edit("levels/career_07.json", [](json& j) { j["waves"] = json::object(); return "waves"; }), "only the survival level"},
        {"respawning pickups in the flag arena", "levels/flags.json", Edit("levels/flags.json", [](json& j) { j["collectibleRespawnSeconds"] = 30; return "collectibleRespawnSeconds"; }), "only the survival level"},
        {"waves speeding up a group that is not there", "levels/survival.json", Edit("levels/survival.json", [](json& j) { j["waves"]["groups"] = {0, static_cast<int>(j["groups"].size())}; return "waves.groups[1]"; }), "index of one of the level's"},
        {"waves that slow down", "levels/survival.json", Edit("levels/survival.json", [](json& j) { j["waves"]["intervalScale"] = 1.2; return "waves.intervalScale"; }), "must be in (0, 1]"},
        {"waves without a length", "levels/survival.json", Edit("levels/survival.json", [](json& j) { j["waves"]["waveSeconds"] = 0; return "waves.waveSeconds"; }), "got 0"},
        {"too few opponent starts", "levels/flags.json", Edit("levels/flags.json", [](json& j) { j["flagMode"]["enemySpawnPoints"].erase(4); j["flagMode"]["enemySpawnPoints"].erase(3); return "flagMode.enemySpawnPoints"; }), "at least 5 entries, got 3"},
        {"enemies in free drive", "levels/free_drive.json", Edit("levels/free_drive.json", [](json& j) { j["groups"] = json::array(); return "groups"; }), "free drive has no enemies"},
        {"coins in free drive", "levels/free_drive.json", Edit("levels/free_drive.json", [](json& j) { j["coins"] = json::array(); return "coins"; }), "free drive pays nothing"},
        {"free drive without a spawn", "levels/free_drive.json", Edit("levels/free_drive.json", [](json& j) { j.erase("playerPosition"); return "playerPosition"; }), "missing"},
        {"a held spin that flips", "levels/free_drive.json", Edit("levels/free_drive.json", [](json& j) { j["heldSpin"]["stuntType"] = 4; return "heldSpin.stuntType"; }), "a held spin is flat"},
        {"a held spin in a career level", "levels/career_05.json", Edit("levels/career_05.json", [](json& j) { j["heldSpin"] = json::object(); return "heldSpin"; }), "unknown"},
        {"free drive missing", "levels/free_drive.json", [](const fs::path& d) { fs::remove(d / "levels/free_drive.json"); return ""; }, "cannot open"},
        {"unknown opponent", "levels/flags.json", Edit("levels/flags.json", [](json& j) { j["flagMode"]["m_Prefabs"][1]["car"] = "tank"; return "flagMode.m_Prefabs[1].car"; }), "no enemy kind \"tank\""},
        {"nameless opponent", "levels/flags.json", Edit("levels/flags.json", [](json& j) { j["flagMode"]["m_Prefabs"][0]["m_name"] = ""; return "flagMode.m_Prefabs[0].m_name"; }), "must not be empty"},
        {"two opponents of one name", "levels/flags.json", Edit("levels/flags.json", [](json& j) { j["flagMode"]["m_Prefabs"][2]["m_name"] = j["flagMode"]["m_Prefabs"][0]["m_name"]; return "flagMode.m_Prefabs[2].m_name"; }), "drives another car"},
        // Hazards: per level, inside its arena, pools with a spare prop.
        {"hazards of no level", "hazards.json", Edit("hazards.json", [](json& j) { j["levels"]["career_99"] = json::object(); return "levels.career_99"; }), "no level file levels/career_99.json"},
        {"train outside the arena", "hazards.json", Edit("hazards.json", [](json& j) { j["levels"]["career_02"]["trains"][0]["to"][2] = 500; return "levels.career_02.trains[0].to"; }), "outside the arena of levels/career_02.json"},
        {"train on a short track", "hazards.json", Edit("hazards.json", [](json& j) { auto& t = j["levels"]["career_04"]["trains"][0]; t["to"] = t["from"]; t["to"][2] = t["from"][2].get<double>() + 5; return "levels.career_04.trains[0].to"; }), "at least 20 m of track"},
        {"pool without a spare", "hazards.json", Edit("hazards.json", [](json& j) { j["levels"]["career_00"]["propPools"][0]["active"] = 6; return "levels.career_00.propPools[0].active"; }), "at least one spare"},
        {"unknown prop kind", "hazards.json", Edit("hazards.json", [](json& j) { j["levels"]["career_00"]["propPools"][1]["kind"] = "piano"; return "levels.career_00.propPools[1].kind"; }), "must be one of crate, barrel"},
        {"unknown supply drop prize", "rewards.json", Edit("rewards.json", [](json& j) { j["timed"][1]["prize"] = "gems"; return "timed[1].prize"; }), "must be one of coins, health, missiles, bullets, nitro; got \"gems\""},
        {"unknown hazard", "hazards.json", Edit("hazards.json", [](json& j) { j["levels"]["survival"]["volcanoes"] = json::array(); return "levels.survival.volcanoes"; }), "unknown"},
        // Files: missing, gaps, strays, syntax, keys written twice.
        {"career level missing", "levels/career_12.json", [](const fs::path& d) { fs::remove(d / "levels/career_12.json"); return ""; }, "without gaps"},
        {"only 19 career levels", "levels/career_19.json", [](const fs::path& d) { fs::remove(d / "levels/career_19.json"); return ""; }, "at least 20"},
        {"stray level file", "levels/career_5.json", [](const fs::path& d) { fs::copy_file(d / "levels/career_05.json", d / "levels/career_5.json"); return ""; }, "two digits"},
        {"trucks file missing", T, [](const fs::path& d) { fs::remove(d / "trucks.json"); return ""; }, "cannot open"},
        {"syntax error", "levels/career_01.json", EditText("levels/career_01.json", "\"tagetkill\"", "tagetkill", ""), "parse error at line"},
        {"key written twice", "levels/career_00.json", EditText("levels/career_00.json", "\"tagetkill\": 3,", "\"tagetkill\": 3, \"tagetkill\": 4,", "tagetkill"), "written twice"},
        {"nested key written twice", "levels/career_00.json", EditText("levels/career_00.json", "\"m_SpawnInterval\"", "\"m_SpawnInterval\": 1, \"m_SpawnInterval\"", "groups[0].m_SpawnInterval"), "written twice"},
        // Numbers the parser or a float cannot hold, values no match can be played with, and nesting
        // deep enough to exhaust the stack of anything that walks it.
        {"torque past float range", T, Edit(T, [](json& j) { j["trucks"][0]["engineTorque"] = 1e39; return "trucks[0].engineTorque"; }), "must fit a float"},
        {"thrust past float range", T, Edit(T, [](json& j) { j["trucks"][0]["nitroThrust"] = 1e300; return "trucks[0].nitroThrust"; }), "must fit a float"},
        {"enemy torque past play", E, Edit(E, [](json& j) { j["enemies"][2]["engineTorque"] = 1e30; return "enemies[2].engineTorque"; }), "must be in (0, 1000000], got 1e+30"},
        {"size that flushes to zero", "levels/career_05.json", Edit("levels/career_05.json", [](json& j) { j["obstacles"][0]["size"][1] = 1e-50; return "obstacles[0].size[1]"; }), "must fit a float"},
        {"number overflow", "levels/career_02.json", EditText("levels/career_02.json", "\"tagetkill\":", "\"tagetkill\": 1e999, \"x\":", "tagetkill"), "number overflow"},
        {"number overflow in an array", "levels/career_05.json", EditText("levels/career_05.json", "\"size\": [10, 1.4, 0.9]", "\"size\": [10, 1e999, 0.9]", "obstacles[0].size[1]"), "number overflow"},
        {"nested 70,000 deep", "levels/career_03.json", [](const fs::path& d) {
             // Works on the text, so the deep value is never held as a json object on the test's
             // side.
             std::string t = ReadText(d / "levels/career_03.json");
             // Inserted right behind the first brace, the new key becomes the first member of the
             // root object, and the comma at the end joins it to the member that was first before.
             // The brackets balance, so depth is the only thing wrong with the file.
             t.insert(t.find('{') + 1, "\"deep\": " + std::string(70000, '[') + std::string(70000, ']') + ",");
             WriteText(d / "levels/career_03.json", t);
             // The path stops where the limit is passed and not at the innermost array. Counting
             // the root object as level 1, the value of "deep" is level 2 and each [0] goes one
             // further, so 63 of them name level 65, the first one deeper than 64.
             std::string field = "deep";
             for (int i = 0; i < 63; ++i) field += "[0]";
             return field; }, "nested deeper than 64 levels"},
    };
}

// Every case gets its own full copy, since a breaker edits files in place and the loader reads the
// folder as a whole. With the other files intact, the error can only come from the one change.
class BrokenContent : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        m_dir = testing_support::MakeTempDir("crashfire-content");
        // Copying a folder onto an existing one puts its contents inside, so m_dir itself becomes
        // the data folder and holds trucks.json directly.
        fs::copy(kShipped, m_dir, fs::copy_options::recursive);
    }
    void TearDown() override {
        // With an error_code a failed clean-up does not throw, so it cannot turn a passed case
        // into a failed one.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path m_dir;
};

// Breaks the copy, loads it and checks the error in four ways: its file, its field, the start of
// the message and the words the row expects. The first two check the values the exception carries,
// the last two the text a person reads.
TEST_P(BrokenContent, NamesTheFileAndTheField) {
    const Case& c = GetParam();
    // Runs outside the try block, so a row that no longer fits the shipped data fails with its own
    // exception instead of being compared with a content error.
    const std::string field = c.breakIt(m_dir);
    try {
        LoadContent(m_dir);
        FAIL() << "loaded without complaint";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), c.file) << e.what();
        EXPECT_EQ(e.Field(), field) << e.what();
        // The message starts with file and field, for example "levels/career_07.json:
        // groups[1].m_SpawnInterval: ". For a fault of the whole file the field part is left out,
        // so that no empty pair of colons is expected.
        const std::string prefix = field.empty() ? c.file + ": " : c.file + ": " + field + ": ";
        // rfind with position 0 can match only at the very start, so the result is 0 exactly when
        // the message begins with the prefix.
        EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
    }
}

// GoogleTest accepts only letters, digits and underscores in parameter names, and they must be
// unique. "nested 70,000 deep" becomes "nested_70_000_deep".
INSTANTIATE_TEST_SUITE_P(Cases, BrokenContent, ::testing::ValuesIn(Cases()), [](const auto& info) {
    std::string n = info.param.name;
    // The cast in the loop is needed because isalnum is undefined for negative values, which a
    // plain char can have.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// Pins down one complete message, where the table above checks only its prefix and a few words. A
// change to the wording or punctuation shows up here.
TEST(ContentErrorMessage, ReadsAsOneLineWithFileFieldAndValue) {
    auto dir = testing_support::MakeTempDir("crashfire-content");
    fs::copy(kShipped, dir, fs::copy_options::recursive);
    // Edit returns a breaker, which is called at once on the copy. The path it returns is not
    // used, so an empty string will do.
    Edit("levels/career_07.json", [](json& j) { j["groups"][1]["m_SpawnInterval"] = -3; return ""; })(dir);
    try {
        LoadContent(dir);
        // Records the failure without leaving the function, so the folder is still removed at the
        // end. FAIL would return here and leave it behind.
        ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {  // the app catches it as a runtime_error
        EXPECT_STREQ(e.what(), "levels/career_07.json: groups[1].m_SpawnInterval: must be in (0, 3600], got -3");
    }
    fs::remove_all(dir);
}

// The first half shows that a plain copy loads, so the broken cases fail because of their edit and
// not because of the copying. The second half loads the same path again after the folder is gone.
TEST(ContentLoad, AnUntouchedCopyLoadsAndAMissingFolderIsNamed) {
    auto dir = testing_support::MakeTempDir("crashfire-content");
    fs::copy(kShipped, dir, fs::copy_options::recursive);
    EXPECT_EQ(LoadContent(dir).careerLevels.size(), 20u);
    fs::remove_all(dir);
    try {
        LoadContent(dir);
        ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
        // No single file is at fault when the folder is missing, so File() carries the folder's
        // path instead.
        EXPECT_EQ(e.File(), dir.string());
        EXPECT_NE(std::string(e.what()).find("data folder not found"), std::string::npos);
    }
}

}  // namespace
