// The store under I/O faults, as SQLite tests itself: the Nth read, write, sync or lock fails
// (and every later one, as a full or failing disk does), swept over N across a scripted career's
// worth of writes with a restart in the middle. At every N the session carries on with its values,
// says so in one error line, and a later start finds every value committed before the fault.
#include "support/engine_fixture.h"
#include "support/sqlite_fault_vfs.h"

#include "engine/core/log.h"
#include "engine/store/store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

using namespace engine;
using testing_support::FaultKind;
using testing_support::SqliteFaultVfs;
namespace fs = std::filesystem;

namespace {

using Value = std::variant<int, float, std::string>;

// What a bot career writes, in the order it writes: per kill the coins, per match the level keys,
// consumables spent, a settings change now and then. Returns each write in order.
std::vector<std::pair<std::string, Value>> CareerWrites() {
    std::vector<std::pair<std::string, Value>> w;
    int coins = 0;
    for (int level = 0; level < 6; ++level) {
        w.push_back({"SelectedLevel", level});
        for (int kill = 0; kill < 4; ++kill) {
            coins += 500;
            w.push_back({"Coins", coins});
            w.push_back({"bulletCount", 100 - kill * 7});
        }
        w.push_back({"UnlockLevel", level + 2});
        w.push_back({"LevelsCompleted", level + 1});
        if (level % 2 == 0) w.push_back({"VolumeValue", 1.f - 0.1f * static_cast<float>(level)});
        w.push_back({"Vehicle" + std::to_string(level), 1});
        w.push_back({"LastTruckName", "truck-" + std::to_string(level)});
    }
    return w;
}

void Apply(Store& s, const std::string& key, const Value& v) {
    if (auto* i = std::get_if<int>(&v)) s.SetInt(key, *i);
    if (auto* f = std::get_if<float>(&v)) s.SetFloat(key, *f);
    if (auto* t = std::get_if<std::string>(&v)) s.SetString(key, *t);
}

Value Read(Store& s, const std::string& key, const Value& like) {
    if (std::holds_alternative<int>(like)) return s.GetInt(key, -999);
    if (std::holds_alternative<float>(like)) return s.GetFloat(key, -999.f);
    return s.GetString(key, "<missing>");
}

struct Outcome {
    std::map<std::string, Value> committed;  // the last value of each key that reached the file
    std::map<std::string, Value> session;    // what the session itself holds at the end
    bool fired = false;
    bool wentToMemory = false;  // some session stopped writing its file
    int errors = 0;
};

// Runs the script through the fault VFS (nth 0: no fault), restarting the store halfway.
Outcome RunCareer(const fs::path& dir, FaultKind kind, long long nth) {
    Outcome out;
    LogCapture log;
    const auto writes = CareerWrites();
    {
        SqliteFaultVfs vfs(kind, nth);
        std::unique_ptr<Store> s = OpenStore(dir);
        for (size_t i = 0; i < writes.size(); ++i) {
            if (i == writes.size() / 2) {
                s.reset();  // the player closes the game and comes back
                s = OpenStore(dir);
                // A session that could not reopen its file starts from what it could read; the test
                // follows the game and goes on with what that session holds.
                for (auto& [k, v] : out.session) Apply(*s, k, v);
            }
            const auto& [key, value] = writes[i];
            Apply(*s, key, value);
            out.session[key] = value;
            if (s->Persistent())
                out.committed[key] = value;
            else
                out.wentToMemory = true;
            EXPECT_EQ(Read(*s, key, value), value) << "the session lost its own write of " << key;
        }
        out.fired = vfs.Fired();
    }
    out.errors = log.Count("progress store", LogLevel::Error);
    return out;
}

long long CountOps(FaultKind kind) {
    const fs::path dir = testing_support::MakeTempDir("crashfire-fault-count");
    long long n = 0;
    {
        SqliteFaultVfs vfs(kind, 0);
        std::unique_ptr<Store> s = OpenStore(dir);
        for (const auto& [key, value] : CareerWrites()) Apply(*s, key, value);
        s.reset();
        s = OpenStore(dir);
        n = vfs.Count(kind);
    }
    fs::remove_all(dir);
    return n;
}

class StoreFaultSweep : public ::testing::TestWithParam<FaultKind> {};

}  // namespace

TEST_P(StoreFaultSweep, NoCommittedValueIsLostAndTheSessionSaysSoOnce) {
    const FaultKind kind = GetParam();
    const long long total = CountOps(kind);
    ASSERT_GT(total, 0);
    // Every N up to `dense`, then a spread over the rest of the run. A lock that stays refused
    // costs the store's busy wait each time, so locks get fewer points.
    const long long dense = kind == FaultKind::Lock ? 4 : 64;
    const long long spread = kind == FaultKind::Lock ? 4 : 48;
    std::vector<long long> ns;
    for (long long n = 1; n <= std::min(total, dense); ++n) ns.push_back(n);
    for (long long n = dense + 1; n <= total; n += std::max<long long>(1, (total - dense) / spread)) ns.push_back(n);
    int fired = 0, stoppedSaving = 0;
    size_t lost = 0;
    for (long long n : ns) {
        SCOPED_TRACE("fault at operation " + std::to_string(n) + " of " + std::to_string(total));
        const fs::path dir = testing_support::MakeTempDir("crashfire-fault");
        const Outcome o = RunCareer(dir, kind, n);
        fired += o.fired;
        stoppedSaving += o.wentToMemory;
        EXPECT_LE(o.errors, 2) << "one line per session that met the fault";  // two sessions in the script
        // A fault the store rode out (a failed fold of the journal) needs no word; one that made a
        // session stop saving does.
        if (o.wentToMemory) {
            EXPECT_GE(o.errors, 1) << "a session that stopped saving must say so";
        }
        // A later start, on a healthy disk.
        std::unique_ptr<Store> again = OpenStore(dir);
        for (const auto& [key, value] : o.committed) {
            EXPECT_EQ(Read(*again, key, value), value) << key << " was committed before the fault and is gone";
            lost += Read(*again, key, value) != value;
        }
        again.reset();
        fs::remove_all(dir);
        if (::testing::Test::HasFailure()) break;  // one failing N says enough
    }
    EXPECT_GT(fired, 0) << "the sweep never reached an operation of this kind";
    // The figures docs/reliability.md quotes.
    std::printf("store faults: %lld operations, %zu points swept, %d faults injected, %d stopped saving, %zu "
                "committed values lost\n",
                total, ns.size(), fired, stoppedSaving, lost);
}

namespace {
std::string KindName(const ::testing::TestParamInfo<FaultKind>& info) {
    static const char* const names[] = {"Read", "Write", "Sync", "Lock"};
    return names[static_cast<int>(info.param)];
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Kinds, StoreFaultSweep,
                         ::testing::Values(FaultKind::Read, FaultKind::Write, FaultKind::Sync, FaultKind::Lock), KindName);
