/*
 * Serves one path on a local port and answers it with one chosen fault, so that an HTTP client can
 * be tested against bad servers. The constructor picks an ordinary httplib server or, for answers
 * httplib would not produce, a RawServer that writes to the socket itself. Route and Answer handle
 * the first kind, AnswerRaw the second. Answers run on worker threads and share the stopping flag,
 * through which the destructor cuts long waits short before it joins the listening thread.
 */
#include "support/http_fault_server.h"

#include <httplib.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

namespace testing_support {

namespace {

constexpr auto kLongestStall = std::chrono::minutes(2);  // past any test's own timeout
// Applies to each single wait on a socket, not to a whole answer.
constexpr int kSocketTimeoutMs = 2000;
constexpr std::size_t kChunk = 64 * 1024;

// httplib treats route patterns as regular expressions, so a path has to be escaped to match
// literally: "/a.json" becomes "/a\.json".
std::string RegexEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// send may take only part of the bytes, so it loops from where it stopped. False means that the
// client stopped reading for 2 s or went away.
bool SendAll(int sock, const std::string& bytes) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        pollfd p{sock, POLLOUT, 0};
        if (poll(&p, 1, kSocketTimeoutMs) <= 0) return false;
        // MSG_NOSIGNAL turns a closed connection into an error return; otherwise SIGPIPE could end
        // the test process.
        const ssize_t n = send(sock, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads until the request's head is in (or the client goes quiet), so closing never resets a
// connection with unread bytes.
void ReadRequestHead(int sock) {
    std::string head;
    char buf[4096];
    // The size bound ends the loop for a client that sends and never finishes its head.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 64 * 1024) {
        pollfd p{sock, POLLIN, 0};
        if (poll(&p, 1, kSocketTimeoutMs) <= 0) return;
        const ssize_t n = recv(sock, buf, sizeof buf, 0);
        if (n <= 0) return;
        head.append(buf, static_cast<std::size_t>(n));
    }
}

// Ends the sending side first and reads until the client closes or is quiet for 2 s. Closing with
// unread input could reset the connection and lose the answer on its way.
void CloseGently(int sock) {
    shutdown(sock, SHUT_WR);
    char buf[4096];
    pollfd p{sock, POLLIN, 0};
    while (poll(&p, 1, kSocketTimeoutMs) > 0 && recv(sock, buf, sizeof buf, 0) > 0) {
    }
    close(sock);
}

}  // namespace

const char* Name(HttpFault fault) {
    switch (fault) {
        case HttpFault::Normal: return "Normal";
        case HttpFault::Stall: return "Stall";
        case HttpFault::Reset: return "Reset";
        case HttpFault::Trickle: return "Trickle";
        case HttpFault::Garbage: return "Garbage";
        case HttpFault::BrokenHeaders: return "BrokenHeaders";
        case HttpFault::Oversize: return "Oversize";
        case HttpFault::OversizeStreamed: return "OversizeStreamed";
        case HttpFault::WrongType: return "WrongType";
        case HttpFault::RedirectLoop: return "RedirectLoop";
    }
    return "?";
}

// Lives on the heap behind a pointer, so the references held by the handlers, RawServer and the
// listening thread stay valid.
struct HttpFaultServer::Impl {
    HttpFault fault;
    HttpFaultOptions options;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = -1;
    std::atomic<int> requests{0};

    std::mutex mutex;
    std::condition_variable wake;
    // Guarded by mutex; wake is signalled after it is set.
    bool stopping = false;

    // Waits up to `d`; false once the server is stopping.
    template <class Duration>
    bool Pause(Duration d) {
        std::unique_lock lock(mutex);
        // wait_for returns the predicate's value, so the result is turned round: true after a full
        // pause, false when stopping, even if that was already set on entry.
        return !wake.wait_for(lock, d, [this] { return stopping; });
    }
    bool Stopping() {
        std::lock_guard lock(mutex);
        return stopping;
    }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }
    void Route(httplib::Server& s);
    void Answer(httplib::Response& res);
    void AnswerRaw(int sock);
};

namespace {

// httplib only ever sends well-formed answers; the raw faults take over the accepted socket.
class RawServer : public httplib::Server {
public:
    explicit RawServer(HttpFaultServer::Impl& impl) : m_impl(impl) {}

private:
    // Takes the place of httplib's own request handling, so routes play no part here and AnswerRaw
    // must close the socket.
    bool process_and_close_socket(socket_t sock) override {
        m_impl.AnswerRaw(sock);
        return true;
    }
    HttpFaultServer::Impl& m_impl;
};

}  // namespace

void HttpFaultServer::Impl::Route(httplib::Server& s) {
    s.Get(RegexEscape(options.path), [this](const httplib::Request&, httplib::Response& res) {
        ++requests;
        Answer(res);
    });
    // With path "/a", "/a" sends the client to "/a/again" and that sends it back. Both count as
    // requests, so the counter shows how many hops a client followed.
    if (fault == HttpFault::RedirectLoop)
        s.Get(RegexEscape(options.path + "/again"), [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_redirect(Base() + options.path);
        });
}

void HttpFaultServer::Impl::Answer(httplib::Response& res) {
    const std::string& body = options.body;
    switch (fault) {
        case HttpFault::Normal: res.set_content(body, options.contentType); break;
        case HttpFault::WrongType: res.set_content(body, options.wrongContentType); break;
        case HttpFault::RedirectLoop: res.set_redirect(Base() + options.path + "/again"); break;
        case HttpFault::Stall:
            // Holds a worker thread until the time is up or the destructor wakes it.
            Pause(kLongestStall);
            res.status = 503;  // nobody is listening by now
            break;
        case HttpFault::Reset:
            // The full length is announced but only the first half is sent. For a body of 10 bytes
            // the first call writes 5, and the next has offset 5, which is not below half, and
            // returns false.
            res.set_content_provider(body.size(), options.contentType,
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         const std::size_t half = options.body.size() / 2;
                                         // Returning false drops the connection mid-body.
                                         return offset < half && sink.write(options.body.data() + offset, half - offset);
                                     });
            break;
        case HttpFault::Trickle:
            // One byte per call: the first goes at once, each later one after a pause. The client
            // keeps getting data, so a timeout on silence alone may not trip.
            res.set_content_provider(body.size(), options.contentType,
                                     [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset > 0 && !Pause(options.trickleEvery)) return false;
                                         return sink.write(options.body.data() + offset, 1);
                                     });
            break;
        case HttpFault::Oversize:
            // The large size is announced in the headers, so a client can refuse before it reads
            // the body.
            res.set_content_provider(options.oversizeBytes, options.contentType,
                                     [this](std::size_t, std::size_t left, httplib::DataSink& sink) {
                                         static const std::string pad(kChunk, ' ');
                                         // left caps the last piece, so the body is exactly
                                         // oversizeBytes long.
                                         return !Stopping() && sink.write(pad.data(), std::min(left, kChunk));
                                     });
            break;
        case HttpFault::OversizeStreamed:
            // Chunked, so no length is announced and the client learns the size only by counting
            // what arrives.
            res.set_chunked_content_provider(options.contentType, [this](std::size_t offset, httplib::DataSink& sink) {
                static const std::string pad(kChunk, ' ');
                if (Stopping()) return false;
                if (offset >= options.oversizeBytes) {
                    sink.done();
                    return true;
                }
                return sink.write(pad.data(), std::min(options.oversizeBytes - offset, kChunk));
            });
            break;
        case HttpFault::Garbage:
        case HttpFault::BrokenHeaders: break;  // answered raw
    }
}

// Counts every connection it is handed, whatever path was asked for or even if no full head came.
void HttpFaultServer::Impl::AnswerRaw(int sock) {
    ++requests;
    ReadRequestHead(sock);
    std::string bytes;
    if (fault == HttpFault::Garbage) {
        // Seeded from the options, so a failing run can be repeated with the same bytes.
        std::mt19937 rng(options.seed);
        bytes.resize(4096);
        for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    } else {
        // The headers are valid and promise chunks, but the first chunk size is not a hexadecimal
        // number, so the fault shows only when the body is parsed.
        bytes = "HTTP/1.1 200 OK\r\nContent-Type: " + options.contentType +
                "\r\nTransfer-Encoding: chunked\r\n\r\nnot a chunk size\r\n" + options.body + "\r\n0\r\n\r\n";
    }
    SendAll(sock, bytes);
    CloseGently(sock);
}

HttpFaultServer::HttpFaultServer(HttpFault fault, HttpFaultOptions options) : m_impl(std::make_unique<Impl>()) {
    Impl& impl = *m_impl;
    impl.fault = fault;
    impl.options = std::move(options);
    // Both checks throw before there is a thread to stop, so the half-built object can simply be
    // released.
    if (impl.options.path.empty() || impl.options.path[0] != '/') throw std::runtime_error("path must start with /");
    // Half of one byte rounds down to 0, which would leave nothing to send before the cut.
    if (fault == HttpFault::Reset && impl.options.body.size() < 2)
        throw std::runtime_error("a reset needs a body of at least two bytes to cut");

    const bool raw = fault == HttpFault::Garbage || fault == HttpFault::BrokenHeaders;
    impl.server = raw ? std::make_unique<RawServer>(impl) : std::make_unique<httplib::Server>();
    httplib::Server& s = *impl.server;
    // Four workers, so one stalled answer does not keep other requests waiting.
    s.new_task_queue = [] { return new httplib::ThreadPool(4); };
    s.set_read_timeout(kSocketTimeoutMs / 1000);
    s.set_write_timeout(kSocketTimeoutMs / 1000);
    // One request per connection, so no idle kept-alive connection holds a worker.
    s.set_keep_alive_max_count(1);
    impl.Route(s);

    // The system picks a free port, so servers can run side by side. Binding comes before the
    // thread starts, and the port is known once the constructor returns.
    impl.port = s.bind_to_any_port("127.0.0.1");
    if (impl.port <= 0) throw std::runtime_error("cannot bind 127.0.0.1");
    impl.thread = std::thread([&s] { s.listen_after_bind(); });
    // Waits up to about 10 s, in steps of 1 ms, for the thread to begin listening.
    for (int i = 0; i < 10000 && !s.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!s.is_running()) {
        // Stopping a server that has not started is not possible; leave it to the process's end.
        impl.thread.detach();
        (void)m_impl.release();
        throw std::runtime_error("the server did not start");
    }
}

// The order matters: the flag is set under the lock, then the waiting answers are woken, then the
// server is stopped and joined. Joining first would wait for a stalled answer, up to two minutes.
HttpFaultServer::~HttpFaultServer() {
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->stopping = true;
    }
    m_impl->wake.notify_all();  // stalled and trickling answers give up
    m_impl->server->stop();
    m_impl->thread.join();
}

int HttpFaultServer::Port() const { return m_impl->port; }
std::string HttpFaultServer::Url() const { return m_impl->Base() + m_impl->options.path; }
int HttpFaultServer::Requests() const { return m_impl->requests.load(); }
const HttpFaultOptions& HttpFaultServer::Options() const { return m_impl->options; }

}  // namespace testing_support
