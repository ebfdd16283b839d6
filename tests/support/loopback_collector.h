#pragma once
// The services server's analytics collector in-process on a free 127.0.0.1 port, for upload tests:
// the ids it keeps, the duplicates it dropped, the batches that reached it, and first tries that
// fail on purpose (a 500, a cut connection, or a kept batch whose answer is cut). It can also hold
// batches unanswered, as a collector that stalls while the game goes.
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

enum class CollectorFailure { Status500, Reset, LostAnswer };

class LoopbackCollector {
public:
    LoopbackCollector();
    ~LoopbackCollector();
    LoopbackCollector(const LoopbackCollector&) = delete;
    LoopbackCollector& operator=(const LoopbackCollector&) = delete;

    // http://127.0.0.1:<port>/analytics/events
    std::string Url() const;
    void FailNext(int tries, CollectorFailure how);
    // The next `tries` batches get this answer instead, unkept (a captive portal's 200 page, a 400).
    void AnswerNextWith(int tries, int status, std::string body);
    // While held, batches wait in the server unanswered and unkept (at most a minute), then get a 503.
    void Hold(bool hold);
    int Held() const;
    // POSTs that reached the server, answered or not.
    int Batches() const;

    std::vector<std::string> Ids() const;
    std::vector<std::string> Events() const;
    int Duplicates() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace testing_support
