/*
 * Supports the store tests with a temporary folder per test, whole-file reads and writes, and a
 * forked child that reports back through a pipe. SetUp makes the folder that the other fixture
 * methods work on, and TearDown removes it. MovedAside scans that folder by file name, while
 * CountLevel goes through the captured log instead.
 */
#include "store_fixture.h"

#include "support/engine_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace store_test {
namespace fs = std::filesystem;

void StoreDirTest::SetUp() { m_dir = testing_support::MakeTempDir("crashfire-store"); }

void StoreDirTest::TearDown() {
    std::error_code ec;
    // Each folder gets its owner rights back before the increment descends into it, since removing
    // entries needs write permission on the folder holding them.
    for (auto it = fs::recursive_directory_iterator(m_dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_dir, ec);
}

std::vector<fs::path> StoreDirTest::MovedAside() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(m_dir, ec)) {
        const std::string name = e.path().filename().string();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("progress.db.corrupt-") && !companion) out.push_back(e.path());
    }
    return out;
}

size_t StoreDirTest::CountLevel(engine::LogLevel level) const {
    size_t n = 0;
    for (const auto& e : m_log.Entries()) n += e.level == level;
    return n;
}

ChildResult RunInChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string report = body();
        size_t off = 0;
        while (off < report.size()) {
            const ssize_t n = write(fds[1], report.data() + off, report.size() - off);
            if (n <= 0) break;
            off += static_cast<size_t>(n);
        }
        // Returning would let the child carry on as a second test runner; _exit also skips the
        // atexit handlers.
        _exit(0);
    }
    // read reports the end only once every write end is closed, the parent's copy included.
    close(fds[1]);
    ChildResult r;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) r.report.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // The pipe is drained before this wait, because a child blocked on a full pipe would never
    // exit.
    waitpid(pid, &status, 0);
    r.exited = WIFEXITED(status);
    r.exitCode = r.exited ? WEXITSTATUS(status) : -1;
    r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return r;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace store_test
