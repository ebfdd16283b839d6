// The cross-promotion's deployment settings and what the scenes make of them: the shipped file
// lists both example lists under the services address, a broken "promotion" object is logged by
// its field and leaves no address, and the promotion object made with the menu carries the
// addresses (the override's base included) and is made once.
#include "content/deployment_settings.h"
#include "content/menu/promo_panels.h"
#include "support/engine_fixture.h"

#include "game/promo/chartboost_manager.h"
#include "game/promo/custom_native_loaders.h"
#include "game/promo/json_parsing.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// Adds nothing of its own, but gives these tests an engine, a data directory and the captured log.
// The address-joining test below needs none of these and is a plain TEST.
class PromotionContentTest : public testing_support::EngineTest {};

TEST_F(PromotionContentTest, TheShippedSettingsListBothExampleLists) {
    // Reads the real file from the source tree, so an edit to the shipped settings has to be
    // matched by the values expected here.
    const content::DeploymentSettings s =
        content::LoadDeploymentSettings(fs::path(CF_SOURCE_DIR) / "data" / "deployment.json");
    ASSERT_EQ(s.promotion.lists.size(), 2u);
    EXPECT_EQ(s.promotion.lists[1].linksPath, "promo/list2/links.json");
    EXPECT_EQ(s.promotion.lists[0].picturePaths.size(), 5u);
    EXPECT_EQ(s.promotion.lists[0].houseAdSecondPicturePath, "promo/list1/house_ad_second.png");
    // 1048576 is 1024 * 1024 bytes, or 1 MiB.
    EXPECT_EQ(s.promotion.maxPictureBytes, 1048576u);
    EXPECT_EQ(s.promotion.maxPictureSide, 1024);
    // Every path is a file of the example set the services server serves.
    const fs::path example = fs::path(CF_SOURCE_DIR) / "tools" / "services" / "example";
    for (const auto& l : s.promotion.lists) {
        // An empty path fails this check as well: joined to the example folder it names the folder
        // itself, which is not a regular file.
        for (const std::string* p : {&l.linksPath, &l.namesPath, &l.houseAdPath, &l.houseAdPicturePath,
                                     &l.houseAdSecondPicturePath})
            EXPECT_TRUE(fs::is_regular_file(example / *p)) << *p;
        for (const std::string& p : l.picturePaths) EXPECT_TRUE(fs::is_regular_file(example / p)) << p;
    }
}

// Each case writes a whole settings file around one promotion value. A case with a null field must
// load without an error; the others must log one error containing the given text.
TEST_F(PromotionContentTest, ABrokenPromotionObjectIsLoggedByItsField) {
    struct Case {
        const char* name;
        const char* promotion;
        const char* field;  // nullptr: read
    };
    // Fewer lists than two, or none, are accepted, and so are left-out settings. The expected
    // texts carry the full place of the fault, with indices from 0: in lists[1].picturePaths[1] it
    // is the second picture of the second list.
    const Case cases[] = {
        {"empty", "{}", nullptr},
        {"one list", R"({"lists":[{"linksPath":"a.json","picturePaths":["1.png"]}],"maxPictureSide":64})", nullptr},
        {"three lists", R"({"lists":[{},{},{}]})", "promotion: lists: expected a list of at most 2"},
        {"six pictures", R"({"lists":[{"picturePaths":["1","2","3","4","5","6"]}]})", "lists[0].picturePaths: expected"},
        {"a picture not a string", R"({"lists":[{},{"picturePaths":["1", 2]}]})", "lists[1].picturePaths[1]: expected a string"},
        {"a path with a blank", R"({"lists":[{"namesPath":"a b.json"}]})", "lists[0].namesPath: blanks"},
        {"a misspelt key", R"({"lists":[{"linkPath":"a.json"}]})", "lists[0].linkPath: unknown setting"},
        {"no pictures at all", R"({"maxPictureBytes":0})", "maxPictureBytes: expected a whole number"},
        {"pictures too big to upload", R"({"maxPictureSide":100000})", "maxPictureSide: expected"},
        {"not an object", "[]", "promotion: (object): expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = DataDir() / "deployment.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before it is loaded. Truncating replaces what the previous case wrote.
        std::ofstream(p, std::ios::trunc) << R"({"servicesUrl":"http://a.test/","promotion":)" << c.promotion << "}";
        // Without this, the errors of earlier cases would be counted again below.
        m_log.Clear();
        const content::DeploymentSettings s = content::LoadDeploymentSettings(p);
        // A fault in the promotion object also costs the services address, although that part of
        // the file is well formed.
        EXPECT_EQ(s.servicesUrl, c.field ? "" : "http://a.test/");
        // Exactly one error is expected for a broken file, and none for one that loads.
        EXPECT_EQ(m_log.Count("deployment settings", LogLevel::Error), c.field ? 1 : 0);
        if (c.field) {
            EXPECT_TRUE(m_log.Contains(c.field)) << c.field;
            EXPECT_TRUE(s.promotion.lists.empty());
        }
    }
}

// The join leaves one slash between base and path, whichever side brings it. A full address
// ignores the base, a relative path without a base gives an empty result, and an empty path gives
// an empty result rather than the bare base.
TEST(PromotionUrls, PathsJoinTheBaseAndFullAddressesStand) {
    const char* cases[][3] = {
        {"http://h:1/", "promo/list1/links.json", "http://h:1/promo/list1/links.json"},
        {"http://h:1", "/promo/a.png", "http://h:1/promo/a.png"},
        {"http://h:1/", "https://cdn.example/a.png", "https://cdn.example/a.png"},
        {"", "https://cdn.example/a.png", "https://cdn.example/a.png"},
        {"", "promo/a.png", ""},
        {"http://h:1/", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(content::PromotionUrl(c[0], c[1]), c[2]) << c[0] << " + " << c[1];
}

TEST_F(PromotionContentTest, TheMenuMakesOnePromotionObjectWithTheAddresses) {
    // Set before the object is made, because the addresses are put together from this base while
    // it is being built.
    content::SetServicesUrlOverride(E(), "http://127.0.0.1:9/");
    content::menu_panels::EnsureCrossPromotion();
    auto* registry = CustomCrossPromotionalReferenceContainer::Instance();
    ASSERT_NE(registry, nullptr);
    // The second call must find the existing object and leave it in place, which the unchanged
    // pointer shows.
    content::menu_panels::EnsureCrossPromotion();
    EXPECT_EQ(CustomCrossPromotionalReferenceContainer::Instance(), registry);
    EXPECT_TRUE(registry->dontDestroyOnLoad);
    ASSERT_EQ(registry->jsonParsersArray.size(), 2u);
    ASSERT_EQ(registry->chartboostManagersArray.size(), 2u);
    // Parsers and house ads are numbered from 0, so Parser(1) carries the addresses of list2 and
    // HouseAd(0) those of list1.
    const JsonParsing* p = registry->Parser(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ServerUrlForLinks, "http://127.0.0.1:9/promo/list2/links.json");
    ASSERT_EQ(p->GameImagesURLs.size(), 5u);
    EXPECT_EQ(p->GameImagesURLs[4], "http://127.0.0.1:9/promo/list2/game5.png");
    EXPECT_EQ(p->GameImageArray.size(), 5u);
    // The picture limit must travel from the shipped settings into the parser's download settings.
    EXPECT_EQ(p->net.maxPictureBytes, 1048576u);
    const ChartboostManager* m = registry->HouseAd(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->serverlink, "http://127.0.0.1:9/promo/list1/house_ad.json");
    EXPECT_EQ(m->ChartboostSecondImageLink, "http://127.0.0.1:9/promo/list1/house_ad_second.png");
    // The full panel has a slot, name and description per card and the house-ad opener inside.
    const CustomNativeAdvanceAdAutoLoader* panel = registry->customNativeAdvanceAdAutoLoader.Get();
    ASSERT_NE(panel, nullptr);
    // The panel has four cards, while each list holds five pictures, so the two counts are not
    // meant to match.
    EXPECT_EQ(panel->GameImageArray.size(), 4u);
    EXPECT_EQ(panel->GameNamesArray.size(), 4u);
    EXPECT_NE(panel->gameObject()->GetComponentInChildren<ShowNativeChartboost>(true), nullptr);
    // Offline (as every test engine starts): nothing is sent.
    RunFrames(3);
    // Had a request been started in those three frames, it would show up here as pending.
    EXPECT_EQ(p->PendingDownloads(), 0);
    EXPECT_EQ(m->PendingDownloads(), 0);
}

}  // namespace
