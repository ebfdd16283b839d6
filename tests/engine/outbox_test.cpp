// The outbox in the store's file: order, removal, sequence numbers that are never reused, entries
// that survive a kill and a restart beside the store's own values, and the fall-back to memory.
#include "store_fixture.h"

#include "engine/store/outbox.h"
#include "support/engine_fixture.h"
#include "support/sqlite_fault_vfs.h"

#include <csignal>

namespace {
using store_test::StoreDirTest;

std::vector<std::string> Bodies(const std::vector<engine::OutboxEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.body);
    return out;
}

std::vector<std::int64_t> Seqs(const std::vector<engine::OutboxEntry>& entries) {
    std::vector<std::int64_t> out;
    for (const auto& e : entries) out.push_back(e.seq);
    return out;
}

// The same behaviour from both kinds: in the file and in memory.
class OutboxKinds : public StoreDirTest, public ::testing::WithParamInterface<bool> {
protected:
    std::unique_ptr<engine::Outbox> Make() {
        if (!GetParam()) return engine::MakeMemoryOutbox();
        m_store = Open();  // as the game does: the store first
        return engine::OpenOutbox(m_dir, "events");
    }
    std::unique_ptr<engine::Store> m_store;
};

TEST_P(OutboxKinds, KeepsOrderRemovesBySeqAndNeverReusesOne) {
    auto box = Make();
    EXPECT_EQ(box->Persistent(), GetParam());
    const std::int64_t a = box->Append("a"), b = box->Append("b"), c = box->Append("{\"x\":\"é\"}");
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_EQ(Bodies(box->Oldest(10)), (std::vector<std::string>{"a", "b", "{\"x\":\"é\"}"}));
    EXPECT_EQ(Bodies(box->Oldest(2)), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Bodies(box->Oldest(10, a)), (std::vector<std::string>{"b", "{\"x\":\"é\"}"}));

    box->Remove({a, c});
    EXPECT_EQ(Seqs(box->Oldest(10)), (std::vector<std::int64_t>{b}));
    box->Remove({b});
    EXPECT_EQ(box->Size(), 0u);
    // Removing the newest must not give its number to the next entry: a collector that saw c
    // would take a new entry for a resend.
    EXPECT_GT(box->Append("d"), c);
    box->Remove({});  // nothing to do
    EXPECT_EQ(box->Size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(InFileAndInMemory, OutboxKinds, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "InFile" : "InMemory"; });

TEST_F(StoreDirTest, OutboxEntriesSurviveAKillAndLiveBesideTheStoresValues) {
    const auto child = store_test::RunInChild([this]() -> std::string {
        auto store = Open();
        store->SetInt("Coins", 700);
        auto box = engine::OpenOutbox(m_dir, "events");
        for (int i = 0; i < 20; ++i) box->Append("event " + std::to_string(i));
        box->Remove({box->Oldest(1).front().seq});
        store->SetInt("Coins", 750);
        box->Append("written just before the kill");
        raise(SIGKILL);
        return "not killed";
    });
    ASSERT_EQ(child.signal, SIGKILL) << child.report;

    auto store = Open();
    EXPECT_EQ(store->GetInt("Coins"), 750);
    EXPECT_FALSE(store->HasKey("seq"));  // the outbox's rows are not store values
    auto box = engine::OpenOutbox(m_dir, "events");
    EXPECT_TRUE(box->Persistent());
    const auto all = box->Oldest(100);
    ASSERT_EQ(all.size(), 20u);
    EXPECT_EQ(all.front().body, "event 1");
    EXPECT_EQ(all.back().body, "written just before the kill");
    // Two outboxes in one file keep apart.
    auto other = engine::OpenOutbox(m_dir, "other");
    EXPECT_EQ(other->Size(), 0u);
    EXPECT_EQ(Errors(), 0);
}

// Opens the store and the outbox on `dir` and appends the first entry.
std::unique_ptr<engine::Outbox> FirstEntry(const std::filesystem::path& dir, std::unique_ptr<engine::Store>& store) {
    store = engine::OpenStore(dir);
    auto box = engine::OpenOutbox(dir, "events");
    box->Append("kept from before");
    return box;
}

TEST_F(StoreDirTest, AnOutboxWhoseFileFailsGoesOnInMemoryWithWhatItHadAfterOneError) {
    // How many writes the file takes up to the first entry, so the fault lands on the next one.
    long long before = 0;
    {
        const auto scratch = testing_support::MakeTempDir("crashfire-outbox-count");
        {
            testing_support::SqliteFaultVfs count(testing_support::FaultKind::Write, 0);
            std::unique_ptr<engine::Store> store;
            FirstEntry(scratch, store);
            before = count.Count(testing_support::FaultKind::Write);
        }
        std::filesystem::remove_all(scratch);
    }
    // A disk that stays full from then on.
    testing_support::SqliteFaultVfs full(testing_support::FaultKind::Write, before + 1);
    std::unique_ptr<engine::Store> store;
    auto box = FirstEntry(m_dir, store);
    EXPECT_TRUE(box->Persistent());
    box->Append("new");
    box->Append("newer");
    EXPECT_TRUE(full.Fired());
    EXPECT_FALSE(box->Persistent());
    EXPECT_EQ(m_log.Count("outbox outbox_events", engine::LogLevel::Error), 1);
    EXPECT_EQ(Bodies(box->Oldest(10)), (std::vector<std::string>{"kept from before", "new", "newer"}));
    box->Remove({box->Oldest(1).front().seq});
    EXPECT_EQ(box->Size(), 2u);
}

TEST(OutboxName, OnlyLettersDigitsAndUnderscore) {
    for (const char* bad : {"", "a b", "x;DROP TABLE prefs", "ü"})
        EXPECT_THROW(engine::OpenOutbox("/nonexistent", bad), std::invalid_argument) << bad;
}

}  // namespace
