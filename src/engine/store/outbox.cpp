// The outbox on SQLite: one table `outbox_<name>` in progress.db, each append its own autocommit
// (WAL, synchronous=NORMAL: committed into the journal, no fsync on the caller's thread).
#include "engine/store/outbox.h"

#include "engine/core/log.h"
#include "engine/store/background_checkpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <mutex>
#include <stdexcept>

namespace engine {
namespace {
namespace fs = std::filesystem;

// Holds entries in a vector in ascending seq order, which Oldest relies on. Serves from the start
// when the file cannot be opened, and takes over as SqliteOutbox's fallback when the file fails
// later.
class MemoryOutbox final : public Outbox {
public:
    explicit MemoryOutbox(std::int64_t lastSeq = 0) : m_lastSeq(lastSeq) {}

    std::int64_t Append(const std::string& body) override {
        std::lock_guard lock(m_mutex);
        // Counts up before use, so a new outbox numbers its first entry 1 and afterSeq = 0 means
        // "from the beginning".
        m_entries.push_back({++m_lastSeq, body});
        return m_lastSeq;
    }
    std::vector<OutboxEntry> Oldest(std::size_t limit, std::int64_t afterSeq) override {
        std::lock_guard lock(m_mutex);
        std::vector<OutboxEntry> out;
        for (const OutboxEntry& e : m_entries) {
            // Checked before the push, so a limit of 0 gives an empty result. With entries 3, 5
            // and 8, limit 1 and afterSeq 3 give entry 5.
            if (out.size() >= limit) break;
            if (e.seq > afterSeq) out.push_back(e);
        }
        return out;
    }
    void Remove(const std::vector<std::int64_t>& seqs) override {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_entries, [&](const OutboxEntry& e) {
            return std::find(seqs.begin(), seqs.end(), e.seq) != seqs.end();
        });
    }
    std::size_t Size() override {
        std::lock_guard lock(m_mutex);
        return m_entries.size();
    }
    bool Persistent() const override { return false; }

    // Entries carried over from a file that stopped working.
    void Adopt(std::vector<OutboxEntry> entries) {
        std::lock_guard lock(m_mutex);
        // Numbering goes on above the highest adopted entry: after rows 4 and 7, the next Append
        // returns 8.
        for (OutboxEntry& e : entries) m_lastSeq = std::max(m_lastSeq, e.seq);
        // Replaces whatever was held, so this is for a new outbox, and the entries must already be
        // sorted by seq.
        m_entries = std::move(entries);
    }

private:
    std::mutex m_mutex;
    std::vector<OutboxEntry> m_entries;
    std::int64_t m_lastSeq = 0;
};

// Makes a cached statement ready for its next run when the scope ends. The statement must still
// exist then, so a guard's scope has to close before Close() finalizes it.
struct Reset {
    sqlite3_stmt* st;
    ~Reset() { sqlite3_reset(st); }
};

// Owns the connection and its prepared statements, all used under m_mutex. While m_fallback is
// null the file is in use; once Fail sets it, each public call goes to memory, because the
// statements and the connection are gone.
class SqliteOutbox final : public Outbox {
public:
    SqliteOutbox(fs::path file, std::string table, sqlite3* db) : m_file(std::move(file)), m_table(std::move(table)), m_db(db) {
        // The table name is spliced in because SQL parameters can stand for values but not for
        // identifiers; OpenOutbox has already checked the name with ValidName. The order must
        // match the enum below.
        const std::string sql[kCount] = {
            "INSERT INTO " + m_table + " (body) VALUES (?1)",
            "SELECT seq, body FROM " + m_table + " WHERE seq > ?1 ORDER BY seq LIMIT ?2",
            "DELETE FROM " + m_table + " WHERE seq = ?1",
            "SELECT count(*) FROM " + m_table,
            "BEGIN IMMEDIATE",
            "COMMIT",
        };
        for (int i = 0; i < kCount; ++i) {
            const int rc = sqlite3_prepare_v3(m_db, sql[i].c_str(), -1, SQLITE_PREPARE_PERSISTENT, &m_st[i], nullptr);
            if (rc != SQLITE_OK) {
                const std::string why = sqlite3_errmsg(m_db);
                // The destructor does not run when a constructor throws, so the connection is
                // released here. The message is copied first, since it belongs to that connection.
                Close();
                throw std::runtime_error(why);
            }
        }
    }
    ~SqliteOutbox() override { Close(); }

    std::int64_t Append(const std::string& body) override {
        std::lock_guard lock(m_mutex);
        if (m_fallback) return m_fallback->Append(body);
        int rc;
        {
            sqlite3_stmt* st = m_st[kInsert];
            Reset r{st};
            // SQLITE_STATIC makes no copy: body outlives the step, and the next Append binds its
            // own text before stepping again.
            rc = sqlite3_bind_text64(st, 1, body.data(), body.size(), SQLITE_STATIC, SQLITE_UTF8);
            if (rc == SQLITE_OK) rc = sqlite3_step(st);
            if (rc == SQLITE_DONE) {
                // The store folds the journal only after its own writes; a session that writes
                // little else must not grow it without end.
                if (++m_appendsSinceCheckpoint >= kAppendsPerCheckpoint) {
                    m_appendsSinceCheckpoint = 0;
                    m_checkpointer->Request();
                }
                // seq is an alias of the rowid, so this is the new entry's number. The value is
                // kept per connection, hence it is read while the mutex still keeps other appends
                // out.
                return sqlite3_last_insert_rowid(m_db);
            }
        }
        // After the statement is reset: Fail finalizes it.
        Fail("append", rc);
        return m_fallback->Append(body);
    }

    std::vector<OutboxEntry> Oldest(std::size_t limit, std::int64_t afterSeq) override {
        std::lock_guard lock(m_mutex);
        if (m_fallback) return m_fallback->Oldest(limit, afterSeq);
        std::vector<OutboxEntry> out;
        if (!Read(limit, afterSeq, out)) {
            Fail("read", sqlite3_errcode(m_db));
            // A partly filled out is dropped; the fallback answers afresh from the rows that Fail
            // could rescue.
            return m_fallback->Oldest(limit, afterSeq);
        }
        return out;
    }

    void Remove(const std::vector<std::int64_t>& seqs) override {
        std::lock_guard lock(m_mutex);
        if (m_fallback) return m_fallback->Remove(seqs);
        if (seqs.empty()) return;
        // BEGIN IMMEDIATE asks for the write lock up front, so a busy database shows here and not
        // halfway through the deletes.
        int rc = Step(kBegin);
        // A DELETE that matches no row also ends in SQLITE_DONE, so unknown numbers are no error.
        // The first real failure ends the loop and skips the commit.
        for (size_t i = 0; i < seqs.size() && rc == SQLITE_DONE; ++i) {
            sqlite3_stmt* st = m_st[kDelete];
            Reset r{st};
            rc = sqlite3_bind_int64(st, 1, seqs[i]);
            if (rc == SQLITE_OK) rc = sqlite3_step(st);
        }
        if (rc == SQLITE_DONE) rc = Step(kCommit);
        if (rc == SQLITE_DONE) return;
        // Must come before Fail, which reads the rows back over this connection: the half-done
        // deletes are undone, then the fallback removes the whole list.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        Fail("remove", rc);
        m_fallback->Remove(seqs);
    }

    std::size_t Size() override {
        std::lock_guard lock(m_mutex);
        if (m_fallback) return m_fallback->Size();
        sqlite3_stmt* st = m_st[kCountRows];
        Reset r{st};
        if (sqlite3_step(st) == SQLITE_ROW) return static_cast<std::size_t>(sqlite3_column_int64(st, 0));
        return 0;
    }

    bool Persistent() const override {
        std::lock_guard lock(m_mutex);
        return !m_fallback;
    }

private:
    // Indexes into m_st, in the order of the SQL texts in the constructor; kCount sizes both
    // arrays.
    enum { kInsert, kSelect, kDelete, kCountRows, kBegin, kCommit, kCount };
    static constexpr int kAppendsPerCheckpoint = 200;

    int Step(int which) {
        Reset r{m_st[which]};
        return sqlite3_step(m_st[which]);
    }

    bool Read(std::size_t limit, std::int64_t afterSeq, std::vector<OutboxEntry>& out) {
        sqlite3_stmt* st = m_st[kSelect];
        Reset r{st};
        sqlite3_bind_int64(st, 1, afterSeq);
        // Without the clamp, SIZE_MAX from Fail would turn into -1 in the cast; it becomes
        // INT64_MAX instead.
        sqlite3_bind_int64(st, 2, static_cast<sqlite3_int64>(std::min<std::size_t>(limit, INT64_MAX)));
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            // The text is copied by its byte count, so zero bytes inside survive, and before the
            // next step makes the pointer invalid.
            out.push_back({sqlite3_column_int64(st, 0), text ? std::string(text, sqlite3_column_bytes(st, 1)) : ""});
        }
        // On failure the rows read so far stay in out, which is what lets Fail rescue part of a
        // table.
        return rc == SQLITE_DONE;
    }

    // One error per session: keep what the file still gives, then go on in memory.
    void Fail(const char* what, int rc) {
        Log::Error("outbox {} in {}: cannot {} ({}); its records are kept in memory this session", m_table,
                   m_file.string(), what, sqlite3_errstr(rc));
        // Reading back needs the open connection, so it comes before Close. The caller holds
        // m_mutex and has no Reset guard left in scope.
        std::vector<OutboxEntry> rows;
        Read(SIZE_MAX, 0, rows);
        auto memory = std::make_unique<MemoryOutbox>();
        memory->Adopt(std::move(rows));
        m_fallback = std::move(memory);
        Close();
    }

    void Close() {
        // Ends the checkpoint thread first, waiting for a fold in progress. SQLite ignores null in
        // finalize and close, so a second Close, from the destructor after Fail, does nothing.
        m_checkpointer.reset();
        for (auto& st : m_st) {
            sqlite3_finalize(st);
            st = nullptr;
        }
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }

    fs::path m_file;
    std::string m_table;
    // Mutable so that the const Persistent() can lock it.
    mutable std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st[kCount] = {};
    std::unique_ptr<MemoryOutbox> m_fallback;
    // Built from m_file, so m_file must stay declared above it.
    std::unique_ptr<store_detail::BackgroundCheckpointer> m_checkpointer = std::make_unique<store_detail::BackgroundCheckpointer>(m_file);
    int m_appendsSinceCheckpoint = 0;
};

bool ValidName(const std::string& name) {
    // Accepts 1 to 64 characters: "ads_2" passes, "ads-2" does not.
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

}  // namespace

std::unique_ptr<Outbox> MakeMemoryOutbox() { return std::make_unique<MemoryOutbox>(); }

std::unique_ptr<Outbox> OpenOutbox(const fs::path& dataDir, const std::string& name) {
    if (!ValidName(name)) throw std::invalid_argument("outbox name \"" + name + "\": letters, digits and '_' only");
    const fs::path file = dataDir / "progress.db";
    const std::string table = "outbox_" + name;
    sqlite3* db = nullptr;
    // NOMUTEX turns off SQLite's own locking of the connection; SqliteOutbox::m_mutex does that
    // job, and the checkpointer has a connection of its own.
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    const std::string create = "CREATE TABLE IF NOT EXISTS " + table +
                               " (seq INTEGER PRIMARY KEY AUTOINCREMENT, body TEXT NOT NULL)";
    if (rc == SQLITE_OK) {
        // Statements wait up to two seconds for another connection's lock before they report busy.
        sqlite3_busy_timeout(db, 2000);
        // The store's own background checkpointer folds the journal; a checkpoint here would put
        // its fsync on the caller's thread.
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA wal_autocheckpoint=0"})
            if (rc == SQLITE_OK) rc = sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        try {
            return std::make_unique<SqliteOutbox>(file, table, db);
        } catch (const std::exception& e) {
            Log::Error("outbox {} in {}: {}; its records are kept in memory this session", table, file.string(), e.what());
            // When a statement failed to prepare, the constructor has already closed db, so it is
            // not closed again here.
            return MakeMemoryOutbox();
        }
    }
    Log::Error("outbox {} in {}: cannot open ({}); its records are kept in memory this session", table, file.string(),
               db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // A failed open can still leave a handle to release, but only after the log line above has
    // used its message.
    sqlite3_close_v2(db);
    return MakeMemoryOutbox();
}

}  // namespace engine
