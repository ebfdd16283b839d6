// The engine's POST on the GET's workers, against the services server's collector in-process: the
// body arrives whole, the answer and its status come back, a stalled answer times out and a cut
// one fails, and an engine started offline sends nothing.
#include "support/engine_fixture.h"
#include "support/loopback_collector.h"

#include "engine/app/app_services.h"
#include "engine/http/http_get.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using testing_support::CollectorFailure;
using testing_support::LoopbackCollector;

// The tests share a fixture that switches the engine online before each one, because a POST made
// while offline is answered with an error at once. Each test starts its own collector, posts to
// its address and runs frames through WaitDone before it reads the response.
class HttpPostTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().App().SetOffline(false);
    }
    // Polls up to 3000 times with a frame and a 5 ms sleep each, so a request gets at least 15 s.
    // Running out gives false rather than a hang.
    bool WaitDone(const engine::HttpRequest& r) {
        for (int i = 0; i < 3000 && !r.Done(); ++i) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return r.Done();
    }
};

TEST_F(HttpPostTest, TheBodyArrivesAndTheAnswerComesBackWithItsStatus) {
    LoopbackCollector collector;
    // Big enough to go in several writes, with a character outside ASCII.
    std::string events = "{\"events\":[";
    // The comma goes before each element but the first, which keeps the array valid JSON.
    for (int i = 0; i < 2000; ++i) events += (i ? "," : "") + std::string("{\"id\":\"e") + std::to_string(i) + "\",\"é\":1}";
    events += "]}";
    // The content type holds a line break and a second header line on purpose; the post must still
    // be stored in full.
    auto ok = engine::HttpPost(collector.Url(), events, "application/json\r\nX-Smuggled: 1");
    ASSERT_TRUE(WaitDone(*ok));
    EXPECT_TRUE(ok->Response().ok) << ok->Response().error;
    EXPECT_EQ(ok->Response().body, R"({"duplicates":0,"stored":2000})");
    ASSERT_EQ(collector.Ids().size(), 2000u);
    EXPECT_EQ(collector.Ids().back(), "e1999");

    auto refused = engine::HttpPost(collector.Url(), "not json", "application/json");
    ASSERT_TRUE(WaitDone(*refused));
    EXPECT_FALSE(refused->Response().ok);
    // A refusal by the server keeps its status and body, so a caller can read why.
    EXPECT_EQ(refused->Response().status, 400);
    EXPECT_NE(refused->Response().body.find("error"), std::string::npos);
}

TEST_F(HttpPostTest, AStalledAnswerTimesOutACutOneFailsAndOfflineNothingIsSent) {
    LoopbackCollector collector;
    collector.Hold(true);
    engine::HttpGetOptions quick;
    // Far below the 15 s that WaitDone allows, so the request's own timeout ends the wait.
    quick.timeoutSeconds = 0.3f;
    auto stalled = engine::HttpPost(collector.Url(), R"({"events":[{"id":"a"}]})", "application/json", quick);
    ASSERT_TRUE(WaitDone(*stalled));
    EXPECT_NE(stalled->Response().error.find("Timeout"), std::string::npos) << stalled->Response().error;
    collector.Hold(false);

    collector.FailNext(1, CollectorFailure::Reset);
    auto cut = engine::HttpPost(collector.Url(), R"({"events":[{"id":"b"}]})", "application/json");
    ASSERT_TRUE(WaitDone(*cut));
    EXPECT_FALSE(cut->Response().ok);
    // Neither the stalled entry nor the cut one was recorded.
    EXPECT_TRUE(collector.Ids().empty());

    const int before = collector.Batches();
    E().App().SetOffline(true);
    auto offline = engine::HttpPost(collector.Url(), R"({"events":[{"id":"c"}]})", "application/json");
    // No WaitDone here: the request is already finished when HttpPost returns.
    EXPECT_TRUE(offline->Done());
    EXPECT_NE(offline->Response().error.find("offline"), std::string::npos);
    // Leaves time for a request sent by mistake to reach the collector before the batches are
    // compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(collector.Batches(), before);
}

}  // namespace
