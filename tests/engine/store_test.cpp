// Get/set/has/delete semantics, checked alike on the memory store, the file store and the file
// store after a reopen, plus what lands on disk.
#include "store_fixture.h"
#include "support/engine_fixture.h"

#include <sqlite3.h>

#include <climits>
#include <limits>
#include <variant>

namespace {
using namespace std::string_literals;
using engine::Store;
using store_test::StoreDirTest;
namespace fs = std::filesystem;

struct Delete {};
using Op = std::variant<int, float, std::string, Delete>;
using Value = std::variant<std::monostate, int, float, std::string>;  // monostate: no key

struct TypeCase {
    const char* name;
    std::string key;
    // Applied in order to the one key; an empty list leaves the key untouched.
    std::vector<Op> ops;
    Value expected;
};

// Every case has a key of its own, because all of them are applied to one store before the first
// is checked. A reused key would let a later case overwrite an earlier result. The s suffix
// matters for the value with embedded nuls: it keeps all four characters of "a\0b\0", where a
// plain literal would be cut at the first nul.
const std::vector<TypeCase>& TypeCases() {
    static const std::vector<TypeCase> cases = {
        {"absent", "never-set", {}, {}},
        {"int", "coins", {42}, 42},
        {"negative int", "delta", {-17}, -17},
        {"int max", "imax", {INT_MAX}, INT_MAX},
        {"int min", "imin", {INT_MIN}, INT_MIN},
        {"zero int is still a value", "zero", {0}, 0},
        {"float", "volume", {0.35f}, 0.35f},
        {"float extremes", "tiny", {std::numeric_limits<float>::denorm_min()}, std::numeric_limits<float>::denorm_min()},
        {"float infinity", "inf", {std::numeric_limits<float>::infinity()}, std::numeric_limits<float>::infinity()},
        {"string", "name", {"Crusher"s}, "Crusher"s},
        {"empty string is still a value", "blank", {""s}, ""s},
        {"unicode value", "title", {"Größe ½ — トラック 🚚"s}, "Größe ½ — トラック 🚚"s},
        {"embedded nul", "bin", {"a\0b\0"s}, "a\0b\0"s},
        {"long string", "long", {std::string(100000, 'x')}, std::string(100000, 'x')},
        {"empty key", "", {7}, 7},
        {"unicode key", "ключ🔑", {"v"s}, "v"s},
        {"key that looks like SQL", "x'); DROP TABLE prefs; --", {3}, 3},
        {"value that looks like SQL", "sql", {"'); DELETE FROM prefs; --"s}, "'); DELETE FROM prefs; --"s},
        {"int then string", "swap1", {5, "five"s}, "five"s},
        {"string then float", "swap2", {"x"s, 2.5f}, 2.5f},
        {"float then int", "swap3", {2.5f, 9}, 9},
        {"numeric text stays text", "digits", {"123"s}, "123"s},
        {"overwrite same type", "level", {1, 2, 3}, 3},
        {"deleted", "gone", {11, Delete{}}, {}},
        {"deleted then set again", "back", {11, Delete{}, 1.5f}, 1.5f},
        {"delete of a missing key", "nothing", {Delete{}}, {}},
    };
    return cases;
}

// A variant holds one alternative at a time, so exactly one of the four branches runs per
// operation. For "swap1" that means SetInt with 5, then SetString with "five" on the same key.
void Apply(Store& s, const TypeCase& c) {
    for (const Op& op : c.ops) {
        if (auto* i = std::get_if<int>(&op)) s.SetInt(c.key, *i);
        if (auto* f = std::get_if<float>(&op)) s.SetFloat(c.key, *f);
        if (auto* t = std::get_if<std::string>(&op)) s.SetString(c.key, *t);
        if (std::holds_alternative<Delete>(op)) s.DeleteKey(c.key);
    }
}

// Every getter, with defaults no case uses: the stored type reads back, every other type gives the default.
void Check(Store& s, const TypeCase& c) {
    SCOPED_TRACE(c.name);
    // At most one of these pointers is set, and a null one makes the matching getter's default the
    // expected result. For "swap1", which ends as "five", GetInt must give -999, GetFloat -9.75
    // and GetString "five". For a deleted key all three are null and HasKey must be false.
    const auto* i = std::get_if<int>(&c.expected);
    const auto* f = std::get_if<float>(&c.expected);
    const auto* t = std::get_if<std::string>(&c.expected);
    EXPECT_EQ(s.HasKey(c.key), !std::holds_alternative<std::monostate>(c.expected));
    EXPECT_EQ(s.GetInt(c.key, -999), i ? *i : -999);
    EXPECT_EQ(s.GetFloat(c.key, -9.75f), f ? *f : -9.75f);
    EXPECT_EQ(s.GetString(c.key, "<default>"), t ? *t : "<default>"s);
}

// File reads through the same store object that wrote, FileReopened through a new one, so only the
// latter shows that the values outlive the object.
enum class Backend { Memory, File, FileReopened };

class StoreTypes : public StoreDirTest, public ::testing::WithParamInterface<Backend> {};

TEST_P(StoreTypes, EachCaseReadsBackItsOwnTypeAndDefaultsOtherwise) {
    auto store = GetParam() == Backend::Memory ? engine::MakeMemoryStore() : Open();
    for (const auto& c : TypeCases()) Apply(*store, c);
    if (GetParam() == Backend::FileReopened) {
        // The old store is closed first; a plain assignment would run Open while the old one still
        // held the file.
        store.reset();
        store = Open();
    }
    for (const auto& c : TypeCases()) Check(*store, c);
    // Guards against a file store that quietly fell back to memory, which could still pass the
    // value checks when it is not reopened.
    EXPECT_EQ(store->Persistent(), GetParam() != Backend::Memory);
    EXPECT_EQ(Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreTypes,
                         ::testing::Values(Backend::Memory, Backend::File, Backend::FileReopened),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Backend::Memory: return "Memory";
                                 case Backend::File: return "File";
                                 default: return "FileReopened";
                             }
                         });

// The inner scope closes the first store, so the second half sees what reached the file: the
// deletions as well as the value set after them.
TEST_F(StoreDirTest, DeleteAllClearsTheFileAndTheStoreStaysUsable) {
    {
        auto s = Open();
        s->SetInt("a", 1);
        s->SetFloat("b", 2.f);
        s->SetString("c", "3");
        s->DeleteAll();
        EXPECT_FALSE(s->HasKey("a") || s->HasKey("b") || s->HasKey("c"));
        s->SetInt("after", 4);
    }
    auto s = Open();
    EXPECT_FALSE(s->HasKey("a") || s->HasKey("b") || s->HasKey("c"));
    EXPECT_EQ(s->GetInt("after"), 4);
}

// Raw look at the file: WAL journal, and each value stored under its own SQLite type.
TEST_F(StoreDirTest, FileKeepsSqliteTypesInWalMode) {
    auto s = Open();
    s->SetInt("i", 12);
    s->SetFloat("f", 0.5f);
    s->SetString("t", "12");

    sqlite3* db = nullptr;
    // A second connection, read-only, while the store is still open, so the query sees what other
    // readers of the file see and not the store's own state.
    ASSERT_EQ(sqlite3_open_v2(Db().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto query = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        std::string out;
        // This has to be EXPECT, as a gtest ASSERT cannot be used in a lambda that returns a
        // value. After a failed prepare the statement is null, the step does not return a row, and
        // the result is an empty string.
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (!out.empty()) out += ",";
            // The text belongs to the statement and lasts only until the next step, so it is
            // copied into the result here.
            out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
        return out;
    };
    EXPECT_EQ(query("PRAGMA journal_mode"), "wal");
    // The integer 12 and the text "12" look the same when printed; typeof tells them apart. The
    // sort by key fixes the order of the joined rows.
    EXPECT_EQ(query("SELECT key || '=' || typeof(value) FROM prefs ORDER BY key"), "f=real,i=integer,t=text");
    sqlite3_close(db);
}

TEST_F(StoreDirTest, CheckpointFoldsTheJournalAndKeepsValues) {
    auto s = Open();
    for (int i = 0; i < 50; ++i) s->SetInt("k" + std::to_string(i), i);
    // Without a journal that holds something first, the size of zero below would prove nothing
    // about Checkpoint.
    ASSERT_GT(fs::file_size(m_dir / "progress.db-wal"), 0u);
    s->Checkpoint();
    EXPECT_EQ(fs::file_size(m_dir / "progress.db-wal"), 0u);
    EXPECT_EQ(s->GetInt("k49"), 49);
    // A write after the checkpoint has to start the emptied journal again, and must still be there
    // after the reopen.
    s->SetInt("k50", 50);
    s.reset();
    EXPECT_EQ(Open()->GetInt("k50"), 50);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(StoreDirTest, CreatesAMissingDataFolder) {
    const fs::path dir = m_dir / "nested" / "deeper";
    // The temporary store is destroyed at the end of this statement, so the file is looked at, and
    // opened again, after it has closed.
    engine::OpenStore(dir)->SetString("where", "here");
    EXPECT_TRUE(fs::is_regular_file(dir / "progress.db"));
    EXPECT_EQ(engine::OpenStore(dir)->GetString("where"), "here");
}

}  // namespace

// Game code reaches the store through Prefs; the engine fixture's store is a real file.
using testing_support::EngineTest;
TEST_F(EngineTest, PrefsFacadeSurvivesEngineRestart) {
    // Checked first, so that a store working only in memory is reported as such and not as values
    // lost in the restart.
    ASSERT_TRUE(E().GetStore().Persistent());
    engine::Prefs::SetInt("coins", 250);
    engine::Prefs::SetString("truck", "Ram");
    Restart();
    EXPECT_EQ(engine::Prefs::GetInt("coins"), 250);
    EXPECT_EQ(engine::Prefs::GetString("truck"), "Ram");
    EXPECT_FALSE(engine::Prefs::HasKey("missing"));
}
