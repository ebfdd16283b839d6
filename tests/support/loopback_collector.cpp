/*
 * Runs an event collector behind an HTTP listener on its own thread, so upload tests reach it
 * through a socket. Every request meets the pre-routing handler first, which counts it and may
 * answer it with a canned reply or park it; only what it lets through goes on to the collector's
 * route. The mutex guards the canned answer and the hold state, which the test thread and the
 * server's workers share.
 */
#include "support/loopback_collector.h"

#include "collector_route.h"
#include "event_collector.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testing_support {

struct LoopbackCollector::Impl {
    services::EventCollector collector;
    services::CollectorFaults faults;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<int> batches{0};
    std::mutex mutex;
    std::condition_variable cv;
    bool hold = false;
    bool stopping = false;
    int held = 0;
    int answersLeft = 0;
    int answerStatus = 200;
    std::string answerBody;
};

LoopbackCollector::LoopbackCollector() : m_impl(std::make_unique<Impl>()) {
    Impl& impl = *m_impl;
    // A held batch blocks its worker, so four of them fill the pool and a further connection waits
    // in the queue, not yet counted in batches. The server owns and deletes the pool it gets here.
    impl.server.new_task_queue = [] { return new httplib::ThreadPool(4); };
    impl.server.set_pre_routing_handler([&impl](const httplib::Request&, httplib::Response& res) {
        ++impl.batches;
        std::unique_lock lock(impl.mutex);
        // Checked before hold, so canned answers go out even while batches are held. After
        // AnswerNextWith(2, 400, body) two requests take answersLeft from 2 to 0 and the third
        // passes on.
        if (impl.answersLeft > 0) {
            --impl.answersLeft;
            res.status = impl.answerStatus;
            res.set_content(impl.answerBody, "text/html");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (!impl.hold) return httplib::Server::HandlerResponse::Unhandled;
        ++impl.held;
        // The wait gives up the mutex, so Hold(), Held() and other handlers can still run.
        // Release, shutdown and the one-minute limit all end in the 503 below, so a batch once
        // held never reaches the collector.
        impl.cv.wait_for(lock, std::chrono::minutes(1), [&] { return !impl.hold || impl.stopping; });
        --impl.held;
        res.status = 503;
        return httplib::Server::HandlerResponse::Handled;
    });
    services::AddCollectorRoute(impl.server, "/analytics/events", impl.collector, impl.faults, false);
    impl.port = impl.server.bind_to_any_port("127.0.0.1");
    if (impl.port <= 0) throw std::runtime_error("cannot bind 127.0.0.1");
    impl.thread = std::thread([&impl] { impl.server.listen_after_bind(); });
    // Waits up to 10000 sleeps of 1 ms for the listener. stop() acts only on a running server, so
    // without this a quick destruction could miss it and block in join().
    for (int i = 0; i < 10000 && !impl.server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackCollector::~LoopbackCollector() {
    {
        std::lock_guard lock(m_impl->mutex);
        // Set under the mutex so that a handler between its check and its sleep cannot miss the
        // wakeup. It must come before stop() and join(), because the listener thread waits for its
        // workers to finish.
        m_impl->stopping = true;
    }
    m_impl->cv.notify_all();
    m_impl->server.stop();
    if (m_impl->thread.joinable()) m_impl->thread.join();
}

std::string LoopbackCollector::Url() const {
    return "http://127.0.0.1:" + std::to_string(m_impl->port) + "/analytics/events";
}

void LoopbackCollector::FailNext(int tries, CollectorFailure how) {
    m_impl->faults.kind = how == CollectorFailure::Status500 ? services::CollectorFault::Status500
                          : how == CollectorFailure::Reset   ? services::CollectorFault::Reset
                                                             : services::CollectorFault::LostAnswer;
    m_impl->faults.remaining = tries;
}

void LoopbackCollector::AnswerNextWith(int tries, int status, std::string body) {
    std::lock_guard lock(m_impl->mutex);
    m_impl->answersLeft = tries;
    m_impl->answerStatus = status;
    m_impl->answerBody = std::move(body);
}

void LoopbackCollector::Hold(bool hold) {
    {
        std::lock_guard lock(m_impl->mutex);
        m_impl->hold = hold;
    }
    m_impl->cv.notify_all();
}

int LoopbackCollector::Held() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->held;
}

int LoopbackCollector::Batches() const { return m_impl->batches; }
std::vector<std::string> LoopbackCollector::Ids() const { return m_impl->collector.Ids(); }
std::vector<std::string> LoopbackCollector::Events() const { return m_impl->collector.Events(); }
int LoopbackCollector::Duplicates() const { return m_impl->collector.Duplicates(); }

}  // namespace testing_support
