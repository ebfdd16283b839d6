// The analytics SDK: events written to the outbox and mirrored in order, the checks on names, the
// mirror catching up after a kill, and the upload: every event reaches the collector once, also
// when its first tries fail and when the game goes mid-upload and starts again from the outbox.
#include "support/engine_fixture.h"
#include "support/loopback_collector.h"

#include "packages/analytics/analytics.h"
#include "packages/analytics/event_log.h"

#include "engine/app/app_services.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

namespace {

using pkg::analytics::Analytics;
using pkg::analytics::AnalyticsSettings;
using pkg::analytics::EventError;
using pkg::analytics::ProgressionStatus;
using testing_support::CollectorFailure;
using testing_support::LoopbackCollector;
using nlohmann::json;

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<json> Mirror(const std::filesystem::path& file) {
    std::vector<json> out;
    for (const std::string& line : Lines(file)) out.push_back(json::parse(line));
    return out;
}

std::vector<std::string> IdsOf(const std::vector<json>& events) {
    std::vector<std::string> out;
    for (const json& e : events) out.push_back(e.at("id").get<std::string>());
    return out;
}

class AnalyticsTest : public testing_support::EngineTest {
protected:
    Analytics& Sdk() { return *Analytics::Current(); }
    std::filesystem::path MirrorFile() const { return DataDir() / "analytics.jsonl"; }

    void Upload(const std::string& url) {
        E().App().SetOffline(false);
        AnalyticsSettings s;
        s.uploadUrl = url;
        s.firstRetrySeconds = 0.1f;  // engine seconds: real time moves by the frame delta here
        s.requestTimeoutSeconds = 5.f;
        Sdk().Configure(s);
        Sdk().Start();
    }

    // Frames, with a little real time between them for the loopback exchange, until `done`.
    template <class Pred>
    bool FramesUntil(Pred done, double wallSeconds = 20) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    void WriteSome(int n) {
        for (int i = 0; i < n; ++i) Sdk().NewProgressionEvent(ProgressionStatus::Start, "ModeNo0", "EnvironmentNo0", "LevelNo" + std::to_string(i));
    }
};

TEST_F(AnalyticsTest, EventsAreKeptInTheOutboxAndMirroredInOrderWithTheirFields) {
    Sdk().NewProgressionEvent(ProgressionStatus::Start, "ModeNo0", "EnvironmentNo0", "LevelNo3");
    Sdk().NewProgressionEvent(ProgressionStatus::Complete, "ModeNo0", "EnvironmentNo0", "LevelNo3");
    Sdk().NewProgressionEvent(ProgressionStatus::Fail, "ModeNo2", "EnvironmentNo0", "LevelNo-1");
    Sdk().NewDesignEvent("playerpurchaselevel:12:coins:350", 4.f);

    EXPECT_EQ(Sdk().Waiting(), 4u);  // no upload address: all still on the device
    const std::vector<json> lines = Mirror(MirrorFile());
    ASSERT_EQ(lines.size(), 4u);
    const std::vector<std::pair<std::string, json>> expected = {
        {"start", json::array({"ModeNo0", "EnvironmentNo0", "LevelNo3"})},
        {"complete", json::array({"ModeNo0", "EnvironmentNo0", "LevelNo3"})},
        {"fail", json::array({"ModeNo2", "EnvironmentNo0", "LevelNo-1"})},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i]["category"], "progression") << i;
        EXPECT_EQ(lines[i]["status"], expected[i].first) << i;
        EXPECT_EQ(lines[i]["progression"], expected[i].second) << i;
    }
    EXPECT_EQ(lines[3]["category"], "design");
    EXPECT_EQ(lines[3]["name"], "playerpurchaselevel:12:coins:350");
    EXPECT_EQ(lines[3]["value"], 4.0);
    std::set<std::string> ids;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["game"], "com.crashfire.game");
        EXPECT_EQ(lines[i]["time"], E().App().WallClockSeconds()) << "the device's clock, to the second";
        if (i > 0) {
            EXPECT_GT(lines[i]["seq"].get<int64_t>(), lines[i - 1]["seq"].get<int64_t>());
        }
        ids.insert(lines[i]["id"].get<std::string>());
        EXPECT_EQ(lines[i]["id"].get<std::string>().size(), 36u);
    }
    EXPECT_EQ(ids.size(), 4u);
}

TEST_F(AnalyticsTest, NamesTheServiceWouldRefuseAreNotWritten) {
    const std::vector<std::string> badDesign = {
        "", "a::b", "one:two:three:four:five:six", std::string(65, 'x'), "coins:é", "line\nbreak", "ends:",
    };
    for (const std::string& name : badDesign) EXPECT_THROW(Sdk().NewDesignEvent(name, 1.f), EventError) << name;
    EXPECT_THROW(Sdk().NewDesignEvent("fine:name", std::numeric_limits<float>::quiet_NaN()), EventError);
    Sdk().NewProgressionEvent(ProgressionStatus::Start, "ModeNo0", "", "LevelNo1");
    Sdk().NewProgressionEvent(ProgressionStatus::Start, "Mode\"No0", "EnvironmentNo0", "LevelNo1");
    EXPECT_EQ(m_log.Count("not sent", engine::LogLevel::Error), 2);
    EXPECT_EQ(Sdk().Waiting(), 0u);
    // The longest that passes: five parts of 64, and the sample event.
    const std::string part(64, 'a');
    Sdk().NewDesignEvent(part + ":" + part + ":" + part + ":" + part + ":" + part, -1.5f);
    Sdk().NewDesignEvent("world1:kill:robot:laser", 0.f);
    EXPECT_EQ(Sdk().Waiting(), 2u);
}

TEST_F(AnalyticsTest, AKillBetweenTheOutboxAndTheMirrorLosesNoLineAtTheNextStart) {
    WriteSome(5);
    const std::vector<std::string> written = Lines(MirrorFile());
    ASSERT_EQ(written.size(), 5u);
    Restart();
    // As if the game died with the fourth line cut short and the fifth never written.
    {
        std::ofstream out(MirrorFile(), std::ios::trunc);
        for (int i = 0; i < 3; ++i) out << written[i] << '\n';
        out << written[3].substr(0, written[3].size() / 2);
    }
    Sdk().NewDesignEvent("after:restart", 1.f);
    const std::vector<std::string> now = Lines(MirrorFile());
    ASSERT_EQ(now.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(now[i], written[i]) << i;
    EXPECT_EQ(json::parse(now[5])["name"], "after:restart");
    EXPECT_EQ(m_log.Count("cut line", engine::LogLevel::Warning), 1);
}

TEST_F(AnalyticsTest, EveryEventReachesTheCollectorOnceInBatchesAndLeavesTheOutbox) {
    LoopbackCollector collector;
    WriteSome(7);  // before the start: kept and sent with the first batch
    Upload(collector.Url());
    WriteSome(113);
    ASSERT_TRUE(FramesUntil([&] { return Sdk().Waiting() == 0; }));
    EXPECT_EQ(collector.Ids(), IdsOf(Mirror(MirrorFile())));  // all of them, in order
    EXPECT_EQ(collector.Batches(), 3);                          // 50 + 50 + 20
    EXPECT_EQ(collector.Duplicates(), 0);
    EXPECT_EQ(Sdk().Stats().failures, 0);
}

// The first tries fail: a 500, a cut connection before the batch is read, or the batch kept and
// its answer cut (it is sent again and the collector drops the ids it has).
TEST_F(AnalyticsTest, FailedFirstTriesAreRetriedLaterAndLaterAndEachIdArrivesOnce) {
    struct Case {
        CollectorFailure how;
        const char* name;
        bool resent;
    };
    for (const Case& c : {Case{CollectorFailure::Status500, "500", false}, Case{CollectorFailure::Reset, "reset", false},
                          Case{CollectorFailure::LostAnswer, "lost answer", true}}) {
        SCOPED_TRACE(c.name);
        Restart();
        LoopbackCollector collector;
        collector.FailNext(3, c.how);
        const size_t before = Sdk().Waiting();
        WriteSome(10);
        Upload(collector.Url());
        std::vector<double> delays;
        ASSERT_TRUE(FramesUntil([&] {
            const auto& st = Sdk().Stats();
            if (delays.size() < static_cast<size_t>(st.failures)) delays.push_back(st.lastRetryDelay);
            return Sdk().Waiting() == 0;
        }));
        EXPECT_EQ(Sdk().Stats().failures, 3);
        ASSERT_EQ(delays.size(), 3u);
        // 0.1, 0.2, 0.4 s, each with up to a quarter more.
        for (size_t i = 0; i < delays.size(); ++i) {
            const double base = 0.1 * (1 << i);
            EXPECT_GE(delays[i], base - 1e-6);
            EXPECT_LE(delays[i], base * 1.25 + 1e-6);
        }
        const std::vector<std::string> ids = collector.Ids();
        EXPECT_EQ(ids.size(), before + 10);
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
        EXPECT_EQ(collector.Duplicates() > 0, c.resent);
        EXPECT_EQ(m_log.Count("next try in", engine::LogLevel::Warning) >= 3, true);
        m_log.Clear();
    }
}

// Answers that are not the collector's success: a 200 page of something else is a failed try (the
// batch stays and goes again); a refusal for good (a 4xx) drops the batch, logged, so it cannot
// hold up the events after it.
TEST_F(AnalyticsTest, OnlyTheCollectorsOwnAnswerRemovesABatchAndARefusedOneIsDropped) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        bool dropped;
    };
    for (const Case& c : {Case{"a portal's page", 200, "<html>sign in to the wifi</html>", false},
                          Case{"a 200 of other JSON", 200, "{\"ok\":true}", false},
                          Case{"refused", 400, "{\"error\":\"no\"}", true}, Case{"throttled", 429, "", false}}) {
        SCOPED_TRACE(c.name);
        Restart();
        LoopbackCollector collector;
        collector.AnswerNextWith(1, c.status, c.body);
        const size_t before = Sdk().Waiting();
        WriteSome(3);
        Upload(collector.Url());
        ASSERT_TRUE(FramesUntil([&] { return Sdk().Stats().batchesSent >= 1 && !Sdk().Stats().inFlight; }));
        WriteSome(2);
        ASSERT_TRUE(FramesUntil([&] { return Sdk().Waiting() == 0; }));
        EXPECT_EQ(collector.Ids().size(), c.dropped ? 2u : before + 5) << "the first batch " << (c.dropped ? "dropped" : "sent again");
        EXPECT_EQ(m_log.Count("refused", engine::LogLevel::Error), c.dropped ? 1 : 0);
        EXPECT_EQ(Sdk().Stats().failures, c.dropped ? 0 : 1);
        m_log.Clear();
    }
}

// The game goes while a batch is with the collector, unanswered: the events stay in the outbox and
// the next start sends them; a batch the collector kept before the game went arrives once.
TEST_F(AnalyticsTest, AnUploadAbandonedMidwayIsSentAgainFromTheOutboxAfterARestart) {
    LoopbackCollector collector;
    WriteSome(60);
    collector.FailNext(1, CollectorFailure::LostAnswer);  // the first batch is kept, its answer lost
    Upload(collector.Url());
    ASSERT_TRUE(FramesUntil([&] { return Sdk().Stats().failures == 1; }));
    collector.Hold(true);  // the second try stalls in the collector
    ASSERT_TRUE(FramesUntil([&] { return collector.Held() == 1; }));
    EXPECT_EQ(Sdk().Waiting(), 60u);

    Restart();  // the uploader is dropped with its request in the air
    collector.Hold(false);
    EXPECT_EQ(Sdk().Waiting(), 60u);
    Upload(collector.Url());
    ASSERT_TRUE(FramesUntil([&] { return Sdk().Waiting() == 0; }));
    const std::vector<std::string> ids = collector.Ids();
    EXPECT_EQ(ids, IdsOf(Mirror(MirrorFile())));
    EXPECT_EQ(collector.Duplicates(), 50);
}

TEST_F(AnalyticsTest, NothingIsSentOfflineOrWithoutAnAddressOrBeforeTheStart) {
    LoopbackCollector collector;
    WriteSome(3);
    AnalyticsSettings s;
    s.uploadUrl = collector.Url();
    Sdk().Configure(s);
    E().App().SetOffline(false);
    RunFrames(30);  // not started
    Sdk().Start();
    E().App().SetOffline(true);
    RunFrames(30);
    Sdk().Configure(AnalyticsSettings{});  // no address
    E().App().SetOffline(false);
    RunFrames(30);
    EXPECT_EQ(collector.Batches(), 0);
    EXPECT_EQ(Sdk().Waiting(), 3u);
}

}  // namespace
