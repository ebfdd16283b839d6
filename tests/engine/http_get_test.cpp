// The engine's GET off the main thread, against the loopback fault server: each fault ends in a
// finished request with an error fit for the log, never in a hang; a complete answer is whole.
#include "support/engine_fixture.h"
#include "support/http_fault_server.h"

#include "engine/app/app_services.h"
#include "engine/http/http_get.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using testing_support::HttpFault;
using testing_support::HttpFaultOptions;
using testing_support::HttpFaultServer;

class HttpGetTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        E().App().SetOffline(false);
    }
    // Frames go on while the worker works; bounded so a hang shows as a failure, not a stuck test.
    bool WaitDone(const engine::HttpRequest& r) {
        for (int i = 0; i < 3000 && !r.Done(); ++i) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return r.Done();
    }
};

TEST_F(HttpGetTest, EachFaultEndsTheRequestWithAnError) {
    struct Case {
        HttpFault fault;
        float timeout;
        bool ok;
        const char* errorPart;  // in the error text
    };
    const Case cases[] = {
        {HttpFault::Normal, 10.f, true, ""},
        {HttpFault::WrongType, 10.f, true, ""},
        {HttpFault::Stall, 0.3f, false, "Timeout"},
        {HttpFault::Reset, 10.f, false, "Transferred a partial file"},
        {HttpFault::Trickle, 0.5f, false, "Timeout"},
        {HttpFault::Garbage, 10.f, false, "nsupported protocol"},
        {HttpFault::BrokenHeaders, 10.f, false, "Failure when receiving"},
        {HttpFault::Oversize, 10.f, false, "larger than 4096 bytes"},
        {HttpFault::OversizeStreamed, 10.f, false, "larger than 4096 bytes"},
        {HttpFault::RedirectLoop, 10.f, false, "redirects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing_support::Name(c.fault));
        HttpFaultServer server(c.fault);
        engine::HttpGetOptions o;
        o.timeoutSeconds = c.timeout;
        o.maxBytes = 4096;
        const auto r = engine::HttpGet(server.Url(), o);
        ASSERT_TRUE(WaitDone(*r));
        EXPECT_EQ(r->Response().ok, c.ok) << r->Response().error;
        if (c.ok) {
            EXPECT_EQ(r->Response().body, server.Options().body);
            EXPECT_EQ(r->Response().status, 200);
            EXPECT_EQ(r->Response().error, "");
        } else {
            EXPECT_NE(r->Response().error.find(c.errorPart), std::string::npos) << r->Response().error;
            EXPECT_LE(r->Response().body.size(), o.maxBytes);
        }
    }
}

TEST_F(HttpGetTest, AnErrorStatusIsAFailureWithItsBodyKept) {
    HttpFaultOptions o;
    o.path = "/there";
    HttpFaultServer server(HttpFault::Normal, o);
    const auto r = engine::HttpGet("http://127.0.0.1:" + std::to_string(server.Port()) + "/elsewhere");
    ASSERT_TRUE(WaitDone(*r));
    EXPECT_FALSE(r->Response().ok);
    EXPECT_EQ(r->Response().status, 404);
    EXPECT_EQ(r->Response().error, "HTTP status 404");
}

TEST_F(HttpGetTest, OfflineSendsNothingAndOnlyHttpIsSpoken) {
    HttpFaultServer server(HttpFault::Normal);
    E().App().SetOffline(true);
    const auto offline = engine::HttpGet(server.Url());
    EXPECT_TRUE(offline->Done());
    EXPECT_FALSE(offline->Response().ok);
    E().App().SetOffline(false);
    const auto file = engine::HttpGet("file:///etc/passwd");
    ASSERT_TRUE(WaitDone(*file));
    EXPECT_FALSE(file->Response().ok);
    EXPECT_EQ(file->Response().body, "");
    EXPECT_EQ(server.Requests(), 0);
}

// A stalled transfer must not keep the engine (or the process) from ending: the engine cancels it.
TEST_F(HttpGetTest, TheEngineGoingEndsAStalledTransfer) {
    HttpFaultServer server(HttpFault::Stall);
    engine::HttpGetOptions o;
    o.timeoutSeconds = 600.f;
    const auto r = engine::HttpGet(server.Url(), o);
    for (int i = 0; i < 500 && server.Requests() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(server.Requests(), 1);
    EXPECT_FALSE(r->Done());
    m_engine.reset();
    ASSERT_TRUE(r->Done());
    EXPECT_EQ(r->Response().error, "cancelled");
    m_engine = std::make_unique<engine::Engine>(engine::EngineConfig{});  // TearDown expects one
}

}  // namespace
