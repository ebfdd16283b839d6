/*
 * Runs JSON commands, one per line, from a configured descriptor pair or a single loopback socket
 * client, and answers each with one line of JSON. Reader threads split the input into lines and
 * put them on a shared queue; Serve takes them off, runs the handlers on the thread that called it
 * and replies to the connection each line came from. The queue and the client pointer are guarded
 * by m_mutex, a connection's writes and closed flag by its own writeMutex. m_attention goes up for
 * each queued line and opened connection, and down again when one is taken or detached.
 */
#include "engine/automation/automation.h"

#include "engine/app/app_services.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/runtime/engine.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine::automation {

Answer Ok(nlohmann::json results) {
    Answer a;
    a.results = std::move(results);
    return a;
}

Answer Fail(std::string reason) {
    Answer a;
    a.ok = false;
    a.error = std::move(reason);
    return a;
}

// %g keeps six significant digits, so 0.5 stays 0.5 but 1234567 becomes 1.23457e+06.
std::string FormatNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

bool HasArg(const nlohmann::json& req, const char* key) { return req.is_object() && req.contains(key); }

namespace {
// The reference points into the request, so it is valid only as long as the request is.
const nlohmann::json& Need(const nlohmann::json& req, const char* key, const char* what) {
    if (!HasArg(req, key)) throw CommandError(std::string("missing argument \"") + key + "\" (" + what + ")");
    return req.at(key);
}
[[noreturn]] void WrongType(const char* key, const char* what, const nlohmann::json& got) {
    throw CommandError(std::string("argument \"") + key + "\" must be " + what + ", got " + got.dump());
}
}  // namespace

std::string ArgString(const nlohmann::json& req, const char* key) {
    const auto& v = Need(req, key, "a string");
    if (!v.is_string()) WrongType(key, "a string", v);
    return v.get<std::string>();
}

double ArgNumber(const nlohmann::json& req, const char* key) {
    const auto& v = Need(req, key, "a number");
    if (!v.is_number()) WrongType(key, "a number", v);
    const double d = v.get<double>();
    if (!std::isfinite(d)) WrongType(key, "a finite number", v);
    return d;
}

long long ArgInt(const nlohmann::json& req, const char* key) {
    const auto& v = Need(req, key, "a whole number");
    if (v.is_number_integer()) return v.get<long long>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // A float is accepted when it holds a whole number, so 3.0 passes and 3.5 does not. The
        // bound lies just under 2^53, up to which a double holds every whole number exactly.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15) return static_cast<long long>(d);
    }
    WrongType(key, "a whole number", v);
}

bool ArgBool(const nlohmann::json& req, const char* key) {
    const auto& v = Need(req, key, "true or false");
    if (!v.is_boolean()) WrongType(key, "true or false", v);
    return v.get<bool>();
}

// --- transports ---

struct Automation::Connection {
    // A socket uses one descriptor for both directions, standard input a separate pair. After a
    // socket is closed both are -1, which tells Reply to drop the answer.
    int inFd = -1;
    int outFd = -1;
    bool socket = false;
    std::mutex writeMutex;
    bool closed = false;  // under writeMutex
    // Holds the start of a line whose newline has not arrived yet; it lives here because a line
    // can span several reads.
    std::string buffer;
    bool overlong = false;
};

namespace {
bool WriteAll(int fd, const std::string& s, bool socket) {
    size_t done = 0;
    while (done < s.size()) {
        // Writing to a peer that has gone raises SIGPIPE, which ends the process by default;
        // MSG_NOSIGNAL turns that into an error return. The flag exists only for send, which works
        // only on sockets, hence the two calls.
        const ssize_t n = socket ? ::send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL)
                                 : ::write(fd, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool Blank(const std::string& s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r') return false;
    return true;
}
}  // namespace

Automation::Automation(Engine& e, AutomationConfig config) : m_engine(e), m_config(config) {
    m_engine.Provide<Automation>(this);
    RegisterBuiltins(*this);
}

Automation::~Automation() {
    // The readers must have ended before the descriptors they poll are closed. They look at the
    // flag at least every 50 ms when idle, so the joins below are short.
    m_stop = true;
    for (auto& t : m_threads)
        if (t.joinable()) t.join();
    if (m_client && m_client->inFd >= 0) ::close(m_client->inFd);
    if (m_listenFd >= 0) ::close(m_listenFd);
    // Another instance may have taken the slot since, and that one must stay registered.
    if (m_engine.Find<Automation>() == this) m_engine.Provide<Automation>(nullptr);
}

Automation* Automation::Current() {
    Engine* e = Engine::TryGet();
    return e ? e->Find<Automation>() : nullptr;
}

// Registering a name again replaces the earlier handler, so a built-in command can be overridden.
void Automation::Register(const std::string& name, Handler handler) { m_handlers[name] = std::move(handler); }

std::vector<std::string> Automation::CommandNames() const {
    std::vector<std::string> out;
    for (auto& [name, h] : m_handlers) out.push_back(name);
    return out;
}

bool Automation::Start(std::string* error) {
    // A negative port means no socket at all. Both transports may run side by side, and with
    // neither configured Start still succeeds.
    if (m_config.port >= 0) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            if (error) *error = std::string("cannot open a socket: ") + std::strerror(errno);
            return false;
        }
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never other interfaces: anyone could drive the game
        addr.sin_port = htons(static_cast<uint16_t>(m_config.port));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 2) != 0) {
            if (error) *error = "cannot listen on 127.0.0.1:" + std::to_string(m_config.port) + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        // With port 0 the system picks a free port, so the real number is read back before it is
        // stored and logged.
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        // Set before the thread starts, because ListenLoop polls it from its first pass.
        m_listenFd = fd;
        Log::Info("automation: listening on 127.0.0.1:{}", m_port);
        m_threads.emplace_back([this] { ListenLoop(); });
    }
    if (m_config.useStdin) {
        m_stdin = std::make_shared<Connection>();
        m_stdin->inFd = m_config.inFd;
        m_stdin->outFd = m_config.outFd;
        // Counted before the reader starts, so that the matching decrement in Detach cannot come
        // first.
        m_attention.fetch_add(1);
        m_threads.emplace_back([this, c = m_stdin] { ReadLoop(c); });
    }
    return true;
}

void Automation::Enqueue(Item item) {
    {
        // The line and its count change under one lock, and Serve takes them off the same way, so
        // the two stay in step.
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(item));
        m_attention.fetch_add(1, std::memory_order_release);
    }
    m_wake.notify_all();
}

void Automation::Detach(Connection& c) {
    {
        std::lock_guard w(c.writeMutex);
        // The closed flag lets a connection be uncounted only once, however often this is called.
        // The two locks are taken one after the other and never nested, so their order cannot
        // deadlock.
        if (c.closed) return;
        c.closed = true;
    }
    {
        std::lock_guard lock(m_mutex);
        m_attention.fetch_sub(1, std::memory_order_release);
    }
    m_wake.notify_all();
}

bool Automation::Attached() const {
    auto open = [](const std::shared_ptr<Connection>& c) {
        if (!c) return false;
        std::lock_guard w(c->writeMutex);
        return !c->closed;
    };
    // The shared pointer is copied under the lock and examined after it, which keeps the
    // connection alive even if ListenLoop drops it meanwhile.
    std::shared_ptr<Connection> client;
    {
        std::lock_guard lock(m_mutex);
        client = m_client;
    }
    return open(m_stdin) || open(client);
}

// Reads what is there and queues each whole line; false at end of input.
static bool ReadSome(int fd, std::string& buffer, bool& overlong, size_t maxLine,
                     const std::function<void(std::string, bool)>& line) {
    char chunk[65536];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    // An interrupted or empty read means try again later, while zero bytes or a real error ends
    // the connection.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (n <= 0) return false;
    size_t start = 0;
    for (ssize_t i = 0; i < n; ++i) {
        if (chunk[i] != '\n') continue;
        if (!overlong) buffer.append(chunk + start, size_t(i) - start);
        // A line that is too long is reported once, when its newline arrives, and without its
        // text.
        if (overlong || buffer.size() > maxLine) line({}, true);
        else if (!Blank(buffer)) line(std::move(buffer), false);
        // The callback may have moved the string away, which leaves its contents unspecified, so
        // it is cleared before reuse.
        buffer.clear();
        overlong = false;
        start = size_t(i) + 1;
    }
    if (!overlong) {
        buffer.append(chunk + start, size_t(n) - start);
        if (buffer.size() > maxLine) {  // drop the rest of it as it comes, never hold it all
            overlong = true;
            buffer.clear();
        }
    }
    return true;
}

void Automation::ReadLoop(std::shared_ptr<Connection> c) {
    while (!m_stop) {
        pollfd p{c->inFd, POLLIN, 0};
        // The 50 ms timeout is what lets the loop see m_stop while no input comes.
        const int r = ::poll(&p, 1, 50);
        if (r < 0 && errno != EINTR) break;
        if (r <= 0) continue;
        const bool more = ReadSome(c->inFd, c->buffer, c->overlong, m_config.maxLine, [&](std::string l, bool overlong) {
            Enqueue({std::move(l), overlong, c});
        });
        if (!more) break;
    }
    // A last line without its newline still counts.
    if (!c->overlong && !Blank(c->buffer)) Enqueue({std::move(c->buffer), false, c});
    // This comes after the last line is queued, so Serve cannot find the connection closed while a
    // line from it is still to come.
    Detach(*c);
}

void Automation::ListenLoop() {
    std::shared_ptr<Connection> client;
    while (!m_stop) {
        // poll skips negative descriptors, so -1 keeps the second entry idle while no client is
        // attached. A client accepted in this pass is therefore first read in the next one.
        pollfd p[2] = {{m_listenFd, POLLIN, 0}, {client ? client->inFd : -1, POLLIN, 0}};
        const int r = ::poll(p, 2, 50);
        if (r < 0 && errno != EINTR) break;
        if (r <= 0) continue;
        if (p[0].revents & POLLIN) {
            const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0 && client) {
                // The refusal is a normal JSON answer, so a second client can read why it was
                // turned away before its socket is closed.
                WriteAll(fd, R"({"ok":false,"error":"another client is attached; one at a time"})" "\n", true);
                ::close(fd);
            } else if (fd >= 0) {
                client = std::make_shared<Connection>();
                client->inFd = client->outFd = fd;
                client->socket = true;
                {
                    std::lock_guard lock(m_mutex);
                    m_client = client;
                    m_attention.fetch_add(1, std::memory_order_release);
                }
                m_wake.notify_all();
                Log::Info("automation: client attached");
            }
        }
        // Hang-up and error are handled by reading too: the read returns whatever is left and then
        // reports the end.
        if (client && (p[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            const bool more = ReadSome(client->inFd, client->buffer, client->overlong, m_config.maxLine,
                                       [&](std::string l, bool overlong) { Enqueue({std::move(l), overlong, client}); });
            if (!more) {
                Detach(*client);
                {
                    // Reply holds the same mutex while writing, so it never writes to a descriptor
                    // number that has been closed and perhaps handed out again.
                    std::lock_guard w(client->writeMutex);
                    ::close(client->inFd);
                    client->inFd = client->outFd = -1;
                }
                {
                    std::lock_guard lock(m_mutex);
                    if (m_client == client) m_client.reset();
                }
                client.reset();
                Log::Info("automation: client left; the game runs on");
            }
        }
    }
}

void Automation::Reply(Connection& c, const std::string& answer) {
    std::lock_guard w(c.writeMutex);
    // Only a closed socket is skipped. Standard input that has ended keeps its output descriptor,
    // so lines queued before the end still get their answers.
    if (c.outFd < 0) return;
    // A client that went away mid-answer loses the answer, never the game.
    WriteAll(c.outFd, answer + "\n", c.socket);
}

void Automation::Serve() {
    for (;;) {
        for (;;) {
            Item item;
            {
                std::lock_guard lock(m_mutex);
                if (m_queue.empty()) break;
                item = std::move(m_queue.front());
                m_queue.pop_front();
                m_attention.fetch_sub(1, std::memory_order_release);
            }
            const std::string answer = item.overlong ? OverlongAnswer() : HandleLine(item.line);
            if (item.from) Reply(*item.from, answer);
            // Lines still queued after a quit request stay unanswered.
            if (m_engine.App().QuitRequested()) return;
        }
        if (m_engine.App().QuitRequested()) return;
        if (!Attached()) {
            bool empty;
            {
                // A line may have been queued between the drain above and the check for open
                // connections, so the queue is looked at once more before giving up.
                std::lock_guard lock(m_mutex);
                empty = m_queue.empty();
            }
            if (!empty) continue;
            // When standard input is the only transport, its end also ends the game. With a
            // listening socket Serve just returns and the game runs on.
            if (m_config.useStdin && m_listenFd < 0) m_engine.App().Quit();
            return;
        }
        if (idle) idle();
        if (m_engine.App().QuitRequested()) return;
        std::unique_lock lock(m_mutex);
        // The predicate looks only at the queue, so a new line wakes this at once, while a
        // connection that closes is noticed when the wait times out. A set idle callback shortens
        // the wait to 10 ms so that it is called more often.
        m_wake.wait_for(lock, std::chrono::milliseconds(idle ? 10 : 50), [&] { return !m_queue.empty(); });
    }
}

std::string Automation::OverlongAnswer() const {
    nlohmann::ordered_json out;
    out["ok"] = false;
    out["error"] = "line longer than " + std::to_string(m_config.maxLine) + " bytes";
    return out.dump();
}

std::string Automation::HandleLine(const std::string& line) {
    nlohmann::ordered_json out;
    nlohmann::json req;
    Answer a;
    if (line.size() > m_config.maxLine) return OverlongAnswer();
    {
        try {
            req = nlohmann::json::parse(line);
        } catch (const nlohmann::json::parse_error& e) {
            std::string what = e.what();
            // Cuts the library's exception tag from the front so that the message starts at the
            // words that describe the error.
            if (auto colon = what.find("parse error"); colon != std::string::npos) what = what.substr(colon);
            a = Fail("bad JSON: " + what);
        }
        // Each check runs only while the answer is still good, so the client gets the first
        // problem found and not a later one that follows from it.
        if (a.ok && !req.is_object()) a = Fail(std::string("a command is a JSON object, got ") + req.type_name());
        if (a.ok && (!req.contains("cmd") || !req["cmd"].is_string()))
            a = Fail("missing \"cmd\" (the command's name, a string)");
        if (a.ok) {
            const std::string cmd = req["cmd"].get<std::string>();
            auto it = m_handlers.find(cmd);
            if (it == m_handlers.end()) {
                std::string known;
                for (auto& [name, h] : m_handlers) known += (known.empty() ? "" : ", ") + name;
                a = Fail("unknown command \"" + cmd + "\"; commands: " + known);
            } else {
                try {
                    // Whatever a handler throws as a standard exception becomes a failed answer,
                    // so one bad command does not end the session. A CommandError is shown as it
                    // is, others are marked as failed.
                    a = it->second(*this, req);
                } catch (const CommandError& e) {
                    a = Fail(cmd + ": " + e.what());
                } catch (const std::exception& e) {
                    a = Fail(cmd + " failed: " + e.what());
                }
            }
        }
    }
    out["ok"] = a.ok;
    // The names ok, error and id belong to the reply itself, so results using them are left out.
    // Results that are not an object are dropped whole.
    if (a.ok && a.results.is_object())
        for (auto& [k, v] : a.results.items())
            if (k != "ok" && k != "error" && k != "id") out[k] = v;
    if (!a.ok) out["error"] = a.error.empty() ? "failed" : a.error;
    // The id is echoed on failures as well, so a client can match each answer to its request; a
    // line that did not parse has none to echo.
    if (req.is_object() && req.contains("id")) out["id"] = req["id"];
    // Invalid UTF-8, such as bytes from a file name, is replaced here, where the default would
    // throw. Compact output escapes line breaks inside strings, which keeps the answer on one
    // line.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Returns the frames really run, which is fewer than n once a quit is requested and 0 when n is
// zero or negative.
long long Automation::StepFrames(long long n) {
    long long done = 0;
    for (; done < n && !m_engine.App().QuitRequested(); ++done) {
        if (stepFrame) stepFrame(m_config.dt);
        else m_engine.Step(m_config.dt, m_config.dt);
    }
    return done;
}

bool Automation::StepUntil(const std::function<bool()>& done, double timeoutSeconds, long long* frames) {
    const double start = m_engine.GetClock().RealTime();
    long long n = 0;
    // The condition is tested before any step, so one that already holds costs no frames and
    // succeeds even with a timeout of zero.
    bool ok = done();
    // The small margin absorbs rounding in the summed clock: with a timeout of 1 s, an elapsed
    // 0.9999999999 counts as reached and does not cost one more frame.
    while (!ok && m_engine.GetClock().RealTime() - start < timeoutSeconds - 1e-9 && !m_engine.App().QuitRequested()) {
        StepFrames(1);
        ++n;
        ok = done();
    }
    if (frames) *frames = n;
    return ok;
}

}  // namespace engine::automation
