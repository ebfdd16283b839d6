#pragma once
// The collector's HTTP side on cpp-httplib: POST <path> hands the body to an EventCollector.
// The first tries can be made to fail on purpose, to watch a client retry: with a 500, with the
// connection cut before the collector reads the batch, or with the batch kept and the answer cut
// (the client never learns it arrived, and sends it again).
#include "event_collector.h"

#include <httplib.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace services {

enum class CollectorFault { Status500, Reset, LostAnswer };

struct CollectorFaults {
    std::atomic<int> remaining{0};  // tries that fail yet
    CollectorFault kind = CollectorFault::Status500;
};

inline bool ParseCollectorFault(const std::string& text, CollectorFault& out) {
    if (text == "500") out = CollectorFault::Status500;
    else if (text == "reset") out = CollectorFault::Reset;
    else if (text == "lost-answer") out = CollectorFault::LostAnswer;
    else return false;
    return true;
}

// Cuts the connection: the answer advertises a body and sends none of it.
inline void CutAnswer(httplib::Response& res) {
    res.set_content_provider(64, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
}

inline void AddCollectorRoute(httplib::Server& server, const std::string& path, EventCollector& collector,
                              CollectorFaults& faults, bool print) {
    server.set_payload_max_length(EventCollector::kMaxBatchBytes);
    server.Post(path, [&collector, &faults, print](const httplib::Request& req, httplib::Response& res) {
        const bool fail = faults.remaining.fetch_sub(1) > 0;
        if (!fail) faults.remaining.store(0);
        const char* what = "";
        if (fail && faults.kind == CollectorFault::Status500) {
            res.status = 500;
            res.set_content("{\"error\":\"failing on purpose\"}", "application/json");
            what = " (failing on purpose)";
        } else if (fail && faults.kind == CollectorFault::Reset) {
            CutAnswer(res);
            what = " (cut on purpose)";
        } else {
            const CollectorAnswer a = collector.Post(req.body);
            if (fail) {
                CutAnswer(res);
                what = " (kept, answer cut on purpose)";
            } else {
                res.status = a.status;
                res.set_content(a.body, "application/json");
            }
        }
        if (print) {
            std::printf("POST %s %d %zu bytes%s\n", req.path.c_str(), res.status, req.body.size(), what);
            std::fflush(stdout);
        }
    });
}

}  // namespace services
