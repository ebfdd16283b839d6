#pragma once
// A loopback HTTP server that serves one path well or badly, for testing download code against
// the faults a phone's network produces. It binds 127.0.0.1 on a free port, every wait inside it
// is bounded, and it stops (releasing stalled and trickling answers) when the object goes.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace testing_support {

enum class HttpFault {
    Normal,            // 200 with `body` and `contentType`
    Stall,             // reads the request and never answers while the server lives
    Reset,             // advertises `body`, sends half of it and closes the connection
    Trickle,           // sends `body` one byte every `trickleEvery`
    Garbage,           // random bytes where the response should be, then closes
    BrokenHeaders,     // a status line, then a header line that is not a header
    Oversize,          // advertises `oversizeBytes` and streams them
    OversizeStreamed,  // streams `oversizeBytes` chunked, with no length given up front
    WrongType,         // 200 with `body` but `wrongContentType`
    RedirectLoop,      // `path` redirects to `path`/again, which redirects back
};

const char* Name(HttpFault fault);

struct HttpFaultOptions {
    std::string path = "/file";
    std::string body = R"({"flags":{"interstitial":true,"banner":false},"version":3})";
    std::string contentType = "application/json";
    std::string wrongContentType = "text/html; charset=utf-8";
    std::chrono::milliseconds trickleEvery{100};
    std::size_t oversizeBytes = std::size_t{64} << 20;
    std::uint32_t seed = 1;  // of the garbage bytes
};

class HttpFaultServer {
public:
    // Throws std::runtime_error when it cannot bind or start.
    explicit HttpFaultServer(HttpFault fault, HttpFaultOptions options = {});
    ~HttpFaultServer();
    HttpFaultServer(const HttpFaultServer&) = delete;
    HttpFaultServer& operator=(const HttpFaultServer&) = delete;

    int Port() const;
    // http://127.0.0.1:<port><path>
    std::string Url() const;
    // Requests that reached the server (connections, for the raw faults).
    int Requests() const;
    const HttpFaultOptions& Options() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace testing_support
