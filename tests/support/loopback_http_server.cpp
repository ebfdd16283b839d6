/*
 * Answers GETs from a map of canned answers, with the server on its own thread. Each request is
 * recorded, passes the hold gate and only then looks up its answer, all under the one mutex that
 * Serve(), Hold(), Waiting() and Targets() also take. The constructor binds before it starts the
 * thread, so the port is known by the time it returns.
 */
#include "support/loopback_http_server.h"

#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testing_support {

struct LoopbackHttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::condition_variable released;
    std::map<std::string, Answer> answers;
    std::vector<std::string> targets;
    bool hold = false;
    bool stopping = false;
    int waiting = 0;
};

LoopbackHttpServer::LoopbackHttpServer() : m_impl(std::make_unique<Impl>()) {
    Impl& s = *m_impl;
    s.server.Get(".*", [&s](const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(s.mutex);
        // The target is rebuilt from the decoded path and parameters, which are kept sorted by
        // key, so it can differ from the text sent: "/x?b=2&a=1" is recorded as "/x?a=1&b=2".
        std::string target = req.path;
        if (!req.params.empty()) {
            target += '?';
            bool first = true;
            for (const auto& [k, v] : req.params) {
                target += (first ? "" : "&") + k + "=" + v;
                first = false;
            }
        }
        s.targets.push_back(target);
        ++s.waiting;
        // With nothing held the condition is true at once and the mutex is never released, so
        // Waiting() cannot see such a request. After a release, requests count as waiting until
        // they wake and retake the mutex.
        s.released.wait_for(lock, std::chrono::minutes(1), [&s] { return !s.hold || s.stopping; });
        --s.waiting;
        // Looked up after the wait, so an answer given to Serve() while the request was held is
        // the one it gets. A wait that times out also continues here and is answered normally.
        auto it = s.answers.find(req.path);
        if (it == s.answers.end()) {
            res.status = 404;
            res.set_content("not here", "text/plain");
            return;
        }
        res.status = it->second.status;
        res.set_content(it->second.body, it->second.contentType);
    });
    s.port = s.server.bind_to_any_port("127.0.0.1");
    if (s.port <= 0) throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    // Gives the listener up to 10000 sleeps of 1 ms to start, since stop() does nothing to a
    // server that is not running yet and the destructor's join() would then not return.
    for (int i = 0; i < 10000 && !s.server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        std::lock_guard lock(m_impl->mutex);
        // Opens the gate even if hold is still set; otherwise a held handler would keep its
        // worker, and so the join below, waiting for up to a minute.
        m_impl->stopping = true;
    }
    m_impl->released.notify_all();
    m_impl->server.stop();
    m_impl->thread.join();
}

void LoopbackHttpServer::Serve(const std::string& path, Answer answer) {
    std::lock_guard lock(m_impl->mutex);
    // A second call for the same path replaces the first answer.
    m_impl->answers[path] = std::move(answer);
}

void LoopbackHttpServer::Hold(bool hold) {
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->hold = hold;
    }
    m_impl->released.notify_all();
}

int LoopbackHttpServer::Waiting() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->waiting;
}

std::string LoopbackHttpServer::Base() const { return "http://127.0.0.1:" + std::to_string(m_impl->port); }
int LoopbackHttpServer::Port() const { return m_impl->port; }

std::vector<std::string> LoopbackHttpServer::Targets() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->targets;
}

int LoopbackHttpServer::RefusingPort() {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0) throw std::runtime_error("loopback server: no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port. bind() does not report the choice, so
    // getsockname() writes it back into addr, in network byte order.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        close(sock);
        throw std::runtime_error("loopback server: cannot find a free port");
    }
    // Bound but never listening, and closed: a connect to it is refused.
    close(sock);
    return ntohs(addr.sin_port);
}

}  // namespace testing_support
