#pragma once
// Opening the store's SQLite file: folder, integrity check, moving a damaged file aside, journal
// settings. Private to src/engine/store.
#include <filesystem>
#include <string>

struct sqlite3;

namespace engine {
class Store;

namespace store_detail {

struct OpenedDb {
    sqlite3* db = nullptr;  // null: the file cannot be used for writing
    std::string error;      // why not, when db is null
};

// Opens (creating when missing) `file` in WAL mode with the prefs table. A file that is not a
// database or fails its quick check is moved aside, logged, and replaced by a fresh one.
OpenedDb OpenForWriting(const std::filesystem::path& file);

// Read-only look at `file` when it cannot be opened for writing, so a session on a read-only
// folder still starts from the saved values. Null when nothing can be read.
sqlite3* OpenForReading(const std::filesystem::path& file);

// SQLite's name for `rc`, with the connection's message when it adds something.
std::string Describe(sqlite3* db, int rc);

// Copies every int, float and string row into `into`. False when the read failed part way.
bool ReadAllRows(sqlite3* db, Store& into);

// Renames `file` (and its -wal, -shm or -journal) to `file.corrupt-<local time>`; returns the new path,
// or an empty path with `ec` set.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& ec);

}  // namespace store_detail
}  // namespace engine
