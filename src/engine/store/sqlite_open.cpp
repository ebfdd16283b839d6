/*
 * Brings the progress database into a usable state or reports why that failed. OpenForWriting
 * probes the file with TryOpen and acts on the verdict: a damaged file is renamed with its
 * journals by MoveAside and a fresh one is tried once, while an unusable one stays where it is.
 * OpenStore then turns to OpenForReading and copies what it can with ReadAllRows. A connection
 * handed out belongs to the caller; those that fail a check are closed here.
 */
#include "engine/store/sqlite_open.h"

#include "engine/core/log.h"
#include "engine/store/store.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <utility>
#include <vector>

namespace engine::store_detail {
namespace fs = std::filesystem;
namespace {

// Only Damaged permits moving the file; Unusable covers trouble that says nothing about its
// contents.
enum class Verdict { Ok, Damaged, Unusable };

// db is set only with Verdict::Ok; otherwise reason says what went wrong.
struct Attempt {
    Verdict verdict = Verdict::Unusable;
    sqlite3* db = nullptr;
    std::string reason;
};

// Only these say the bytes are bad; anything else (locks, permissions, I/O) leaves the file alone.
bool IsDamage(int rc) {
    // Extended codes keep the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779
    // & 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

std::string Describe(sqlite3* db, int rc) {
    std::string s = sqlite3_errstr(rc);
    // The connection's message is added only if it reports an error and differs from the generic
    // text, so nothing is said twice.
    if (db && sqlite3_errcode(db) != SQLITE_OK && s != sqlite3_errmsg(db)) s += std::string(": ") + sqlite3_errmsg(db);
    return s;
}

namespace {

// Runs a statement to completion, keeping the first column of the first row.
int RunFirst(sqlite3* db, const char* sql, std::string* firstRow = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    bool first = true;
    // A successful prepare leaves SQLITE_OK, which enters the loop; a failed one skips it and its
    // code is returned.
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW && first && firstRow) {
            const auto* t = sqlite3_column_text(st, 0);
            *firstRow = t ? reinterpret_cast<const char*>(t) : "";
        }
        if (rc == SQLITE_ROW) first = false;
    }
    sqlite3_finalize(st);
    // SQLITE_DONE becomes SQLITE_OK, so callers test for one success value. Without any row,
    // firstRow stays as it was.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Attempt Fail(sqlite3* db, int rc, std::string what) {
    Attempt a;
    a.verdict = IsDamage(rc) ? Verdict::Damaged : Verdict::Unusable;
    // Built before the close, because the message lives in the connection. Fail takes db over, so
    // callers must not touch it afterwards.
    a.reason = what + ": " + Describe(db, rc);
    sqlite3_close_v2(db);
    return a;
}

Attempt TryOpen(const fs::path& file) {
    std::error_code ec;
    // A missing file passes, since the open below creates it; a folder of that name is refused and
    // left in place.
    if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) return {Verdict::Unusable, nullptr, "it is not a regular file"};

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(db, rc, "open failed");
    // Closing a damaged file must not fold or delete its journal before it is moved aside.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // SQLite may open a write-protected file read-only and still return SQLITE_OK, so the mode has
    // to be asked for.
    if (sqlite3_db_readonly(db, "main") == 1) return Fail(db, SQLITE_READONLY, "opened read-only");

    std::string check;
    rc = RunFirst(db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return Fail(db, rc, "reading it failed");
    // quick_check reports damage as result rows, so the statement can succeed on a bad file; a
    // sound one gives the single row "ok".
    if (check != "ok") {
        sqlite3_close_v2(db);
        return {Verdict::Damaged, nullptr, "integrity check: " + check};
    }

    std::string mode;
    rc = RunFirst(db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot switch to the write-ahead journal");
    if (mode != "wal") {
        sqlite3_close_v2(db);
        return {Verdict::Unusable, nullptr, "journal mode stayed '" + mode + "'"};
    }
    // In WAL, NORMAL keeps every commit across a process kill and never corrupts on power loss;
    // only the last commits before a power cut may be lost.
    rc = RunFirst(db, "PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK)
        // No declared type on `value`: no affinity, so each value keeps the type it was written as.
        rc = RunFirst(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
    if (rc != SQLITE_OK) return Fail(db, rc, "cannot prepare the prefs table");
    // The file has passed its checks, so closing may fold the journal again.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {Verdict::Ok, db, {}};
}

// Escapes the characters that have a meaning in a URI, so a '?' in a folder name does not start
// the query part. '#' is 0x23, so "/a#b.db" becomes "file:/a%23b.db".
std::string UriPath(const fs::path& file) {
    std::string out = "file:";
    for (char c : fs::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            out += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

fs::path MoveAside(const fs::path& file, std::error_code& ec) {
    const std::string base = file.string() + ".corrupt-" + LocalStamp();
    fs::path target = base;
    // Two moves within one second share a stamp, so the later gets "-2", then "-3". A leftover
    // -wal also rules a name out, or the moved file would be paired with a foreign journal.
    for (int n = 2; fs::exists(target, ec) || fs::exists(target.string() + "-wal", ec); ++n)
        target = base + "-" + std::to_string(n);
    // The journal belongs to the damaged file: it must never be replayed into the fresh one, so
    // the files move together or not at all.
    std::vector<std::pair<fs::path, fs::path>> moved;
    for (const char* side : {"", "-wal", "-shm", "-journal"}) {
        const fs::path from = file.string() + side, to = target.string() + side;
        // Side files may be absent. The main file, with the empty suffix, is not skipped: if it is
        // missing, the rename fails and ec tells the caller.
        if (*side && !fs::exists(from, ec)) continue;
        fs::rename(from, to, ec);
        if (ec) {
            std::error_code undo;
            // Puts the files back in reverse order, with a separate error code so that ec keeps
            // the reason for the failed rename.
            for (auto it = moved.rbegin(); it != moved.rend(); ++it) fs::rename(it->second, it->first, undo);
            return {};
        }
        moved.emplace_back(from, to);
    }
    ec.clear();
    return target;
}

OpenedDb OpenForWriting(const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return {nullptr, "cannot create its folder: " + ec.message()};

    Attempt a = TryOpen(file);
    if (a.verdict == Verdict::Damaged) {
        const fs::path moved = MoveAside(file, ec);
        if (ec) return {nullptr, "damaged (" + a.reason + ") and cannot be moved aside: " + ec.message()};
        Log::Error("progress store {} is damaged ({}); moved it to {} and started a fresh store", file.string(),
                   a.reason, moved.string());
        // Tried once more only: a second Damaged verdict becomes the error below instead of
        // another move.
        a = TryOpen(file);
    }
    if (a.verdict != Verdict::Ok) return {nullptr, "cannot open for writing: " + a.reason};
    return {a.db, {}};
}

sqlite3* OpenForReading(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return nullptr;
    // mode=ro still needs the -shm of a WAL file; immutable reads the main file alone.
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        sqlite3* db = nullptr;
        const std::string uri = UriPath(file) + query;
        if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            std::string check;
            // The caller must close the returned connection. A failed check falls through to the
            // close and the next way of opening.
            if (RunFirst(db, "PRAGMA quick_check", &check) == SQLITE_OK && check == "ok") return db;
        }
        sqlite3_close_v2(db);
    }
    return nullptr;
}

bool ReadAllRows(sqlite3* db, Store& into) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Read by length, so zero bytes inside a key survive. SQLite gives a null pointer for an
        // empty value, hence the "" with length 0.
        const auto* k = static_cast<const char*>(sqlite3_column_blob(st, 0));
        const std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        // The type is looked up for each row and picks the matching setter, because the memory
        // store's getters return a value only under the type it was set with.
        switch (sqlite3_column_type(st, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(st, 1);
                // A number outside int is left out, as the cast would change it: 2147483648 is
                // skipped, 2147483647 is kept.
                if (v >= INT_MIN && v <= INT_MAX) into.SetInt(key, static_cast<int>(v));
                break;
            }
            case SQLITE_FLOAT: into.SetFloat(key, static_cast<float>(sqlite3_column_double(st, 1))); break;
            case SQLITE_TEXT: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                into.SetString(key, std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, 1))));
                break;
            }
            default: break;  // nothing this store writes; no getter could read it
        }
    }
    sqlite3_finalize(st);
    // Rows copied before a failure stay in the target store, so false means incomplete, not empty.
    return rc == SQLITE_DONE;
}

}  // namespace engine::store_detail
