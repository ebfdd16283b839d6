#pragma once
// A SQLite VFS over the default one that fails the Nth read, write, sync or lock of any file it
// opens, as SQLite's own fault-injection tests do. While installed it is the default VFS, so the
// store under test opens through it without knowing.
#include <atomic>
#include <cstdint>

namespace testing_support {

enum class FaultKind { Read, Write, Sync, Lock };

class SqliteFaultVfs {
public:
    // Fails operation number `nth` (1-based) of `kind`, and every later one of that kind when
    // `sticky` (a disk that stays full); nth 0 injects nothing and only counts.
    SqliteFaultVfs(FaultKind kind, long long nth, bool sticky = true);
    ~SqliteFaultVfs();
    SqliteFaultVfs(const SqliteFaultVfs&) = delete;
    SqliteFaultVfs& operator=(const SqliteFaultVfs&) = delete;

    long long Count(FaultKind kind) const;
    bool Fired() const { return m_fired.load(); }

    // The installed one (null when none), for the VFS callbacks.
    static SqliteFaultVfs* Current();
    // Whether this operation fails; counts it either way.
    bool Hit(FaultKind kind);

private:
    FaultKind m_kind;
    long long m_nth;
    bool m_sticky;
    std::atomic<long long> m_counts[4] = {};
    std::atomic<bool> m_fired{false};
};

}  // namespace testing_support
