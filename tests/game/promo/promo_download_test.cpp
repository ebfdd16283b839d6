// The promotion downloads end to end against loopback servers: a list's links, names and pictures
// arrive in their places once, without retries; missing, short or broken files and pictures leave
// the scene's values or an empty slot and a logged error; every fault of a phone's network ends the
// same way; a slow server holds up no frame; without internet nothing is sent.
#include "promo_fixture.h"

#include "support/http_fault_server.h"
#include "support/loopback_http_server.h"
#include "support/picture_bytes.h"

#include <algorithm>

namespace promo_testing {
namespace {

using engine::LogLevel;
using testing_support::HttpFault;
using testing_support::HttpFaultServer;
using testing_support::LoopbackHttpServer;
using testing_support::PngBytes;
using testing_support::PngClaiming;

// Has no fifth link, which lets the tests show that the scene's fifth link stays as it was.
const char* const kLinks =
    R"({"Gameurl1":"https://store.example/1","Gameurl2":"https://store.example/2","Gameurl3":"https://store.example/3","Gameurl4":"https://store.example/4"})";
const char* const kNames =
    R"({"GameName1":"Dune Jumper","GameDesc1":"Jump dunes.","GameName2":"Tow Titan","GameDesc2":"Tow trucks.","GameName3":"Sky Rig","GameDesc3":"Lift cargo.","GameName4":"Nitro Harbor","GameDesc4":"Race boats."})";

using PromoDownloadTest = PromoTest;

TEST_F(PromoDownloadTest, AListArrivesInItsPlacesOnceAndBadPicturesLeaveTheirSlotsEmpty) {
    LoopbackHttpServer server;
    server.Serve("/links.json", {200, kLinks});
    server.Serve("/names.json", {200, kNames});
    server.Serve("/1.png", {200, PngBytes(40, 20, 0xFF0000), "image/png"});
    // 2: not on the server.
    server.Serve("/3.png", {200, PngBytes(16, 16, 0x00FF00), "image/png"});
    // The first 50 bytes still hold the whole PNG size header, so this picture breaks in its data
    // and not at the header.
    server.Serve("/4.png", {200, PngBytes(16, 16, 0x0000FF).substr(0, 50), "image/png"});
    // Refused for the size it states, which is over the limit of 512x512, so it logs a different
    // error from the cut-off picture.
    server.Serve("/5.png", {200, PngClaiming(5000, 5000), "image/png"});
    const std::string b = server.Base();
    JsonParsing* p = Parser(b + "/links.json", b + "/names.json",
                            {b + "/1.png", b + "/2.png", b + "/3.png", b + "/4.png", b + "/5.png"});
    // An assertion and not an expectation, because the checks below mean nothing while downloads
    // are still running.
    ASSERT_TRUE(Finished(p));
    EXPECT_TRUE(m_log.Contains("start from json parsing"));

    EXPECT_EQ(p->Game1UrlWithoutInternet, "https://store.example/1");
    EXPECT_EQ(p->Game4UrlWithoutInternet, "https://store.example/4");
    EXPECT_EQ(p->Game5UrlWithoutInternet, "https://scene.example/5");  // the file has no fifth link
    EXPECT_EQ(p->gameNames, (std::vector<std::string>{"Dune Jumper", "Tow Titan", "Sky Rig", "Nitro Harbor"}));
    EXPECT_EQ(p->gameDescriptions[3], "Race boats.");

    ASSERT_TRUE(p->HasPicture(0));
    const engine::Sprite& first = *p->GameImageArray[0]->sprite();
    // Width and height differ, so a mix-up of the two would show.
    EXPECT_EQ(first.texture->width, 40);
    EXPECT_EQ(first.texture->height, 20);
    EXPECT_EQ(first.texture->rgba[0], 0xFF);
    EXPECT_FLOAT_EQ(first.pixelsPerUnit, 32.f);
    // Green in the third slot shows that the failed second picture did not shift the later ones.
    EXPECT_EQ(p->GameImageArray[2]->sprite()->texture->rgba[1], 0xFF);
    // Slots count from 0 and log messages from 1, so slots 1, 3 and 4 are pictures 2, 4 and 5
    // below.
    for (int i : {1, 3, 4}) EXPECT_FALSE(p->HasPicture(i)) << i;
    EXPECT_TRUE(m_log.Contains("picture 2 failed: HTTP status 404"));
    EXPECT_TRUE(m_log.Contains("picture 4 failed: broken picture"));
    EXPECT_TRUE(m_log.Contains("picture 5 failed: picture of 5000x5000 pixels is larger than 512x512"));
    EXPECT_EQ(m_log.Count("cross-promotion", LogLevel::Error), 3);

    // One GET of each address, in the list's order for the pictures, nothing retried.
    std::vector<std::string> targets = server.Targets();
    // Two files and five pictures.
    EXPECT_EQ(targets.size(), 7u);
    std::vector<std::string> pictures;
    // Keeps just the pictures in their order of arrival, because the two files may come anywhere
    // among them.
    std::copy_if(targets.begin(), targets.end(), std::back_inserter(pictures),
                 [](const std::string& t) { return t.find(".png") != std::string::npos; });
    EXPECT_EQ(pictures, (std::vector<std::string>{"/1.png", "/2.png", "/3.png", "/4.png", "/5.png"}));
    // Time for a late retry to show itself in the count below.
    RunFor(3.f);
    EXPECT_EQ(server.Targets().size(), 7u);

    // The handler starts the pictures again: the one that is there now arrives.
    server.Serve("/2.png", {200, PngBytes(8, 8, 0xFFFFFF), "image/png"});
    p->DownloadImagesHandler();
    ASSERT_TRUE(Finished(p));
    EXPECT_TRUE(p->HasPicture(1));
}

TEST_F(PromoDownloadTest, BrokenOrMissingFilesLeaveTheSceneValuesAndSayWhy) {
    struct Case {
        const char* name;
        int status;
        std::string links;
        std::string names;
        const char* error;        // in the one error line; nullptr: none
        const char* link1;        // afterwards
        const char* name1;
    };
    // A file is taken or refused as a whole. A bad status refuses even a good body, and valid JSON
    // that is not an object, such as [1,2], is refused too; both keep the scene's values. An
    // object that merely lacks a key is accepted, so there the scene's first link and name are
    // replaced by empty ones.
    const Case cases[] = {
        {"404s", 404, "", "", "links file download failed: HTTP status 404", "https://scene.example/1", "Scene 1"},
        {"500 with a good body", 500, kLinks, kNames, "HTTP status 500", "https://scene.example/1", "Scene 1"},
        {"cut off", 200, R"({"Gameurl1":"https://store.exa)", R"({"GameName1":"Dune)", "links file refused",
         "https://scene.example/1", "Scene 1"},
        {"not objects", 200, "[1,2]", "\"names\"", "refused: not a JSON object", "https://scene.example/1", "Scene 1"},
        // A key absent from a file leaves its value empty; the panel shows what it has.
        {"short files", 200, R"({"Gameurl2":"https://store.example/2"})", R"({"GameName2":"Tow Titan"})", nullptr, "", ""},
        {"an HTML page", 200, "<html>oops</html>", "<html>oops</html>", "links file refused", "https://scene.example/1",
         "Scene 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server;
        // For the 404 case nothing is registered, and the server's answer for unknown paths does
        // the rest.
        if (c.status != 404) {
            server.Serve("/links.json", {c.status, c.links});
            server.Serve("/names.json", {c.status, c.names});
        }
        // The error count below is per case, so lines from the case before must go.
        m_log.Clear();
        JsonParsing* p = Parser(server.Base() + "/links.json", server.Base() + "/names.json");
        ASSERT_TRUE(Finished(p));
        EXPECT_EQ(p->Game1UrlWithoutInternet, c.link1);
        EXPECT_EQ(p->gameNames[0], c.name1);
        EXPECT_EQ(p->Game5UrlWithoutInternet, "https://scene.example/5");
        const int errors = m_log.Count("cross-promotion", LogLevel::Error);
        if (c.error) {
            EXPECT_EQ(errors, 2);  // the links file and the names file
            EXPECT_TRUE(m_log.Contains(c.error)) << c.error;
        } else {
            EXPECT_EQ(errors, 0);
            EXPECT_EQ(p->Game2UrlWithoutInternet, "https://store.example/2");
            EXPECT_EQ(p->gameNames[1], "Tow Titan");
            EXPECT_TRUE(m_log.Contains("Gameurl1 missing"));
        }
        // One request per file, so even a 500 is not tried again.
        EXPECT_EQ(server.Targets().size(), 2u);
        // Removes the parser while its server still exists, and runs a frame before the next case
        // builds another.
        engine::Destroy(p->gameObject());
        RunFrames(1);
    }
}

// Each download (links, names, a picture, the house-ad file, the house-ad picture) through each
// fault: a good answer is applied, every broken one ends in one logged error and changes nothing.
TEST_F(PromoDownloadTest, EveryDownloadMeetsEveryNetworkFaultWithALoggedError) {
    // The order carries meaning: the values index kinds, those up to Picture go through
    // JsonParsing and the later ones through ChartboostManager, and HouseAdPicture ends the loop.
    // A new kind has to be placed accordingly.
    enum Kind { Links, Names, Picture, HouseAdFile, HouseAdPicture };
    const char* kinds[] = {"links", "names", "picture", "house-ad file", "house-ad picture"};
    struct Fault {
        HttpFault fault;
        float timeout;
        bool applied;
    };
    // WrongType is expected to be applied, so the body decides and not the declared content type.
    // Stall and Trickle have short timeouts because the timeout is what ends them; the other
    // faults should fail on their own, well before 5 seconds.
    const Fault faults[] = {
        {HttpFault::Normal, 5.f, true},          {HttpFault::WrongType, 5.f, true},
        {HttpFault::Stall, 0.3f, false},         {HttpFault::Reset, 5.f, false},
        {HttpFault::Trickle, 0.5f, false},       {HttpFault::Garbage, 5.f, false},
        {HttpFault::BrokenHeaders, 5.f, false},  {HttpFault::Oversize, 5.f, false},
        {HttpFault::OversizeStreamed, 5.f, false}, {HttpFault::RedirectLoop, 5.f, false},
    };
    const std::string png = PngBytes(24, 24, 0x123456);
    for (int kind = Links; kind <= HouseAdPicture; ++kind) {
        for (const Fault& f : faults) {
            SCOPED_TRACE(std::string(kinds[kind]) + " / " + testing_support::Name(f.fault));
            testing_support::HttpFaultOptions o;
            // Each body carries a value that the check further down can recognise, such as "Dune
            // Jumper" for the names.
            o.body = kind == Links     ? std::string(kLinks)
                     : kind == Names   ? std::string(kNames)
                     : kind == HouseAdFile
                         ? std::string(R"({"FirstGameBundleID":"com.other","Gameurl1":"https://store.example/h1","Gameurl2":"https://store.example/h2"})")
                         : png;
            o.contentType = kind == Picture || kind == HouseAdPicture ? "image/png" : "application/json";
            // A piece every 50 ms comes well within Trickle's timeout of 0.5 s, so the limit has
            // to cover the whole request; one that measured the silence between pieces would not
            // run out.
            o.trickleEvery = std::chrono::milliseconds(50);
            HttpFaultServer server(f.fault, o);
            m_log.Clear();
            bool applied = false;
            if (kind <= Picture) {
                // The other addresses stay empty, so one download runs and a fault can be held to
                // exactly one error.
                JsonParsing* p = Parser(kind == Links ? server.Url() : "", kind == Names ? server.Url() : "",
                                        kind == Picture ? std::vector<std::string>{server.Url()} : std::vector<std::string>{},
                                        false);
                // Set before the object is activated, because activation starts the downloads and
                // they have to run with this timeout.
                p->net.requestTimeoutSeconds = f.timeout;
                p->gameObject()->SetActive(true);
                ASSERT_TRUE(Finished(p));
                applied = kind == Links ? p->Game1UrlWithoutInternet == "https://store.example/1"
                          : kind == Names ? p->gameNames[0] == "Dune Jumper"
                                          : p->HasPicture(0);
                if (!applied) {
                    EXPECT_EQ(p->Game1UrlWithoutInternet, "https://scene.example/1");
                    EXPECT_EQ(p->gameNames[0], "Scene 1");
                }
                engine::Destroy(p->gameObject());
            } else {
                ChartboostManager* m = HouseAd(kind == HouseAdFile ? server.Url() : "");
                m->net.requestTimeoutSeconds = f.timeout;
                // The file's address is empty for this kind, so no file supplies the picture's
                // link. The test sets it and starts the download itself, after the timeout is in
                // place.
                if (kind == HouseAdPicture) {
                    m->ChartboostImageLink = server.Url();
                    m->DownloadImage();
                }
                ASSERT_TRUE(Finished(m));
                // The file holds two links, and it is the first, ending in h1, that must become
                // GameURL.
                applied = kind == HouseAdFile ? m->GameURL == "https://store.example/h1" : m->isImageDownloaded;
                if (!applied) {
                    EXPECT_FALSE(m->isImageDownloaded);
                    EXPECT_TRUE(m->GameURL.empty());
                }
                engine::Destroy(m->gameObject());
            }
            EXPECT_EQ(applied, f.applied);
            // One line per failed download, even for RedirectLoop, where a single download can
            // take several requests.
            EXPECT_EQ(m_log.Count("cross-promotion", LogLevel::Error), f.applied ? 0 : 1);
            RunFrames(1);
        }
    }
}

TEST_F(PromoDownloadTest, ASlowServerHoldsUpNoFrame) {
    LoopbackHttpServer server;
    server.Serve("/links.json", {200, kLinks});
    server.Serve("/1.png", {200, PngBytes(8, 8, 0xFF0000), "image/png"});
    server.Hold(true);
    JsonParsing* p = Parser(server.Base() + "/links.json", "", {server.Base() + "/1.png"});
    // Waits until both requests have reached the server. Otherwise the 120 frames could pass
    // before anything was sent and would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return server.Waiting() == 2; }));
    const int frame = E().GetClock().FrameCount();
    RunFrames(120);
    EXPECT_EQ(E().GetClock().FrameCount(), frame + 120);
    // Both downloads are still open after the 120 frames, so the frames really ran alongside them.
    EXPECT_EQ(p->PendingDownloads(), 2);
    EXPECT_EQ(p->Game1UrlWithoutInternet, "https://scene.example/1");
    EXPECT_FALSE(p->HasPicture(0));
    // Let go before waiting for the end, since the held answers are what the parser is waiting
    // for.
    server.Hold(false);
    ASSERT_TRUE(Finished(p));
    EXPECT_EQ(p->Game1UrlWithoutInternet, "https://store.example/1");
    EXPECT_TRUE(p->HasPicture(0));
}

TEST_F(PromoDownloadTest, WithoutInternetNothingIsSentAndTheHouseAdStaysShut) {
    LoopbackHttpServer server;
    // A good answer is ready, so a request that slipped out would be served and recorded; the
    // empty target list below is then real evidence.
    server.Serve("/h.json", {200, R"({"FirstGameBundleID":"x","Gameurl1":"https://store.example/h1"})"});
    // Has to come before the parser and the house ad are built, because they start their downloads
    // on their own.
    InternetReachability::OverrideForTests(false);
    const std::string b = server.Base();
    JsonParsing* p = Parser(b + "/links.json", b + "/names.json", {b + "/1.png"});
    ChartboostManager* m = HouseAd(b + "/h.json", b + "/1.png", b + "/2.png");
    RunFrames(3);
    EXPECT_EQ(p->PendingDownloads(), 0);
    EXPECT_EQ(m->PendingDownloads(), 0);
    EXPECT_TRUE(m_log.Contains("internet is not available for images downloading"));
    m->isImageDownloaded = true;  // even with a picture in place
    m->showchartBoost();
    EXPECT_TRUE(m_log.Contains("internet is not available"));
    // The connection is asked about when showing as well as when downloading, so a picture already
    // in place does not open the ad.
    EXPECT_FALSE(m->ChartboostBg->ActiveSelf());
    RunFrames(3);
    EXPECT_TRUE(server.Targets().empty());
    EXPECT_EQ(p->Game1UrlWithoutInternet, "https://scene.example/1");
    // Being offline is logged as a plain message; the error level is kept for downloads that were
    // tried and failed.
    EXPECT_EQ(m_log.Count("cross-promotion", LogLevel::Error), 0);
}

}  // namespace
}  // namespace promo_testing
