// The services server and the game together, as a person runs them by hand: crashfire_services
// serves a folder on the loopback interface, the game started with --services-url asks it for the
// flags once and applies them; --offline asks nothing; a broken or oversized flags file leaves the
// run going with a logged error. The server serves nothing outside its folder.
#include "support/engine_fixture.h"
#include "support/run_game.h"

#include "engine/app/app_services.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// crashfire_services on a free port, stopped (SIGTERM) when the object goes.
class Services {
public:
    explicit Services(const fs::path& root) {
        int out[2];
        if (pipe(out) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(CF_SERVICES_EXE, CF_SERVICES_EXE, "--root", root.c_str(), "--port", "0", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        m_out = fdopen(out[0], "r");
        char line[1024];
        // "crashfire_services: serving DIR on http://127.0.0.1:PORT/"
        if (m_out && fgets(line, sizeof line, m_out)) {
            m_first = line;
            const size_t at = m_first.find("http://");
            if (at != std::string::npos) m_base = m_first.substr(at, m_first.find_last_not_of("\r\n") - at + 1);
        }
    }
    ~Services() { Stop(); }
    const std::string& Base() const { return m_base; }
    // Ends the server and returns what it printed after its first line.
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
    std::string m_first, m_base, m_rest;
};

std::string ReadLog(const fs::path& dir) {
    std::ifstream in(dir / "crashfire.log");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The game asks the device whether it has a network before it sends anything; a machine with only
// its loopback interface (some sandboxes) says no, and the game rightly stays quiet there.
bool MachineHasANetwork() { return engine::AppServices(false).InternetReachability() != engine::Reachability::NotReachable; }

const fs::path kExample = fs::path(CF_SOURCE_DIR) / "tools" / "services" / "example";

// Through the menus into a match and its end: one request for the whole run, scene loads and all.
TEST(Services, TheGameAppliesTheExampleFlagsOnceAndOfflineAsksNothing) {
    if (!MachineHasANetwork()) GTEST_SKIP() << "no network interface besides loopback: the game sends nothing";
    for (const bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        Services services(kExample);
        ASSERT_EQ(services.Base().rfind("http://127.0.0.1:", 0), 0u) << services.Base();
        const fs::path dir = testing_support::MakeTempDir("crashfire-services");
        const auto run = testing_support::RunGameIn(
            dir, "--headless --autoplay --seed 1 --matches 1 --seconds 900 --services-url " + services.Base() +
                     (offline ? " --offline" : ""));
        const std::string served = services.Stop();
        EXPECT_EQ(run.code, 0);
        const std::string log = ReadLog(dir);
        EXPECT_EQ(Count(log, "ad flags applied for com.crashfire.game"), offline ? 0 : 1) << log;
        EXPECT_EQ(Count(served, "GET /ad_flags.json?time="), offline ? 0 : 1) << served;
        // Each promotion file at most once per start, never again for the match. A quick run may end
        // before the later ones arrive (the pictures come one by one; an exit cancels what is in
        // flight): the complete set is checked by the broken-set run below. List 1's house ad
        // picks its first picture, list 2's (this app named first) its second.
        for (const char* file : {"links.json", "names.json", "house_ad.json", "game1.png", "game2.png", "game3.png",
                                 "game4.png", "game5.png", "house_ad_first.png", "house_ad_second.png"})
            for (const char* list : {"list1/", "list2/"})
                EXPECT_LE(Count(served, std::string("GET /promo/") + list + file), offline ? 0 : 1) << list << file;
        EXPECT_EQ(Count(served, "list1/house_ad_second.png"), 0);
        EXPECT_EQ(Count(served, "list2/house_ad_first.png"), 0);
        if (!offline) {
            EXPECT_NE(served.find(" 200 "), std::string::npos) << served;
        }
        EXPECT_EQ(Count(log, "scene \"GamePlay\" loaded"), 1) << log;
        EXPECT_EQ(Count(log, "[error]"), 0) << log;
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

TEST(Services, ABrokenOrHugeFlagsFileLeavesTheRunGoingWithALoggedError) {
    if (!MachineHasANetwork()) GTEST_SKIP() << "no network interface besides loopback: the game sends nothing";
    struct Case {
        const char* name;
        std::string body;
        const char* logged;
    };
    const Case cases[] = {
        {"cut off", R"({"games":[{"BundleId":"com.crashfire.game"},{"BundleId":"com.cr)", "ad flags: body refused"},
        {"huge", std::string(1 << 20, '{'), "ad flags download failed: answer larger than 65536 bytes"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0{\xff\xfe{\0}}\0", 16), "ad flags: record 1 is not valid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = testing_support::MakeTempDir("crashfire-services-root");
        std::ofstream(root / "ad_flags.json", std::ios::binary) << c.body;
        Services services(root);
        const fs::path dir = testing_support::MakeTempDir("crashfire-services");
        const auto run = testing_support::RunMenuFor(dir, 2, "--services-url " + services.Base());
        services.Stop();
        EXPECT_EQ(run.code, 0);
        const std::string log = ReadLog(dir);
        EXPECT_EQ(Count(log, c.logged), 1) << log;
        EXPECT_EQ(Count(log, "ad flags applied"), 0) << log;
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::remove_all(root, ec);
    }
}

// A promotion folder gone wrong: files missing, cut off, in odd encodings or not what they say,
// pictures huge or broken. The run goes on to its end, each fault logged once under its name.
TEST(Services, ABrokenPromotionSetLeavesTheRunGoingWithEachFaultLogged) {
    if (!MachineHasANetwork()) GTEST_SKIP() << "no network interface besides loopback: the game sends nothing";
    const fs::path root = testing_support::MakeTempDir("crashfire-services-root");
    fs::copy(kExample, root, fs::copy_options::recursive);
    const fs::path l1 = root / "promo" / "list1";
    const fs::path l2 = root / "promo" / "list2";
    auto write = [](const fs::path& p, const std::string& body) { std::ofstream(p, std::ios::binary | std::ios::trunc) << body; };
    write(l1 / "links.json", R"({"Gameurl1":"https://store.exa)");
    write(l1 / "names.json", "{\"GameName1\":\"Caf\xE9 Racer\"}");  // Latin-1
    fs::remove(l1 / "game2.png");
    write(l1 / "game3.png", "<html>not found</html>");
    {
        std::ifstream in(l1 / "game4.png", std::ios::binary);
        std::string png((std::istreambuf_iterator<char>(in)), {});
        write(l1 / "game4.png", png.substr(0, png.size() / 2));
    }
    write(l1 / "game5.png", std::string(2 << 20, 'x'));  // past the picture cap
    write(l1 / "house_ad.json", std::string("\xFF\xFE{\0}\0", 6));  // UTF-16, no keys
    fs::remove(l2 / "links.json");
    Services services(root);
    const fs::path dir = testing_support::MakeTempDir("crashfire-services");
    // Fourteen downloads one after another on a loaded machine: a longer menu run than for the flags.
    const auto run = testing_support::RunGameIn(dir, "--headless --scene MainMenu --frames 40000 --services-url " +
                                                         services.Base());
    const std::string served = services.Stop();
    EXPECT_EQ(run.code, 0);
    const std::string log = ReadLog(dir);
    EXPECT_EQ(Count(log, "cross-promotion: links file refused"), 1) << log;
    EXPECT_EQ(Count(log, "names file: not UTF-8, read as Latin-1"), 1) << log;
    EXPECT_EQ(Count(log, "picture 2 failed: HTTP status 404"), 1) << log;
    EXPECT_EQ(Count(log, "picture 3 failed: not a picture"), 1) << log;
    EXPECT_EQ(Count(log, "picture 4 failed: broken picture"), 1) << log;
    EXPECT_EQ(Count(log, "picture 5 failed: answer larger than 1048576 bytes"), 1) << log;
    EXPECT_EQ(Count(log, "house-ad file: read as UTF-16"), 1) << log;
    EXPECT_EQ(Count(log, "links file download failed: HTTP status 404"), 1) << log;
    // What was good still came: the other pictures, list 2's names and its house ad.
    EXPECT_EQ(Count(log, "cross-promotion: picture"), 4) << log;
    EXPECT_EQ(Count(served, "GET /promo/list2/house_ad_second.png"), 1) << served;
    EXPECT_EQ(Count(served, "GET /promo/list2/game5.png"), 1) << served;
    // Nothing was asked for twice.
    EXPECT_EQ(Count(served, "GET /promo/"), 18) << served;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::remove_all(root, ec);
}

size_t Ignore(char*, size_t size, size_t n, void*) { return size * n; }

TEST(Services, NothingOutsideTheFolderIsServed) {
    Services services(kExample);
    struct Case {
        const char* path;
        long status;
    };
    const Case cases[] = {
        {"/ad_flags.json", 200},   {"/ad_flags.json?time=12", 200}, {"/../README.md", 404},
        {"/%2e%2e/README.md", 404}, {"/missing.json", 404},          {"/", 404},
        {"/.hidden", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CURL* h = curl_easy_init();
        const std::string url = services.Base().substr(0, services.Base().size() - 1) + c.path;
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L);
        curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, 10000L);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Ignore);
        EXPECT_EQ(curl_easy_perform(h), CURLE_OK);
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        EXPECT_EQ(status, c.status);
        curl_easy_cleanup(h);
    }
}

}  // namespace
