// The game's services server for development: serves the files of a folder (the ad flags, and the
// promotion files) over plain HTTP on the loopback interface, so the game can be run against it by
// hand or by a test. Query strings are ignored (the game appends the time to the flags address).
// POST /analytics/events is the analytics collector (collector_route.h).
//   crashfire_services --root tools/services/example --port 8080
#include "collector_route.h"
#include "event_collector.h"

#include <CLI/CLI.hpp>
#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pthread.h>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

const char* ContentType(const fs::path& p) {
    const std::string ext = p.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

// The file under `root` that `path` names, or empty: nothing outside the root, no hidden files.
fs::path Resolve(const fs::path& root, const std::string& path) {
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos) return {};
    const fs::path rel = fs::path(path.substr(1)).lexically_normal();
    if (rel.empty() || rel.is_absolute() || *rel.begin() == "..") return {};
    for (const auto& part : rel)
        if (!part.empty() && part.string()[0] == '.') return {};
    std::error_code ec;
    const fs::path full = fs::weakly_canonical(root / rel, ec);
    if (ec || !fs::is_regular_file(full, ec)) return {};
    // A link inside the root must not lead out of it.
    const auto [r, f] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    if (r != root.end()) return {};
    return full;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Crashfire services: serves a folder's files (ad flags, promotion files) over HTTP", "crashfire_services"};
    std::string root, bind = "127.0.0.1";
    int port = 8080;
    cli.add_option("--root", root, "Folder whose files are served")->required()->check(CLI::ExistingDirectory);
    cli.add_option("--port", port, "TCP port (0: any free port)")->check(CLI::Range(0, 65535));
    cli.add_option("--bind", bind, "Address to listen on (default 127.0.0.1: this machine only)");
    std::string eventsFile, failWith = "500";
    int failFirst = 0;
    cli.add_option("--events", eventsFile, "JSON-lines file the collected analytics events are kept in (default: memory)");
    cli.add_option("--fail-first", failFirst, "Fail the collector's first N batches on purpose")->check(CLI::NonNegativeNumber);
    cli.add_option("--fail-with", failWith, "How they fail: 500, reset (cut before reading) or lost-answer (kept, answer cut)")
        ->check(CLI::IsMember({"500", "reset", "lost-answer"}));
    CLI11_PARSE(cli, argc, argv);

    std::error_code ec;
    const fs::path rootPath = fs::canonical(root, ec);
    if (ec) {
        std::fprintf(stderr, "crashfire_services: --root %s: %s\n", root.c_str(), ec.message().c_str());
        return 2;
    }

    // Ctrl-C and kill end the server cleanly: a thread waits for them rather than a handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    server.set_keep_alive_max_count(10);
    services::EventCollector collector(eventsFile);
    services::CollectorFaults faults;
    faults.remaining = failFirst;
    services::ParseCollectorFault(failWith, faults.kind);
    services::AddCollectorRoute(server, "/analytics/events", collector, faults, true);
    server.Get(".*", [&rootPath](const httplib::Request& req, httplib::Response& res) {
        const fs::path file = Resolve(rootPath, req.path);
        std::string body;
        if (file.empty()) {
            res.status = 404;
            res.set_content("not found\n", "text/plain");
        } else {
            std::ifstream in(file, std::ios::binary);
            body.assign(std::istreambuf_iterator<char>(in), {});
            res.status = 200;
            res.set_content(body, ContentType(file));
        }
        std::printf("GET %s%s%s %d %zu bytes\n", req.path.c_str(), req.params.empty() ? "" : "?",
                    req.params.empty() ? "" : httplib::detail::params_to_query_str(req.params).c_str(), res.status,
                    res.body.size());
        std::fflush(stdout);
    });

    const int bound = port == 0 ? server.bind_to_any_port(bind) : (server.bind_to_port(bind, port) ? port : -1);
    if (bound <= 0) {
        std::fprintf(stderr, "crashfire_services: cannot listen on %s:%d\n", bind.c_str(), port);
        return 1;
    }
    std::printf("crashfire_services: serving %s on http://%s:%d/\n", rootPath.c_str(), bind.c_str(), bound);
    std::fflush(stdout);

    std::thread waiter([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.stop();
    });
    server.listen_after_bind();
    // Stopped by a signal, the waiter is done; stopped otherwise, wake it.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    std::printf("crashfire_services: stopped\n");
    return 0;
}
