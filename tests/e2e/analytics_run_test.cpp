// Analytics from the real binary: a headless bot run of two matches leaves its events in
// analytics.jsonl in order, and writing them changes nothing of the run's report; with the services
// server as the collector, failing its first tries on purpose, every event arrives once, the last
// ones after a restart from the outbox. The collector itself keeps each id once and refuses junk.
#include "support/engine_fixture.h"
#include "support/run_game.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// crashfire_services on a free port with extra arguments, stopped (SIGTERM) when the object goes.
class Collector {
public:
    explicit Collector(std::vector<std::string> extra) {
        int out[2];
        if (pipe(out) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            const std::string root = (fs::path(CF_SOURCE_DIR) / "tools" / "services" / "example").string();
            std::vector<std::string> args = {CF_SERVICES_EXE, "--root", root, "--port", "0"};
            args.insert(args.end(), extra.begin(), extra.end());
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(CF_SERVICES_EXE, argv.data());
            _exit(127);
        }
        close(out[1]);
        m_out = fdopen(out[0], "r");
        char line[1024];
        if (m_out && fgets(line, sizeof line, m_out)) {
            const std::string first = line;
            const size_t at = first.find("http://");
            if (at != std::string::npos) m_base = first.substr(at, first.find_last_not_of("\r\n") - at + 1);
        }
    }
    ~Collector() { Stop(); }
    std::string Url() const { return m_base + "analytics/events"; }
    std::string Stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
            char buf[4096];
            size_t n;
            while (m_out && (n = fread(buf, 1, sizeof buf, m_out)) > 0) m_rest.append(buf, n);
            if (m_out) fclose(m_out);
            m_out = nullptr;
        }
        return m_rest;
    }

private:
    pid_t m_pid = -1;
    FILE* m_out = nullptr;
    std::string m_base, m_rest;
};

std::vector<json> JsonLines(const fs::path& file) {
    std::vector<json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
}

std::vector<std::string> Described(const std::vector<json>& events) {
    std::vector<std::string> out;
    for (const json& e : events) {
        std::string s = e.value("status", e.value("category", "?"));
        for (const auto& p : e.value("progression", json::array())) s += " " + p.get<std::string>();
        out.push_back(s);
    }
    return out;
}

std::vector<std::string> Ids(const std::vector<json>& events) {
    std::vector<std::string> out;
    for (const json& e : events) out.push_back(e.at("id").get<std::string>());
    return out;
}

std::string ReadLog(const fs::path& dir) {
    std::ifstream in(dir / "crashfire.log");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const char* const kTwoMatches = "--headless --autoplay --matches 2 --seed 1 --seconds 900 --report json ";

// The two career levels the bot wins from the menu: play sends the start of level 0; the next
// button reloads the match for level 1 without the level selection, so no second start.
const std::vector<std::string> kTwoWins = {
    "start ModeNo0 EnvironmentNo0 LevelNo0",
    "complete ModeNo0 EnvironmentNo0 LevelNo0",
    "complete ModeNo0 EnvironmentNo0 LevelNo1",
};

TEST(AnalyticsRun, TwoBotMatchesLeaveTheirEventsInOrderAndTheReportUnchanged) {
    const fs::path dir = testing_support::MakeTempDir("crashfire-analytics");
    const auto run = testing_support::RunGameIn(dir, kTwoMatches);
    ASSERT_EQ(run.code, 0) << run.out;
    const std::vector<json> events = JsonLines(dir / "analytics.jsonl");
    EXPECT_EQ(Described(events), kTwoWins);
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i]["seq"], static_cast<int>(i) + 1);
    const std::vector<std::string> ids = Ids(events);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), events.size());

    // The same run where no event can be mirrored (a folder stands where the file goes): the
    // matches and the frame count come out the same.
    const fs::path blocked = testing_support::MakeTempDir("crashfire-analytics-blocked");
    fs::create_directories(blocked / "analytics.jsonl");
    const auto same = testing_support::RunGameIn(blocked, kTwoMatches);
    ASSERT_EQ(same.code, 0);
    const json a = json::parse(run.out), b = json::parse(same.out);
    EXPECT_EQ(a["matches"], b["matches"]);
    EXPECT_EQ(a["frames"], b["frames"]);
    EXPECT_EQ(a["matches"].size(), 2u);
    EXPECT_NE(ReadLog(blocked).find("events are not mirrored"), std::string::npos);
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::remove_all(blocked, ec);
}

TEST(AnalyticsRun, ACollectorThatFailsItsFirstTriesGetsEveryEventOnceAcrossARestart) {
    for (const char* how : {"500", "reset", "lost-answer"}) {
        SCOPED_TRACE(how);
        const fs::path dir = testing_support::MakeTempDir("crashfire-analytics-upload");
        const fs::path kept = dir / "collected.jsonl";
        Collector collector({"--events", kept.string(), "--fail-first", "2", "--fail-with", how});
        ASSERT_FALSE(collector.Url().empty());
        const auto run = testing_support::RunGameIn(dir, std::string(kTwoMatches) + "--analytics-url " + collector.Url());
        ASSERT_EQ(run.code, 0);
        // Later starts deliver what the first left in the outbox (its last events come as it ends);
        // a loaded machine may need more than one short menu run for the loopback answers.
        const std::vector<json> mirrored = JsonLines(dir / "analytics.jsonl");
        EXPECT_EQ(Described(mirrored), kTwoWins);
        std::vector<std::string> want = Ids(mirrored), got;
        std::sort(want.begin(), want.end());
        for (int start = 0; start < 5 && got != want; ++start) {
            const auto again = testing_support::RunGameIn(
                dir, "--headless --scene MainMenu --frames 6000 --analytics-url " + collector.Url());
            ASSERT_EQ(again.code, 0);
            got = Ids(JsonLines(kept));
            std::sort(got.begin(), got.end());
        }
        const std::string served = collector.Stop();
        EXPECT_EQ(got, want) << served;
        EXPECT_EQ(Ids(JsonLines(kept)).size(), want.size()) << "each id kept once";
        EXPECT_NE(served.find("on purpose"), std::string::npos) << served;
        const std::string log = ReadLog(dir);
        EXPECT_NE(log.find("next try in"), std::string::npos) << log;
        EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

size_t Collect(char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

// POSTs `body` and returns "<status> <answer>".
std::string Post(const std::string& url, const std::string& body) {
    CURL* c = curl_easy_init();
    std::string answer;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 10L);
    long status = 0;
    if (curl_easy_perform(c) == CURLE_OK) curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(c);
    return std::to_string(status) + " " + answer;
}

TEST(AnalyticsCollector, KeepsEachIdOnceAcrossItsOwnRestartAndRefusesJunkWhole) {
    const fs::path dir = testing_support::MakeTempDir("crashfire-collector");
    const fs::path kept = dir / "collected.jsonl";
    {
        Collector collector({"--events", kept.string()});
        EXPECT_EQ(Post(collector.Url(), R"({"events":[{"id":"a","n":1},{"id":"b"}]})"), R"(200 {"duplicates":0,"stored":2})");
        EXPECT_EQ(Post(collector.Url(), R"({"events":[{"id":"b"},{"id":"c"}]})"), R"(200 {"duplicates":1,"stored":1})");
        const struct {
            const char* body;
        } junk[] = {{"not json"}, {R"({"events":{}})"}, {R"({"events":[{"id":"d"},{"n":2}]})"}, {R"({"events":[{"id":""}]})"}};
        for (const auto& j : junk) EXPECT_EQ(Post(collector.Url(), j.body).substr(0, 4), "400 ") << j.body;
    }
    Collector restarted({"--events", kept.string()});
    EXPECT_EQ(Post(restarted.Url(), R"({"events":[{"id":"a"},{"id":"d"}]})"), R"(200 {"duplicates":1,"stored":1})");
    restarted.Stop();
    EXPECT_EQ(Ids(JsonLines(kept)), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(JsonLines(kept)[0]["n"], 1);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
