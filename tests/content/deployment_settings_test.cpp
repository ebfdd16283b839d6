// The deployment settings of the services: the shipped file talks to no server, a good file is
// read, and any broken file is logged and leaves the run with no services address (never a stop).
// The ad services object carries the flags downloader with the address they make.
#include "content/ad_services.h"
#include "content/deployment_settings.h"
#include "support/engine_fixture.h"

#include "game/ads/show_ads_flag_server_download.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// Takes the engine, the data directory and the captured log from EngineTest and adds only a way to
// put a settings file in that directory.
class DeploymentSettingsTest : public testing_support::EngineTest {
protected:
    // Replaces the one deployment.json of the data directory. Binary mode writes the bytes as
    // given, with no newline translation. The temporary stream closes at the end of its statement,
    // so the file is complete before the path is returned.
    fs::path Write(const std::string& text) {
        const fs::path p = DataDir() / "deployment.json";
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        return p;
    }
};

// Reads the file in the source tree, not one written by the test, so a services address left in
// the shipped data fails here.
TEST_F(DeploymentSettingsTest, TheShippedFileTalksToNoServer) {
    const content::DeploymentSettings s =
        content::LoadDeploymentSettings(fs::path(CF_SOURCE_DIR) / "data" / "deployment.json");
    EXPECT_EQ(s.servicesUrl, "");
    EXPECT_EQ(s.adFlagsPath, "ad_flags.json?time=");
    // An empty address alone would not prove the file good, because a broken file gives one too.
    // The absence of an error tells the two apart.
    EXPECT_EQ(m_log.Count("deployment settings", LogLevel::Error), 0);
}

TEST_F(DeploymentSettingsTest, GoodFilesAreReadAndBrokenOnesLoggedWithNoAddress) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        // Rows use "(file)" where the file as a whole cannot be used and no single setting is to
        // blame.
        const char* field;  // named in the error; nullptr: no error
        const char* url;
        float timeout;
        size_t cap;
    };
    // One bad setting costs the whole file: the row with the unknown adFlagPath holds a valid
    // address, yet expects an empty one. The timeout 1e300 is valid JSON and fits a double, but is
    // far beyond the range of a float.
    const Case cases[] = {
        {"all set", R"({"servicesUrl":"https://cfg.example.test/v1/","adFlagsPath":"flags?t=","requestTimeoutSeconds":4.5,
            "maxResponseBytes":1000})", nullptr, "https://cfg.example.test/v1/", 4.5f, 1000},
        {"only the address", R"({"servicesUrl":"http://127.0.0.1:8080"})", nullptr, "http://127.0.0.1:8080", 10.f, 65536},
        {"no file", nullptr, "(file)", "", 10.f, 65536},
        {"not JSON", "{servicesUrl: 1", "(file)", "", 10.f, 65536},
        {"binary", "\x89PNG\r\n\x1a\n\x00", "(file)", "", 10.f, 65536},
        {"not an object", "[1]", "(file)", "", 10.f, 65536},
        {"unknown setting", R"({"servicesUrl":"http://a.test/","adFlagPath":"x"})", "adFlagPath", "", 10.f, 65536},
        {"not an address", R"({"servicesUrl":"ftp://a.test/"})", "servicesUrl", "", 10.f, 65536},
        {"address with a blank", R"({"servicesUrl":"http://a.test/ x"})", "servicesUrl", "", 10.f, 65536},
        {"address not a string", R"({"servicesUrl":5})", "servicesUrl", "", 10.f, 65536},
        {"path with a newline", R"({"servicesUrl":"http://a.test/","adFlagsPath":"a\nb"})", "adFlagsPath", "", 10.f, 65536},
        {"zero timeout", R"({"requestTimeoutSeconds":0})", "requestTimeoutSeconds", "", 10.f, 65536},
        {"endless timeout", R"({"requestTimeoutSeconds":1e300})", "requestTimeoutSeconds", "", 10.f, 65536},
        {"no cap", R"({"maxResponseBytes":0})", "maxResponseBytes", "", 10.f, 65536},
        {"a cap past 16 MiB", R"({"maxResponseBytes":99999999999})", "maxResponseBytes", "", 10.f, 65536},
        {"a negative cap", R"({"maxResponseBytes":-1})", "maxResponseBytes", "", 10.f, 65536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one path, so the previous row's file has to go first. Otherwise "no file"
        // would read the good file left by "only the address".
        fs::remove(DataDir() / "deployment.json");
        // The binary text ends in a zero byte, which strlen would leave out, so its length of 9 is
        // given by hand.
        const fs::path p = c.text ? Write(std::string(c.text, c.name == std::string("binary") ? 9 : std::strlen(c.text)))
                                  : DataDir() / "deployment.json";
        // Emptied before the load, so that the count below covers this row alone.
        m_log.Clear();
        const content::DeploymentSettings s = content::LoadDeploymentSettings(p);
        EXPECT_EQ(s.servicesUrl, c.url);
        EXPECT_FLOAT_EQ(s.requestTimeoutSeconds, c.timeout);
        EXPECT_EQ(s.maxResponseBytes, c.cap);
        EXPECT_EQ(m_log.Count("deployment settings", LogLevel::Error), c.field ? 1 : 0);
        if (c.field) {
            // The field is searched for with its colons, as in ": maxResponseBytes: ", so a name
            // that merely turns up elsewhere in the message does not pass.
            EXPECT_TRUE(m_log.Contains(std::string(": ") + c.field + ": ")) << c.field;
        }
    }
}

// The joint gets exactly one slash whether the base, the path, both or neither bring one. An empty
// path leaves the base untouched, and an empty base gives an empty result, so a path alone never
// looks like an address.
TEST(DeploymentUrls, BaseAndPathJoinWithOneSlash) {
    const char* cases[][3] = {
        {"http://h:1/", "ad_flags.json?time=", "http://h:1/ad_flags.json?time="},
        {"http://h:1", "ad_flags.json?time=", "http://h:1/ad_flags.json?time="},
        {"http://h:1/", "/ad_flags.json?time=", "http://h:1/ad_flags.json?time="},
        {"http://h:1/api", "/f?t=", "http://h:1/api/f?t="},
        {"http://h:1/f?t=", "", "http://h:1/f?t="},
        {"", "ad_flags.json?time=", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(content::JoinUrl(c[0], c[1]), c[2]) << c[0] << " + " << c[1];
}

// --services-url replaces the file's base; the downloader on the ad services object asks there.
TEST_F(DeploymentSettingsTest, TheAdServicesCarryTheDownloaderWithTheAddress) {
    // Set before the ad services object is asked for, so the address is in place when the
    // downloader gets it.
    content::SetServicesUrlOverride(E(), "http://127.0.0.1:9/");
    content::EnsureAdServices();
    ShowAdsFlag_ServerDownload* d = ShowAdsFlag_ServerDownload::Instance();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->serverUrlForLinks, "http://127.0.0.1:9/ad_flags.json?time=");
    EXPECT_FLOAT_EQ(d->requestTimeoutSeconds, 10.f);
    // Offline (as every test engine starts): no request goes out.
    RunFrames(3);
    // The download counts as finished although no request object exists, so being offline ends it
    // instead of leaving it pending.
    EXPECT_TRUE(d->DownloadFinished());
    EXPECT_EQ(d->Request(), nullptr);
}

}  // namespace
