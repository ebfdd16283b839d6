// The store on SQLite: one row per key in `prefs`, each setter its own autocommit transaction.
// When the file cannot be written the store carries on in memory, over what it could read.
#include "engine/core/log.h"
#include "engine/store/background_checkpointer.h"
#include "engine/store/sqlite_open.h"
#include "engine/store/store.h"

#include <sqlite3.h>

#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {
namespace {
namespace fs = std::filesystem;
using store_detail::BackgroundCheckpointer;

// Resets a cached statement when a call is done with it, however it leaves.
struct Using {
    sqlite3_stmt* st;
    ~Using() { sqlite3_reset(st); }
};

class SqliteStore final : public Store {
public:
    SqliteStore(fs::path file, sqlite3* db) : m_file(std::move(file)), m_db(db) {
        if (!m_db) return;
        // Every value also lives in memory, so a file that fails mid-session (a read, a lock, a
        // full disk) never hides what the session has: it carries on from the mirror.
        if (!store_detail::ReadAllRows(m_db, *m_memory)) {
            GoMemoryOnly("read its values", SQLITE_IOERR_READ);
            return;
        }
        sqlite3_exec(m_db, "PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        m_checkpointer = std::make_unique<BackgroundCheckpointer>(m_file);
        const char* sql[kCount] = {
                        "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
            "DELETE FROM prefs WHERE key = ?1",
            "DELETE FROM prefs",
        };
        for (int i = 0; i < kCount; ++i) {
            const int rc = sqlite3_prepare_v3(m_db, sql[i], -1, SQLITE_PREPARE_PERSISTENT, &m_st[i], nullptr);
            if (rc != SQLITE_OK) {
                GoMemoryOnly("prepare its statements", rc);
                return;
            }
        }
    }

    // Memory only from the start; `seed` holds whatever could be read from the file.
    SqliteStore(fs::path file, std::unique_ptr<Store> seed) : m_file(std::move(file)), m_memory(std::move(seed)) {}

    ~SqliteStore() override { Close(); }

    // Reads come from the mirror: it holds exactly what the file holds (every write goes to both),
    // costs no I/O on the frame path, and cannot fail.
    int GetInt(const std::string& key, int def) override {
        std::lock_guard lock(m_mutex);
        return m_memory->GetInt(key, def);
    }

    float GetFloat(const std::string& key, float def) override {
        std::lock_guard lock(m_mutex);
        return m_memory->GetFloat(key, def);
    }

    std::string GetString(const std::string& key, const std::string& def) override {
        std::lock_guard lock(m_mutex);
        return m_memory->GetString(key, def);
    }

    bool HasKey(const std::string& key) override {
        std::lock_guard lock(m_mutex);
        return m_memory->HasKey(key);
    }

    void SetInt(const std::string& key, int value) override {
        std::lock_guard lock(m_mutex);
        Write(kSet, "save", &key, [&](sqlite3_stmt* st) { return sqlite3_bind_int64(st, 2, value); });
        m_memory->SetInt(key, value);
    }

    void SetFloat(const std::string& key, float value) override {
        std::lock_guard lock(m_mutex);
        Write(kSet, "save", &key, [&](sqlite3_stmt* st) { return sqlite3_bind_double(st, 2, value); });
        m_memory->SetFloat(key, value);
    }

    void SetString(const std::string& key, const std::string& value) override {
        std::lock_guard lock(m_mutex);
        Write(kSet, "save", &key, [&](sqlite3_stmt* st) {
            return sqlite3_bind_text64(st, 2, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
        });
        m_memory->SetString(key, value);
    }

    void DeleteKey(const std::string& key) override {
        std::lock_guard lock(m_mutex);
        Write(kDelete, "delete", &key, [](sqlite3_stmt*) { return SQLITE_OK; });
        m_memory->DeleteKey(key);
    }

    void DeleteAll() override {
        std::lock_guard lock(m_mutex);
        Write(kDeleteAll, "clear", nullptr, [](sqlite3_stmt*) { return SQLITE_OK; });
        m_memory->DeleteAll();
    }

    void Checkpoint() override {
        std::lock_guard lock(m_mutex);
        if (!m_db) return;
        // Committed values are already safe in the journal; a failed fold only costs a longer one.
        const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc != SQLITE_OK)
            Log::Warning("progress store {}: checkpoint failed: {}", m_file.string(), sqlite3_errmsg(m_db));
    }

    bool Persistent() const override {
        std::lock_guard lock(m_mutex);
        return m_db != nullptr;
    }

private:
    enum { kSet, kDelete, kDeleteAll, kCount };
    static constexpr int kWritesPerCheckpoint = 500;

    int BindKey(sqlite3_stmt* st, const std::string& key) {
        // Static binding: the caller's string outlives the step, so nothing is copied.
        return sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

    template <class Bind>
    bool Write(int which, const char* what, const std::string* key, Bind&& bindValue) {
        if (!m_db) return false;
        int rc = SQLITE_OK;
        {
            sqlite3_stmt* st = m_st[which];
            Using use{st};
            if (key) rc = BindKey(st, *key);
            if (rc == SQLITE_OK) rc = bindValue(st);
            if (rc == SQLITE_OK) rc = sqlite3_step(st);
            if (rc == SQLITE_DONE) {
                if (++m_writesSinceCheckpoint >= kWritesPerCheckpoint && m_checkpointer) {
                    m_writesSinceCheckpoint = 0;
                    m_checkpointer->Request();
                }
                return true;
            }
        }
        GoMemoryOnly(what, rc);
        return false;
    }

    // The one error of a session that cannot save: keep what the file holds, then stop using it.
    void GoMemoryOnly(const char* what, int rc) {
        Log::Error("progress store {}: cannot {} ({}); progress is kept in memory and will not be saved this session",
                   m_file.string(), what, store_detail::Describe(m_db, rc));
        // The mirror already holds every value the session has; nothing needs reading back.
        for (auto& st : m_st) sqlite3_reset(st);
        Close();
    }

    void Close() {
        m_checkpointer.reset();
        for (auto& st : m_st) {
            sqlite3_finalize(st);
            st = nullptr;
        }
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }

    fs::path m_file;
    mutable std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st[kCount] = {};
    std::unique_ptr<Store> m_memory = MakeMemoryStore();
    std::unique_ptr<BackgroundCheckpointer> m_checkpointer;
    int m_writesSinceCheckpoint = 0;
};

}  // namespace

std::unique_ptr<Store> OpenStore(const fs::path& dataDir) {
    const fs::path file = dataDir / "progress.db";
    store_detail::OpenedDb opened = store_detail::OpenForWriting(file);
    if (opened.db) return std::make_unique<SqliteStore>(file, opened.db);

    auto seed = MakeMemoryStore();
    if (sqlite3* ro = store_detail::OpenForReading(file)) {
        store_detail::ReadAllRows(ro, *seed);
        sqlite3_close_v2(ro);
    }
    Log::Error("progress store {}: {}; progress is kept in memory and will not be saved this session", file.string(),
               opened.error);
    return std::make_unique<SqliteStore>(file, std::move(seed));
}

}  // namespace engine
