#pragma once
// Private to src/engine/store: folds the WAL journal into progress.db on a connection and thread
// of its own, for the store and the outboxes that share the file.
#include <sqlite3.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine::store_detail {

// Folds the journal into the file on its own connection and thread, so the fsync that a checkpoint
// costs (~10 ms) never lands on a frame. Writers go on while it runs (WAL).
class BackgroundCheckpointer {
public:
    explicit BackgroundCheckpointer(const std::filesystem::path& file) : m_file(file) {
        m_thread = std::thread([this] { Run(); });
    }
    ~BackgroundCheckpointer() {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_cv.notify_one();
        m_thread.join();
    }
    void Request() {
        {
            std::lock_guard lock(m_mutex);
            m_requested = true;
        }
        m_cv.notify_one();
    }

private:
    void Run() {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(m_file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            db = nullptr;
        } else {
            sqlite3_busy_timeout(db, 50);
        }
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_cv.wait(lock, [this] { return m_quit || m_requested; });
            if (m_quit) break;
            m_requested = false;
            lock.unlock();
            // Passive: takes what it can without waiting on the game's writes.
            if (db) sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
        sqlite3_close_v2(db);
    }

    std::filesystem::path m_file;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_requested = false;
    bool m_quit = false;
};

}  // namespace engine::store_detail
