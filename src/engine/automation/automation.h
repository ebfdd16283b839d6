#pragma once
// The test driver QA scripts play the real build with: JSON-lines commands on standard input
// and/or a loopback TCP port, one JSON answer line each. Reading happens on threads; commands run
// on the main thread between frames (Serve). While a client is attached the game is held: it
// advances only inside commands that take frames, always by the fixed frame delta, so a script is
// deterministic. With nobody attached the loop pays one atomic load per frame (Wanted).
// The protocol and every command: docs/automation.md.
#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class Engine;
}

namespace engine::automation {

// What a command answers: its results, or a readable reason it failed.
struct Answer {
    bool ok = true;
    nlohmann::json results = nlohmann::json::object();
    std::string error;
};
Answer Ok(nlohmann::json results = nlohmann::json::object());
Answer Fail(std::string reason);

// Thrown by the argument readers below (and by any handler) for a bad request; it becomes the
// error line.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Argument readers: missing or wrongly typed arguments throw CommandError naming the argument.
std::string ArgString(const nlohmann::json& req, const char* key);
double ArgNumber(const nlohmann::json& req, const char* key);
long long ArgInt(const nlohmann::json& req, const char* key);
bool ArgBool(const nlohmann::json& req, const char* key);
bool HasArg(const nlohmann::json& req, const char* key);
// A number as a person writes it ("10", "2.5").
std::string FormatNumber(double v);

class Automation;
using Handler = std::function<Answer(Automation&, const nlohmann::json& request)>;

struct AutomationConfig {
    bool useStdin = true;     // read commands from inFd, answer on outFd
    int inFd = 0;
    int outFd = 1;
    int port = -1;            // -1: no TCP; 0: any free port (Port() tells which)
    float dt = 1.f / 60.f;    // every held frame's delta
    size_t maxLine = size_t(1) << 20;
};

class Automation {
public:
    Automation(Engine& e, AutomationConfig config);
    ~Automation();
    Automation(const Automation&) = delete;
    Automation& operator=(const Automation&) = delete;

    // The running engine's interface, or null when the run has none.
    static Automation* Current();

    // Opens the transports (the port binds 127.0.0.1 only). False with a reason when the port
    // cannot be opened.
    bool Start(std::string* error = nullptr);
    int Port() const { return m_port; }

    // Later layers add their commands here (a new name, or a replacement for an old one).
    void Register(const std::string& name, Handler handler);
    std::vector<std::string> CommandNames() const;

    // What the frame loop provides. stepFrame runs one whole frame with the given delta;
    // idle runs while the game is held between commands (a window polls its events);
    // screenshot writes the last drawn frame (unset: this run has no window).
    std::function<void(float dt)> stepFrame;
    std::function<void()> idle;
    std::function<bool(const std::string& path, std::string* error)> screenshot;

    // True when a client is attached or a command waits: the loop then calls Serve before its
    // next frame. One atomic load.
    bool Wanted() const { return m_attention.load(std::memory_order_acquire) != 0; }
    // Answers what has arrived and holds the game while a client is attached; returns once none
    // is (the loop runs free frames again) or the run is quitting. End of standard input with no
    // port open quits the run.
    void Serve();

    // One command line in, one answer line out (no newline).
    std::string HandleLine(const std::string& line);

    // For handlers.
    Engine& GetEngine() { return m_engine; }
    float Dt() const { return m_config.dt; }
    // Steps up to n held frames (fewer if the run starts quitting); returns how many ran.
    long long StepFrames(long long n);
    // Steps frames until done() is true or `timeoutSeconds` of real (unscaled) time have passed;
    // the frame count in *frames. False on timeout.
    bool StepUntil(const std::function<bool()>& done, double timeoutSeconds, long long* frames);

private:
    struct Connection;
    struct Item {
        std::string line;
        bool overlong = false;
        std::shared_ptr<Connection> from;
    };
    void Enqueue(Item item);
    void Reply(Connection& c, const std::string& answer);
    void ReadLoop(std::shared_ptr<Connection> c);
    void ListenLoop();
    void Detach(Connection& c);
    std::string OverlongAnswer() const;
    bool Attached() const;

    Engine& m_engine;
    AutomationConfig m_config;
    std::map<std::string, Handler> m_handlers;
    std::atomic<int> m_attention{0};  // attached clients + queued commands
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Item> m_queue;
    std::shared_ptr<Connection> m_stdin;
    std::shared_ptr<Connection> m_client;  // the TCP client, one at a time
    int m_listenFd = -1;
    int m_port = -1;
    std::vector<std::thread> m_threads;
};

// The built-in commands (step, run, wait_for, find, tree, click, ...); the constructor adds them.
void RegisterBuiltins(Automation& a);

}  // namespace engine::automation
