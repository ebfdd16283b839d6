#pragma once
// A store in its own temporary folder, with the log captured, and a way to run code in a child
// process (for kills and resource limits that must not touch the test runner).
#include "engine/core/log.h"
#include "engine/store/store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace store_test {

class StoreDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;  // gives back write permission, then removes the folder

    std::unique_ptr<engine::Store> Open() { return engine::OpenStore(m_dir); }
    std::filesystem::path Db() const { return m_dir / "progress.db"; }
    // Main files moved aside as damaged (their -wal/-shm companions not listed).
    std::vector<std::filesystem::path> MovedAside() const;
    int Errors() const { return static_cast<int>(CountLevel(engine::LogLevel::Error)); }
    size_t CountLevel(engine::LogLevel level) const;

    std::filesystem::path m_dir;
    engine::LogCapture m_log;
};

struct ChildResult {
    bool exited = false;     // ended through _exit
    int exitCode = -1;
    int signal = 0;          // when killed
    std::string report;      // what the body returned (empty when it never returned)
};

// Forks; the child runs `body` and sends back its returned text. The body may also end the
// child itself (raise(SIGKILL)).
ChildResult RunInChild(const std::function<std::string()>& body);

std::string ReadFile(const std::filesystem::path& p);
void WriteFile(const std::filesystem::path& p, const std::string& bytes);

}  // namespace store_test
