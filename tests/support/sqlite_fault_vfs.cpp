/*
 * Puts a thin layer between SQLite and its default VFS that counts file operations and makes
 * chosen ones fail. SQLite calls the functions in kMethods; those for reads, writes, syncs and
 * lock requests ask the installed SqliteFaultVfs through Fail, then either return an error or
 * forward to the real file. The rest forward directly. The constructor makes the layer the default
 * and the destructor restores the base, so the object must exist before the database under test is
 * opened.
 */
#include "support/sqlite_fault_vfs.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace testing_support {
namespace {

SqliteFaultVfs* g_current = nullptr;
// Looked up once, before the layer is first registered, so it can't find itself, and kept for
// later instances.
sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_vfs;

// Each open file: our io methods first, the base VFS's file right behind.
struct FaultFile {
    sqlite3_file base;  // must come first: SQLite hands us back this pointer
    // Owned by this file: a separate block that Open allocates at the base VFS's own size and
    // Close frees.
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f)->real; }

// With no instance installed nothing fails, so a file still open then simply forwards.
bool Fail(FaultKind kind) {
    SqliteFaultVfs* v = SqliteFaultVfs::Current();
    return v && v->Hit(kind);
}

int Close(sqlite3_file* f) {
    sqlite3_file* r = Real(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    // Freed even when xClose reports an error, because SQLite does not use the file again after
    // closing it.
    sqlite3_free(r);
    return rc;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    // Decided before the base is called, so a failed read leaves the buffer untouched.
    if (Fail(FaultKind::Read)) return SQLITE_IOERR_READ;
    return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    // Reports a full disk, and none of the data reaches the real file.
    if (Fail(FaultKind::Write)) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
    if (Fail(FaultKind::Sync)) return SQLITE_IOERR_FSYNC;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) {
    // SQLITE_BUSY looks like another connection holding the lock. SQLite raises locks level by
    // level, so one transaction can count several times.
    if (Fail(FaultKind::Lock)) return SQLITE_BUSY;
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    // This one call both takes and releases shared-memory locks. Only taking counts, and it shares
    // the Lock counter with the file locks; releases go straight through.
    if ((flags & SQLITE_SHM_LOCK) && Fail(FaultKind::Lock)) return SQLITE_BUSY;
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }

// Version 2 covers the shared-memory methods that WAL needs but not memory-mapped fetches, hence
// the two nulls at the end. Database pages are therefore read through Read, where they are
// counted.
const sqlite3_io_methods kMethods = {
    2,        Close,  Read,        Write,          Truncate,          Sync,
    FileSize, Lock,   Unlock,      CheckReservedLock, FileControl,    SectorSize,
    DeviceCharacteristics, ShmMap, ShmLock,  ShmBarrier,     ShmUnmap,  nullptr, nullptr,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* ff = reinterpret_cast<FaultFile*>(f);
    // SQLite calls xClose only if pMethods is set, so it stays null until the real file has
    // opened.
    ff->base.pMethods = nullptr;
    ff->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_base->szOsFile));
    if (!ff->real) return SQLITE_NOMEM;
    std::memset(ff->real, 0, static_cast<size_t>(g_base->szOsFile));
    const int rc = g_base->xOpen(g_base, name, ff->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        sqlite3_free(ff->real);
        ff->real = nullptr;
        return rc;
    }
    ff->base.pMethods = &kMethods;
    return SQLITE_OK;
}

// These forwards pass g_base instead of the VFS they were called with, because the base may depend
// on its own struct's fields.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return g_base->xDelete(g_base, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_base->xAccess(g_base, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return g_base->xFullPathname(g_base, name, n, out); }
void* DlOpen(sqlite3_vfs*, const char* name) { return g_base->xDlOpen(g_base, name); }
void DlError(sqlite3_vfs*, int n, char* msg) { g_base->xDlError(g_base, n, msg); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_base->xDlSym(g_base, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { g_base->xDlClose(g_base, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); }
int Sleep(sqlite3_vfs*, int us) { return g_base->xSleep(g_base, us); }
int CurrentTime(sqlite3_vfs*, double* t) { return g_base->xCurrentTime(g_base, t); }
int GetLastError(sqlite3_vfs*, int n, char* msg) { return g_base->xGetLastError ? g_base->xGetLastError(g_base, n, msg) : 0; }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return g_base->xCurrentTimeInt64(g_base, t); }

}  // namespace

SqliteFaultVfs::SqliteFaultVfs(FaultKind kind, long long nth, bool sticky) : m_kind(kind), m_nth(nth), m_sticky(sticky) {
    // Throws before anything is changed; the destructor of a half-built object does not run, so
    // the first instance stays installed.
    if (g_current) throw std::logic_error("one fault VFS at a time");
    sqlite3_initialize();
    if (!g_base) {
        g_base = sqlite3_vfs_find(nullptr);
        g_vfs = sqlite3_vfs{};
        g_vfs.iVersion = 2;
        // SQLite allocates this many bytes for each file it hands to Open, so it must cover the
        // whole FaultFile.
        g_vfs.szOsFile = static_cast<int>(sizeof(FaultFile));
        g_vfs.mxPathname = g_base->mxPathname;
        g_vfs.zName = "crashfire-faults";
        g_vfs.xOpen = Open;
        g_vfs.xDelete = Delete;
        g_vfs.xAccess = Access;
        g_vfs.xFullPathname = FullPathname;
        g_vfs.xDlOpen = DlOpen;
        g_vfs.xDlError = DlError;
        g_vfs.xDlSym = DlSym;
        g_vfs.xDlClose = DlClose;
        g_vfs.xRandomness = Randomness;
        g_vfs.xSleep = Sleep;
        g_vfs.xCurrentTime = CurrentTime;
        g_vfs.xGetLastError = GetLastError;
        g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    }
    // Set before registering, so the callbacks can find the counters from the first file opened.
    g_current = this;
    sqlite3_vfs_register(&g_vfs, 1);
}

SqliteFaultVfs::~SqliteFaultVfs() {
    // The base becomes the default again first; unregistering the current default would leave
    // SQLite to choose a replacement itself.
    sqlite3_vfs_register(g_base, 1);
    sqlite3_vfs_unregister(&g_vfs);
    g_current = nullptr;
}

SqliteFaultVfs* SqliteFaultVfs::Current() { return g_current; }

long long SqliteFaultVfs::Count(FaultKind kind) const { return m_counts[static_cast<int>(kind)].load(); }

bool SqliteFaultVfs::Hit(FaultKind kind) {
    // Counted before the filter, so Count also works for kinds that are not being failed. The
    // atomic increment gives each thread its own number.
    const long long n = ++m_counts[static_cast<int>(kind)];
    if (m_nth <= 0 || kind != m_kind) return false;
    // With nth 3, operations 1 and 2 pass; sticky then fails 3, 4 and onwards, otherwise only 3
    // fails.
    const bool fail = m_sticky ? n >= m_nth : n == m_nth;
    if (fail) m_fired = true;
    return fail;
}

}  // namespace testing_support
