#pragma once
// A loopback HTTP server that answers GETs of the paths it is given, for download tests: each path
// gets a status and a body; answers can be held back (a slow server, released by the test, never by
// a clock); every request's target (path and query) is recorded. Binds 127.0.0.1 on a free port.
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

class LoopbackHttpServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
    };

    // Throws std::runtime_error when it cannot bind or start.
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // GET `path` (query ignored) gets `answer`; any other path gets 404.
    void Serve(const std::string& path, Answer answer);
    // While held, requests wait inside the server (at most a minute, and never past the server).
    void Hold(bool hold);
    // Requests that have arrived and are being held.
    int Waiting() const;

    // http://127.0.0.1:<port>
    std::string Base() const;
    int Port() const;
    // "path?query" of each request, in arrival order.
    std::vector<std::string> Targets() const;

    // A loopback port nothing listens on (it was free a moment ago): connections are refused.
    static int RefusingPort();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace testing_support
