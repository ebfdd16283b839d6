/*
 * Runs each HTTP transfer on a worker thread of its own. Start makes the shared HttpRequest, hands
 * it to a new worker and returns it to the caller at once. The worker runs Perform, then the
 * optional onWorker hook, then Finish, which publishes the response. Caller, worker and the
 * engine's HttpWorkers slot share the request, so it lives until the last of them lets go.
 */
#include "engine/http/http_get.h"

#include "engine/app/app_services.h"
#include "engine/core/context.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

// How often a worker looks at its cancel mark while nothing arrives.
constexpr int kPollMs = 20;

struct Sink {
    std::string* body;
    std::size_t cap;
    bool overCap = false;
};

// curl may deliver a body in many chunks, so the cap is checked against the running total: with a
// cap of 100 and 90 bytes held, a chunk of 20 is dropped whole and the body stays at 90.
size_t Collect(char* data, size_t size, size_t n, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t bytes = size * n;
    if (sink->body->size() + bytes > sink->cap) {
        sink->overCap = true;
        return 0;  // curl ends the transfer with a write error
    }
    sink->body->append(data, bytes);
    return bytes;
}

// A POST when `upload` is given: its body and content type.
struct Upload {
    std::string body;
    std::string contentType;
};

HttpResponse Perform(const HttpRequest& request, const HttpGetOptions& o, const Upload* upload) {
    static std::once_flag once;
    // Several workers can get here together; the global setup has to finish once before any of
    // them makes a handle.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpResponse r;
    CURL* c = curl_easy_init();
    CURLM* m = curl_multi_init();
    if (!c || !m) {
        if (c) curl_easy_cleanup(c);
        if (m) curl_multi_cleanup(m);
        r.error = "cannot start a transfer";
        return r;
    }
    // NaN and infinity fall back to 10 s. Zero or less becomes 1 ms, because curl reads a timeout
    // of 0 as no limit.
    const float timeout = std::isfinite(o.timeoutSeconds) ? std::clamp(o.timeoutSeconds, 0.001f, 3600.f) : 10.f;
    char errors[CURL_ERROR_SIZE] = {0};
    Sink sink{&r.body, o.maxBytes};
    // No Expect: 100-continue and no headers of our own.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    curl_easy_setopt(c, CURLOPT_URL, request.Url().c_str());
    if (upload) {
        headers = curl_slist_append(headers, ("Content-Type: " + upload->contentType).c_str());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(upload->body.size()));
        // curl keeps this pointer without copying, so the upload must outlive the transfer; the
        // worker's lambda holds it.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, upload->body.data());
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout * 1000.f));
    // Refuses early when the server announces a length; Collect catches bodies that come without
    // one.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBytes));
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    // A negative limit means endless redirects to curl, so it is raised to 0.
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, o.maxRedirects)));
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // The loopback services server is never reached through a proxy from the environment.
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errors);
    curl_multi_add_handle(m, c);

    // The multi interface, so a cancel (the engine going) ends a stalled transfer at once.
    int running = 1;
    CURLcode code = CURLE_OK;
    bool cancelled = false;
    while (running) {
        if (request.Cancelled()) {
            cancelled = true;
            break;
        }
        if (curl_multi_perform(m, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        // Returns sooner when the socket has activity; otherwise the cancel mark is read again
        // after kPollMs.
        if (running) curl_multi_poll(m, nullptr, 0, kPollMs, nullptr);
    }
    int left = 0;
    // The transfer's own result arrives only as a message here; curl_multi_perform reports on the
    // multi handle alone.
    while (CURLMsg* msg = curl_multi_info_read(m, &left))
        if (msg->msg == CURLMSG_DONE) code = msg->data.result;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    // The easy handle leaves the multi handle before either is freed, and the header list goes
    // last because curl uses it in place.
    curl_multi_remove_handle(m, c);
    curl_easy_cleanup(c);
    curl_multi_cleanup(m);
    curl_slist_free_all(headers);

    // The cap is tested before the general code, since Collect's refusal would otherwise read as a
    // plain write error.
    if (cancelled) {
        r.error = "cancelled";
    } else if (sink.overCap || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "answer larger than " + std::to_string(o.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        r.error = curl_easy_strerror(code);
        if (errors[0]) r.error += std::string(" (") + errors + ")";
    } else if (r.status < 200 || r.status > 299) {
        r.error = "HTTP status " + std::to_string(r.status);
    } else {
        r.ok = true;
    }
    return r;
}

// Per engine: its workers are cancelled and joined when it goes.
struct HttpWorkers {
    struct Worker {
        std::thread thread;
        std::shared_ptr<HttpRequest> request;
    };
    std::vector<Worker> workers;

    void Reap() {
        // Running workers move to the front. A finished thread must be joined before erase, as
        // destroying a joinable std::thread ends the program.
        auto done = std::partition(workers.begin(), workers.end(), [](const Worker& w) { return !w.request->Done(); });
        for (auto it = done; it != workers.end(); ++it) it->thread.join();
        workers.erase(done, workers.end());
    }
    ~HttpWorkers() {
        // Marks every request before the first join, so the workers wind down side by side.
        for (Worker& w : workers) w.request->Cancel();
        for (Worker& w : workers) w.thread.join();
    }
};

}  // namespace

namespace {

std::shared_ptr<HttpRequest> Start(std::string url, HttpGetOptions options, std::shared_ptr<const Upload> upload) {
    auto request = std::make_shared<HttpRequest>(std::move(url));
    Context& ctx = Context::Get();
    if (const AppServices* app = ctx.Find<AppServices>(); app && app->Offline()) {
        HttpResponse r;
        r.error = "offline: no request sent";
        request->Finish(std::move(r));
        return request;
    }
    HttpWorkers& pool = ctx.Slot<HttpWorkers>();
    // Clears finished threads on each new request, so they don't pile up until the engine goes.
    pool.Reap();
    pool.workers.push_back({std::thread([request, options, upload] {
                                HttpResponse r = Perform(*request, options, upload.get());
                                if (r.ok && options.onWorker && !request->Cancelled()) options.onWorker(r);
                                // Finish comes last: once Done() is true the caller may read the
                                // response, so the worker must not change it afterwards.
                                request->Finish(std::move(r));
                            }),
                            request});
    return request;
}

}  // namespace

std::shared_ptr<HttpRequest> HttpGet(std::string url, HttpGetOptions options) {
    return Start(std::move(url), options, nullptr);
}

std::shared_ptr<HttpRequest> HttpPost(std::string url, std::string body, std::string contentType, HttpGetOptions options) {
    // Content types with line breaks would smuggle headers in.
    std::erase_if(contentType, [](char ch) { return ch == '\r' || ch == '\n'; });
    return Start(std::move(url), options, std::make_shared<const Upload>(Upload{std::move(body), std::move(contentType)}));
}

}  // namespace engine
