/*
 * Runs the game as a child process and talks to it over two pipes, one line out and one line back.
 * The constructor forks and starts it, SendLine writes a command and waits for the answer through
 * ReadLine, and Close ends the input and collects what is left with the exit code. Two fields
 * carry the state between calls: m_pid is positive while there is a process to reap, and m_out
 * turns -1 once the game has closed its output.
 */
#include "support/automation_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace testing_support {

AutomationClient::AutomationClient(const std::filesystem::path& dataDir, const std::string& args, bool headless) {
    std::vector<std::string> argv = {CF_GAME_EXE, "--automation", "--data-dir", dataDir.string()};
    if (headless) argv.push_back("--headless");
    // Splits on white space with no quoting, so one argument cannot contain a space.
    std::istringstream words(args);
    for (std::string w; words >> w;) argv.push_back(w);

    int toGame[2], fromGame[2];
    // Close-on-exec drops the pipe ends in the game, while the dup2 copies on 0 and 1 stay open. A
    // spare write end left in the game would keep it from seeing its input close.
    if (pipe2(toGame, O_CLOEXEC) != 0 || pipe2(fromGame, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "cannot make pipes";
        return;
    }
    std::signal(SIGPIPE, SIG_IGN);  // a game that died must fail the test, not end it
    m_pid = fork();
    if (m_pid == 0) {
        dup2(toGame[0], 0);
        dup2(fromGame[1], 1);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 2);
        if (!headless) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        std::vector<char*> cargv;
        for (auto& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        execv(cargv[0], cargv.data());
        // Reached only if execv fails. _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(127);
    }
    close(toGame[0]);
    // While the parent held this write end, reading would never report the end of the game's
    // output.
    close(fromGame[1]);
    m_in = toGame[1];
    m_out = fromGame[0];
    if (m_pid < 0) ADD_FAILURE() << "cannot start " << CF_GAME_EXE;
}

AutomationClient::~AutomationClient() {
    if (m_pid > 0) Kill();
    if (m_in >= 0) close(m_in);
    if (m_out >= 0) close(m_out);
}

// Callers check that m_pid is positive first, since kill with -1 would signal every process it
// may. waitpid then reaps the child.
void AutomationClient::Kill() {
    kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

bool AutomationClient::ReadLine(std::string& line, double limitSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::duration<double>(limitSeconds);
    for (;;) {
        if (const size_t nl = m_buffer.find('\n'); nl != std::string::npos) {
            line = m_buffer.substr(0, nl);
            m_buffer.erase(0, nl + 1);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0 || m_out < 0) return false;
        pollfd p{m_out, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, and the deadline check above decides.
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char chunk[65536];
        const ssize_t n = read(m_out, chunk, sizeof chunk);
        if (n <= 0) {  // the game closed its output: it is ending
            close(m_out);
            m_out = -1;
            return false;
        }
        // A chunk may hold part of a line or several; the surplus waits in m_buffer for the next
        // call.
        m_buffer.append(chunk, size_t(n));
    }
}

nlohmann::json AutomationClient::Send(const nlohmann::json& command) { return SendLine(command.dump()); }

nlohmann::json AutomationClient::SendLine(const std::string& text) {
    auto fail = [&](const std::string& why) {
        ADD_FAILURE() << why << " (command: " << text.substr(0, 200) << ")";
        return nlohmann::json{{"ok", false}, {"error", why}};
    };
    if (m_pid <= 0) return fail("the game is not running");
    const std::string out = text + "\n";
    for (size_t done = 0; done < out.size();) {
        const ssize_t n = write(m_in, out.data() + done, out.size() - done);
        if (n <= 0) return fail("the game stopped reading commands");
        done += size_t(n);
    }
    std::string line;
    // Killing the game here means a late answer cannot be taken for the answer to the next
    // command.
    if (!ReadLine(line, answerLimitSeconds)) {
        Kill();
        return fail("no answer from the game within " + std::to_string(int(answerLimitSeconds)) + " s");
    }
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("the answer is not a JSON object: " + line);
    return j;
}

int AutomationClient::Close() {
    if (m_in >= 0) close(m_in);
    m_in = -1;
    if (m_pid <= 0) return -1;
    // Whatever it prints on the way out (the report) is kept.
    for (std::string line; ReadLine(line, answerLimitSeconds);) m_rest += line + "\n";
    m_rest += m_buffer;
    m_buffer.clear();
    if (m_out >= 0) {  // still open after the limit: the game hangs on its way out
        ADD_FAILURE() << "the game did not end within " << answerLimitSeconds << " s of its input closing";
        Kill();
        return -1;
    }
    int status = 0;
    const pid_t pid = m_pid;
    // Cleared before waiting, so the destructor does not signal a pid that has been reaped.
    m_pid = -1;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
