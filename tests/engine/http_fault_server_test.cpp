// The loopback fault server behaves as each fault says, seen by a small libcurl GET with a timeout
// and a size cap, the way the download code will fetch flags, promotion files and pictures.
#include "support/http_fault_server.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using testing_support::HttpFault;
using testing_support::HttpFaultServer;

// Fetches from a loopback server that misbehaves in a chosen way and checks what libcurl reports:
// result code, body, content type and the number of requests the server saw. A table row names the
// fault and the expected outcome, Get makes the transfer under limits on time, size and redirects,
// and Collect gathers the body. The size cap of 1,048,576 bytes is applied both to an announced
// length and to the bytes as they arrive.
constexpr std::size_t kCap = 1 << 20;
constexpr long kMaxRedirects = 5;

struct Fetch {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
    std::string contentType;
};

// Takes a block whole or not at all, so the body never passes kCap: with 1,040,000 bytes held, a
// block of 16,384 would make 1,056,384, and all of it is refused.
size_t Collect(char* data, size_t size, size_t n, void* user) {
    auto* body = static_cast<std::string*>(user);
    if (body->size() + size * n > kCap) return 0;  // over the cap: curl ends with a write error
    body->append(data, size * n);
    return size * n;
}

Fetch Get(const std::string& url, long timeoutMs) {
    Fetch f;
    CURL* c = curl_easy_init();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");  // a proxy in the environment must not see loopback tests
    // Keeps libcurl from using signals for its timeouts, which could disturb other threads in the
    // process.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    // Refuses a reply whose announced length is over the cap before its body is read. For a
    // streamed reply the table expects Collect to end the transfer instead.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kCap));
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &f.body);
    f.code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &f.status);
    // The text belongs to the curl handle, so it is copied before the cleanup; it stays null when
    // the reply had no Content-Type.
    char* type = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) f.contentType = type;
    curl_easy_cleanup(c);
    return f;
}

enum class Got { Whole, Nothing, PartOf, UpToCap };

struct Case {
    HttpFault fault;
    long timeoutMs;  // short only where the fault never ends by itself
    CURLcode code;
    Got body;
    const char* contentType;  // nullptr: not checked
    int requests;             // -1: not checked
};

// The redirect row follows from kMaxRedirects: the first request and five followed redirects make
// 6 requests, and the sixth answer asks for one redirect too many.
const Case kCases[] = {
    {HttpFault::Normal, 10000, CURLE_OK, Got::Whole, "application/json", 1},
    {HttpFault::Stall, 500, CURLE_OPERATION_TIMEDOUT, Got::Nothing, nullptr, -1},
    {HttpFault::Reset, 10000, CURLE_PARTIAL_FILE, Got::PartOf, "application/json", 1},
    {HttpFault::Trickle, 1000, CURLE_OPERATION_TIMEDOUT, Got::PartOf, "application/json", 1},
    {HttpFault::Garbage, 10000, CURLE_UNSUPPORTED_PROTOCOL, Got::Nothing, nullptr, 1},
    {HttpFault::BrokenHeaders, 10000, CURLE_RECV_ERROR, Got::Nothing, "application/json", 1},
    {HttpFault::Oversize, 10000, CURLE_FILESIZE_EXCEEDED, Got::Nothing, nullptr, 1},
    {HttpFault::OversizeStreamed, 10000, CURLE_WRITE_ERROR, Got::UpToCap, "application/json", 1},
    {HttpFault::WrongType, 10000, CURLE_OK, Got::Whole, "text/html; charset=utf-8", 1},
    {HttpFault::RedirectLoop, 10000, CURLE_TOO_MANY_REDIRECTS, Got::Nothing, nullptr, kMaxRedirects + 1},
};

void PrintTo(const Case& c, std::ostream* os) { *os << testing_support::Name(c.fault); }

class HttpFaultServerTest : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    static void TearDownTestSuite() { curl_global_cleanup(); }
};

TEST_P(HttpFaultServerTest, AGetWithATimeoutAndACapSeesTheFault) {
    const Case& c = GetParam();
    HttpFaultServer server(c.fault);
    const std::string& whole = server.Options().body;
    // rfind from position 0 can match only at the start, so a result of 0 means the URL begins
    // with this text.
    ASSERT_EQ(server.Url().rfind("http://127.0.0.1:", 0), 0u) << server.Url();

    const Fetch f = Get(server.Url(), c.timeoutMs);
    EXPECT_EQ(f.code, c.code) << curl_easy_strerror(f.code) << " / expected " << curl_easy_strerror(c.code);
    switch (c.body) {
        case Got::Whole: EXPECT_EQ(f.body, whole); break;
        case Got::Nothing: EXPECT_EQ(f.body, ""); break;
        case Got::PartOf:
            EXPECT_FALSE(f.body.empty());
            EXPECT_LT(f.body.size(), whole.size());
            EXPECT_EQ(whole.rfind(f.body, 0), 0u) << f.body;  // a true beginning of the body
            break;
        case Got::UpToCap:
            // The exact size depends on how the data was split into blocks, since the one that
            // would cross the cap is dropped; over half shows that the stream really ran.
            EXPECT_GT(f.body.size(), kCap / 2);
            EXPECT_LE(f.body.size(), kCap);
            break;
    }
    // Comparing a std::string with a null pointer is undefined, so rows without a type must skip
    // this.
    if (c.contentType) {
        EXPECT_EQ(f.contentType, c.contentType);
    }
    if (c.requests >= 0) {
        EXPECT_EQ(server.Requests(), c.requests);
    }
}

// The fault's name becomes part of the test name, so GoogleTest needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, HttpFaultServerTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(testing_support::Name(info.param.fault)); });

// Each server takes its own free port, so tests running side by side never meet.
TEST(HttpFaultServerPorts, TwoServersAtOnceGetTwoPortsAndEachServesItsOwn) {
    // Both servers are alive together, and their different content types show which one answered.
    HttpFaultServer a(HttpFault::Normal), b(HttpFault::WrongType);
    EXPECT_NE(a.Port(), b.Port());
    EXPECT_EQ(Get(a.Url(), 10000).contentType, "application/json");
    EXPECT_EQ(Get(b.Url(), 10000).contentType, "text/html; charset=utf-8");
}

}  // namespace
