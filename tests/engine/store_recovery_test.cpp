// A damaged file is moved aside (never deleted) and a fresh store started; a store that cannot be
// written says so once and keeps the session's values in memory.
#include "store_fixture.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <random>

namespace {
using engine::LogLevel;
using store_test::ReadFile;
using store_test::StoreDirTest;
using store_test::WriteFile;
namespace fs = std::filesystem;

// A real store with enough rows to span many pages, closed so the journal is folded in.
void MakeBigStore(const fs::path& dir) {
    auto s = engine::OpenStore(dir);
    for (int i = 0; i < 400; ++i) s->SetString("row" + std::to_string(i), std::string(200, char('a' + i % 26)));
}

struct DamageCase {
    const char* name;
    void (*damage)(const fs::path& dir);
};

const DamageCase kDamage[] = {
    {"TextGarbage", [](const fs::path& d) { WriteFile(d / "progress.db", "coins=250\nthis was never a database\n"); }},
    {"RandomBytes",
     [](const fs::path& d) {
         std::mt19937 rng(7);
         std::string bytes(16384, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         WriteFile(d / "progress.db", bytes);
     }},
    {"TruncatedDatabase",
     [](const fs::path& d) {
         MakeBigStore(d);
         fs::resize_file(d / "progress.db", fs::file_size(d / "progress.db") / 2);
     }},
    {"OverwrittenPages",
     [](const fs::path& d) {
         MakeBigStore(d);
         std::string bytes = ReadFile(d / "progress.db");
         for (size_t i = 4096; i < bytes.size(); i += 4096) bytes.replace(i + 8, 64, 64, '\x5a');
         WriteFile(d / "progress.db", bytes);
     }},
    {"GarbageWithJournal",
     [](const fs::path& d) {
         WriteFile(d / "progress.db", std::string(8192, '\x01'));
         WriteFile(d / "progress.db-wal", "stale journal");
     }},
    {"DamagedFileWithLiveJournal",
     [](const fs::path& d) {
         // As left by a kill: committed frames still in the journal, then the main file rots.
         auto s = engine::OpenStore(d);
         for (int i = 0; i < 300; ++i) s->SetString("row" + std::to_string(i), std::string(200, 'q'));
         s->Checkpoint();
         s->SetInt("late", 1);
         std::string db = ReadFile(d / "progress.db");
         const std::string wal = ReadFile(d / "progress.db-wal");
         s.reset();
         for (size_t i = 3 * 4096; i < db.size(); i += 4096) db.replace(i, 16, 16, '\x7f');
         WriteFile(d / "progress.db", db);
         WriteFile(d / "progress.db-wal", wal);
     }},
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedStore : public StoreDirTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStore, IsMovedAsideLoggedAndReplacedByAFreshStoreThatPersists) {
    GetParam().damage(m_dir);
    const std::string damagedBytes = ReadFile(Db());
    const bool hadJournal = fs::exists(m_dir / "progress.db-wal");
    const std::string journalBytes = ReadFile(m_dir / "progress.db-wal");
    m_log.Clear();

    auto s = Open();
    ASSERT_TRUE(s->Persistent());
    const auto moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadFile(moved[0]), damagedBytes);
    EXPECT_TRUE(!hadJournal || fs::exists(moved[0].string() + "-wal"));
    EXPECT_EQ(ReadFile(moved[0].string() + "-wal"), journalBytes);

    ASSERT_EQ(Errors(), 1);
    EXPECT_EQ(m_log.Count(Db().string(), LogLevel::Error), 1);
    EXPECT_EQ(m_log.Count(moved[0].string(), LogLevel::Error), 1);

    EXPECT_FALSE(s->HasKey("row1"));  // fresh, nothing salvaged from the damaged file
    s->SetInt("coins", 30);
    s.reset();
    s = Open();
    EXPECT_EQ(s->GetInt("coins"), 30);
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(MovedAside().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStore, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreDirTest, ASecondDamagedFileDoesNotReplaceTheFirstOneMovedAside) {
    WriteFile(Db(), "first bad file, not a database at all");
    Open();
    WriteFile(Db(), "second bad file, not a database either");
    Open();
    const auto moved = MovedAside();
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_NE(ReadFile(moved[0]), ReadFile(moved[1]));
}

// Ways to make writing fail that also hold when the tests run as root.
struct UnwritableCase {
    const char* name;
    // Returns the data folder to open, or empty when this machine cannot make it fail.
    fs::path (*prepare)(const fs::path& tmp);
};

const UnwritableCase kUnwritable[] = {
    {"FolderUnderARegularFile",
     [](const fs::path& t) {
         WriteFile(t / "plain", "a file, so nothing can be made under it");
         return t / "plain" / "data";
     }},
    {"StoreFileIsAFolder",
     [](const fs::path& t) {
         fs::create_directories(t / "progress.db");
         return t;
     }},
    {"ReadOnlyFolder",
     [](const fs::path& t) {
         fs::permissions(t, fs::perms::owner_read | fs::perms::owner_exec);
         if (access(t.c_str(), W_OK) == 0) return fs::path();  // root writes anyway
         return t;
     }},
    {"DamagedFileInAReadOnlyFolder",  // cannot be moved aside, so it is left as it is
     [](const fs::path& t) {
         WriteFile(t / "progress.db", "not a database, and stuck here");
         fs::permissions(t, fs::perms::owner_read | fs::perms::owner_exec);
         if (access(t.c_str(), W_OK) == 0) return fs::path();
         return t;
     }},
};

void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class UnwritableStore : public StoreDirTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableStore, LogsOneErrorAndKeepsTheSessionsValuesInMemory) {
    const fs::path dir = GetParam().prepare(m_dir);
    if (dir.empty()) GTEST_SKIP() << "permissions do not stop writes for this user";

    auto s = engine::OpenStore(dir);
    EXPECT_FALSE(s->Persistent());
    ASSERT_EQ(Errors(), 1);
    EXPECT_EQ(m_log.Count((dir / "progress.db").string(), LogLevel::Error), 1);
    EXPECT_TRUE(MovedAside().empty());

    s->SetInt("coins", 5);
    s->SetFloat("volume", 0.5f);
    s->SetString("name", "Ram");
    s->SetInt("coins", 6);
    s->SetString("gone", "x");
    s->DeleteKey("gone");
    s->Checkpoint();
    EXPECT_EQ(s->GetInt("coins"), 6);
    EXPECT_EQ(s->GetFloat("volume"), 0.5f);
    EXPECT_EQ(s->GetString("name"), "Ram");
    EXPECT_EQ(s->GetInt("name", -1), -1);
    EXPECT_FALSE(s->HasKey("gone"));
    s->DeleteAll();
    EXPECT_FALSE(s->HasKey("coins"));
    EXPECT_EQ(Errors(), 1);
}

INSTANTIATE_TEST_SUITE_P(Unwritable, UnwritableStore, ::testing::ValuesIn(kUnwritable),
                         [](const auto& info) { return std::string(info.param.name); });

// Saved values stay readable when the folder turns read-only (not testable as root).
TEST_F(StoreDirTest, ReadOnlyFolderStillServesTheSavedValues) {
    {
        auto s = Open();
        s->SetInt("coins", 40);
        s->SetString("truck", "Ram");
    }
    fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
    if (access(m_dir.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions do not stop writes for this user";

    auto s = Open();
    EXPECT_FALSE(s->Persistent());
    EXPECT_EQ(s->GetInt("coins"), 40);
    EXPECT_EQ(s->GetString("truck"), "Ram");
    s->SetInt("coins", 41);
    EXPECT_EQ(s->GetInt("coins"), 41);
    EXPECT_EQ(Errors(), 1);
}

// The disk fills up mid-session: a file size limit in a child makes every journal append fail,
// even for root. Saved values stay readable, new ones live in memory, one error in all.
TEST_F(StoreDirTest, WritesFailingMidSessionFallBackToMemoryOverTheSavedValues) {
    const auto child = store_test::RunInChild([this]() -> std::string {
        engine::LogCapture log;
        auto s = Open();
        s->SetInt("coins", 70);
        s->SetString("truck", "Ram");
        s->SetFloat("best", 12.5f);
        s->Checkpoint();  // empty journal: the next commit must grow it
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit none{0, 0};
        if (setrlimit(RLIMIT_FSIZE, &none) != 0) return "setrlimit failed";

        std::string bad;
        auto expect = [&](bool ok, const char* what) { if (!ok) bad += std::string(what) + "; "; };
        expect(s->Persistent(), "persistent before the failure");
        s->SetInt("coins", 71);
        expect(!s->Persistent(), "memory only after the failure");
        s->SetFloat("volume", 0.25f);
        s->SetString("truck", "Crusher");
        s->DeleteKey("missing");
        expect(s->GetInt("coins") == 71, "coins from this session");
        expect(s->GetFloat("volume") == 0.25f, "volume from this session");
        expect(s->GetString("truck") == "Crusher", "overwritten saved value");
        expect(s->GetFloat("best") == 12.5f, "untouched saved value");
        int errors = 0;
        for (const auto& e : log.Entries()) errors += e.level == engine::LogLevel::Error;
        expect(errors == 1, "exactly one error");
        expect(log.Count("progress.db", engine::LogLevel::Error) == 1, "the error names the file");
        return bad.empty() ? "ok" : bad;
    });
    ASSERT_TRUE(child.exited) << "signal " << child.signal;
    EXPECT_EQ(child.report, "ok");

    auto s = Open();
    EXPECT_TRUE(s->Persistent());
    EXPECT_EQ(s->GetInt("coins"), 70);
    EXPECT_EQ(s->GetString("truck"), "Ram");
    EXPECT_FALSE(s->HasKey("volume"));
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
