#pragma once
// Drives the real game binary through its automation interface: starts
// `crashfire --automation --headless --data-dir DIR ...` with pipes on its standard input and
// output, sends one command line and reads its answer line. A game that stops answering fails
// the test after `answerLimitSeconds` instead of hanging it.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace testing_support {

class AutomationClient {
public:
    // `args`: more of the game's flags, split at spaces. `headless` false: an offscreen window
    // (SDL's offscreen video driver, dummy audio), so screenshots work.
    explicit AutomationClient(const std::filesystem::path& dataDir, const std::string& args = "", bool headless = true);
    ~AutomationClient();
    AutomationClient(const AutomationClient&) = delete;
    AutomationClient& operator=(const AutomationClient&) = delete;

    // The answer to one command; {"ok":false,"error":...} (and a test failure) when the game
    // answers nothing in time, has gone, or answers something that is not JSON.
    nlohmann::json Send(const nlohmann::json& command);
    // The same for a raw line (bad JSON on purpose).
    nlohmann::json SendLine(const std::string& line);
    // Closes the game's standard input and waits for it: its exit code (-1: killed or lost).
    int Close();
    // What the game printed after the last answer (the --report json line, say), once closed.
    const std::string& Rest() const { return m_rest; }
    bool Running() const { return m_pid > 0; }

    double answerLimitSeconds = 60.0;

private:
    bool ReadLine(std::string& line, double limitSeconds);
    void Kill();

    pid_t m_pid = -1;
    int m_in = -1;   // the game's standard input
    int m_out = -1;  // its standard output
    std::string m_buffer;
    std::string m_rest;
};

}  // namespace testing_support
