#include "alloc_counter.h"

#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long long> g_allocations{0};

// CRASHFIRE_ALLOC_TRACE=1: every counted allocation's call stack is kept (in fixed storage, so the
// tracer itself allocates nothing) and the stacks are printed to stderr at exit, most frequent
// first. Resolve the addresses with addr2line -f -C -e <binary>.
constexpr int kDepth = 20;
constexpr int kSites = 2048;
struct Site {
    long long count;
    int depth;
    void* frames[kDepth];
};
Site g_sites[kSites];
int g_siteCount = 0;
bool g_tracing = false;
thread_local bool t_inTrace = false;
std::atomic_flag g_siteLock = ATOMIC_FLAG_INIT;

void Record() {
    t_inTrace = true;
    void* frames[kDepth];
    const int n = backtrace(frames, kDepth);
    while (g_siteLock.test_and_set(std::memory_order_acquire)) {
    }
    Site* s = nullptr;
    for (int i = 0; i < g_siteCount && !s; ++i)
        if (g_sites[i].depth == n && std::memcmp(g_sites[i].frames, frames, sizeof(void*) * static_cast<size_t>(n)) == 0)
            s = &g_sites[i];
    if (!s && g_siteCount < kSites) {
        s = &g_sites[g_siteCount++];
        s->depth = n;
        std::memcpy(s->frames, frames, sizeof(void*) * static_cast<size_t>(n));
    }
    if (s) ++s->count;
    g_siteLock.clear(std::memory_order_release);
    t_inTrace = false;
}

void PrintSites() {
    std::sort(g_sites, g_sites + g_siteCount, [](const Site& a, const Site& b) { return a.count > b.count; });
    for (int i = 0; i < g_siteCount; ++i) {
        std::fprintf(stderr, "== %lld allocations at:\n", g_sites[i].count);
        std::fflush(stderr);
        backtrace_symbols_fd(g_sites[i].frames, g_sites[i].depth, 2);
    }
}

struct TraceSetup {
    TraceSetup() {
        if (!std::getenv("CRASHFIRE_ALLOC_TRACE")) return;
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder now, not inside a counted allocation
        g_tracing = true;
        std::atexit(PrintSites);
    }
} g_traceSetup;
}  // namespace

namespace bench {
void StartCountingAllocations() {
    g_allocations.store(0, std::memory_order_relaxed);
    g_counting.store(true, std::memory_order_relaxed);
}
long long StopCountingAllocations() {
    g_counting.store(false, std::memory_order_relaxed);
    return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace bench

// Kept in this file alone, so no caller inlines them next to the library's own new/delete.
void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        if (g_tracing && !t_inTrace) Record();
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
