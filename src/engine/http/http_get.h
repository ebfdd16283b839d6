#pragma once
// HTTP GET (and POST) of text off the main thread: libcurl on a worker thread, with a whole-transfer timeout
// and a size cap, so no answer, however slow, large, endless or broken, can hold up a frame. The
// caller polls Done() (a timed sequence waits on it) and reads the response on its own thread.
#include <any>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HttpResponse;

struct HttpGetOptions {
    float timeoutSeconds = 10.f;         // the whole transfer, connecting included
    std::size_t maxBytes = 256 * 1024;   // a longer body fails the request
    int maxRedirects = 5;
    // Runs on the worker after a complete 2xx answer, before Done(): heavy work on the body (such
    // as decoding a picture) stays off the main thread too. It may turn the answer into a failure
    // (ok false, error set) and leave what it made in `product`. It must not touch game state.
    std::function<void(HttpResponse&)> onWorker;
};

struct HttpResponse {
    bool ok = false;    // a complete answer with a 2xx status
    long status = 0;    // 0 when no HTTP answer came
    std::string body;   // what arrived (up to the cap), also for an error status
    std::string error;  // why it failed, fit for the log; empty when ok
    std::any product;   // what HttpGetOptions::onWorker made of the body, if anything
};

class HttpRequest {
public:
    explicit HttpRequest(std::string url) : m_url(std::move(url)) {}

    const std::string& Url() const { return m_url; }
    bool Done() const { return m_done.load(std::memory_order_acquire); }
    // Read only once Done().
    const HttpResponse& Response() const { return m_response; }
    // Ends the transfer within a few milliseconds; Done() follows with an error.
    void Cancel() { m_cancel.store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return m_cancel.load(std::memory_order_relaxed); }

    // The worker's side.
    void Finish(HttpResponse r) {
        m_response = std::move(r);
        m_done.store(true, std::memory_order_release);
    }

private:
    std::string m_url;
    HttpResponse m_response;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_cancel{false};
};

// Starts the GET at once on a worker thread of the running engine; the engine cancels and joins
// its workers when it goes. An engine started offline sends nothing: the request is done at once
// with an error.
std::shared_ptr<HttpRequest> HttpGet(std::string url, HttpGetOptions options = {});
// A POST of `body` as `contentType` on the same workers, with the same limits (the cap applies to
// the answer) and the same offline rule.
std::shared_ptr<HttpRequest> HttpPost(std::string url, std::string body, std::string contentType,
                                      HttpGetOptions options = {});

}  // namespace engine
