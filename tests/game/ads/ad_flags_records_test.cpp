// The flags file as text: cut by brace positions (the first '{' is the wrapper's, the k-th '}' from
// the first one on closes the k-th record), records read over their defaults, spacings read as
// whole numbers, and the time the request carries.
#include "game/ads/ad_flags_records.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(AdFlagsCutter, CutsByBracePositionsOnly) {
    struct Case {
        const char* name;
        std::string body;
        bool ok;
        std::vector<std::string> texts;
        // Start and end are both inclusive: {6, 21} covers the 16 characters of {"BundleId":"x"},
        // its two braces included.
        std::vector<std::pair<int, int>> indices;  // checked when given
    };
    // The first '{' is skipped as the wrapper's and the rest are paired in order with the '}'
    // characters. In { {"a":{}} } the record openings are at 2 and 7 and the closings at 8, 9 and
    // 11, which gives 2 to 8 and 7 to 9. A bare array of two is refused because its first '{' is
    // taken for the wrapper's: the only record then opens at 18, after the first '}' at 16.
    const Case cases[] = {
        {"wrapper with two records", R"({"a":[{"BundleId":"x"},{"BundleId":"y"}]})", true,
         {R"({"BundleId":"x"})", R"({"BundleId":"y"})"}, {{6, 21}, {23, 38}}},
        {"free text between records and after the wrapper", "junk {m: {A} , x {B} ] } tail }}", true,
         {"{A}", "{B}"}, {{9, 11}, {17, 19}}},
        {"wrapper only", R"({"flags":1})", true, {}, {}},
        {"no braces at all", "Service Unavailable", true, {}, {}},
        {"empty body", "", true, {}, {}},
        {"bare array of one loses its record", R"([{"BundleId":"x"}])", true, {}, {}},
        {"bare array of two is refused", R"([{"BundleId":"x"},{"BundleId":"y"}])", false, {}, {}},
        {"cut off inside a record", R"({"a":[{"BundleId":"x"},{"BundleId":"y)", false, {}, {}},
        {"cut off after a record", R"({"a":[{"BundleId":"x"},{)", false, {}, {}},
        {"no closing brace anywhere", R"({"a":[{"BundleId":"x")", false, {}, {}},
        {"a closing brace before the first record", R"({}{"BundleId":"x"})", false, {}, {}},
        // Nested braces break the file's rules; the cut still follows the positions alone.
        {"nested record cut by position", R"({ {"a":{}} })", true, {R"({"a":{})", "{}}"}, {{2, 8}, {7, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ad_flags::Cut cut = ad_flags::CutRecords(c.body);
        EXPECT_EQ(cut.ok, c.ok) << cut.error;
        // The error text is filled exactly when the cut fails, so callers can log it without a
        // further test.
        EXPECT_EQ(cut.error.empty(), c.ok) << cut.error;
        if (!c.ok) continue;
        EXPECT_EQ(cut.texts, c.texts);
        ASSERT_EQ(cut.indices.size(), cut.texts.size());
        // Runs over the expected positions, so a case that gives none is checked by its texts
        // alone.
        for (size_t i = 0; i < c.indices.size(); ++i) {
            EXPECT_EQ(cut.indices[i].GetStartIndex(), c.indices[i].first) << i;
            EXPECT_EQ(cut.indices[i].GetEndIndex(), c.indices[i].second) << i;
        }
    }
}

TEST(AdFlagsCutter, RefusesBodiesPastItsLimitsAndKeepsToThemBelow) {
    // Builds n empty records. The comma after the last one would be invalid JSON, but the cutter
    // looks only at braces.
    auto records = [](size_t n) {
        std::string b = "{\"r\":[";
        for (size_t i = 0; i < n; ++i) b += "{},";
        return b + "]}";
    };
    EXPECT_TRUE(ad_flags::CutRecords(records(ad_flags::kMaxRecords)).ok);
    // The limit is inclusive: exactly kMaxRecords are cut, and one more refuses the whole body
    // instead of dropping the surplus.
    EXPECT_EQ(ad_flags::CutRecords(records(ad_flags::kMaxRecords)).texts.size(), ad_flags::kMaxRecords);
    EXPECT_FALSE(ad_flags::CutRecords(records(ad_flags::kMaxRecords + 1)).ok);
    // Nested all the way down every record spans most of the body: their texts would be huge.
    const std::string nested = std::string(200, '{') + std::string(20000, ' ') + std::string(200, '}');
    // After the wrapper's brace 199 records remain, each 20200 characters long, so a body of 20400
    // characters would yield about 4 million characters of text.
    const ad_flags::Cut cut = ad_flags::CutRecords(nested);
    EXPECT_FALSE(cut.ok);
    // The word is checked so that a refusal for some other reason does not pass for this limit.
    EXPECT_NE(cut.error.find("overlap"), std::string::npos) << cut.error;
    // A binary body with NULs cuts like any other text.
    const std::string binary("\0{\xff{\0}\x80}", 8);
    // The openings are at 1 and 3 and the first closing at 5, so the only record is the three
    // bytes from 3 to 5. The lengths are given by hand because a plain C string would end at its
    // first NUL.
    const ad_flags::Cut b = ad_flags::CutRecords(binary);
    ASSERT_TRUE(b.ok) << b.error;
    EXPECT_EQ(b.texts, std::vector<std::string>{std::string("{\0}", 3)});
}

TEST(AdFlagsRecord, ReadsEachKeyOverItsDefault) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        // Compared only when the record is accepted, so failing cases leave it at its defaults.
        AdsToShowFlagStruct expect;
    };
    AdsToShowFlagStruct onlyId;
    onlyId.BundleId = "com.crashfire.game";
    AdsToShowFlagStruct all;
    all.BundleId = "com.crashfire.game";
    // Every switch is set to the opposite of its default, so a key that was skipped shows as a
    // difference.
    all.ShowAdsFlag = all.ShowRewardedInterstitialAdsFlag = all.ShowCustomNativeAdsFlag = all.ShowAdmobNativeAdsFlag = true;
    all.ShowBannerAdsFlag = all.ShowRewardedAdsFlag = false;
    all.BundleVersionCode = "1.0.0";
    // Spacings are kept as raw text at this stage. The blank in " 60" survives and "45.5" is
    // accepted; only ParseWholeNumber later refuses the latter.
    all.InterstitialAdDelayTime = " 60";
    all.RewardedAdDelayTime = "45.5";
    const AdsToShowFlagStruct defaults;
    // An absent or unknown key leaves the default, but a known key with the wrong type fails the
    // whole record. A record is therefore never half read.
    const Case cases[] = {
        {"only the package", R"({"BundleId":"com.crashfire.game"})", true, onlyId},
        {"every key", R"({"BundleId":"com.crashfire.game","ShowAdsFlag":true,"ShowRewardedInterstitialAdsFlag":true,
           "ShowCustomNativeAdsFlag":true,"ShowAdmobNativeAdsFlag":true,"ShowBannerAdsFlag":false,
           "ShowRewardedAdsFlag":false,"BundleVersionCode":"1.0.0","InterstitialAdDelayTime":" 60",
           "RewardedAdDelayTime":"45.5"})", true, all},
        {"keys are case-sensitive, unknown ones skipped", R"({"bundleid":"x","showadsflag":true,"Extra":[1,2]})", true,
         defaults},
        {"empty record", "{}", true, defaults},
        {"a switch as a string", R"({"ShowAdsFlag":"true"})", false, {}},
        {"a spacing as a number", R"({"RewardedAdDelayTime":45})", false, {}},
        {"the package as null", R"({"BundleId":null})", false, {}},
        {"not JSON", R"({"BundleId":"x",})", false, {}},
        {"not UTF-8", "{\"BundleId\":\"\xff\"}", false, {}},
        {"brackets thousands deep", nullptr, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null text stands for the deep case, built here: 10006 characters of well-formed JSON
        // that must be refused for their depth alone.
        const std::string text = c.text ? c.text : "{\"x\":" + std::string(5000, '[') + std::string(5000, ']') + "}";
        const ad_flags::ReadResult r = ad_flags::ReadRecord(text);
        // Stops the test on a mismatch, since the record is dereferenced further down.
        ASSERT_EQ(r.record.has_value(), c.ok) << r.error;
        if (!c.ok) {
            EXPECT_FALSE(r.error.empty());
            // The message stays short however long the record is, as the 10006-character case
            // shows.
            EXPECT_LE(r.error.size(), 200u);
            continue;
        }
        const AdsToShowFlagStruct& g = *r.record;
        const AdsToShowFlagStruct& e = c.expect;
        EXPECT_EQ(g.BundleId, e.BundleId);
        EXPECT_EQ(g.ShowAdsFlag, e.ShowAdsFlag);
        EXPECT_EQ(g.ShowRewardedInterstitialAdsFlag, e.ShowRewardedInterstitialAdsFlag);
        EXPECT_EQ(g.ShowCustomNativeAdsFlag, e.ShowCustomNativeAdsFlag);
        EXPECT_EQ(g.ShowAdmobNativeAdsFlag, e.ShowAdmobNativeAdsFlag);
        EXPECT_EQ(g.ShowBannerAdsFlag, e.ShowBannerAdsFlag);
        EXPECT_EQ(g.ShowRewardedAdsFlag, e.ShowRewardedAdsFlag);
        EXPECT_EQ(g.BundleVersionCode, e.BundleVersionCode);
        EXPECT_EQ(g.InterstitialAdDelayTime, e.InterstitialAdDelayTime);
        EXPECT_EQ(g.RewardedAdDelayTime, e.RewardedAdDelayTime);
    }
}

TEST(AdFlagsSpacing, WholeNumbersWithSignAndBlanksOnly) {
    // The whole text must be one number with at most one sign. Values just past the 32-bit range
    // give no result; they neither wrap nor stop at the limit.
    const std::pair<const char*, std::optional<int32_t>> cases[] = {
        {"45", 45},       {" 45 ", 45},     {"+45", 45},         {"-5", -5},
        {"\t12\r\n", 12}, {"0", 0},         {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483648", std::nullopt},       {"-2147483649", std::nullopt},
        {"45.5", std::nullopt},             {"45.0", std::nullopt},
        {"", std::nullopt},                 {"  ", std::nullopt},
        {"+", std::nullopt},                {"+-1", std::nullopt},
        {"4 5", std::nullopt},              {"0x10", std::nullopt},
        {"1e3", std::nullopt},              {"ten", std::nullopt},
    };
    for (const auto& [text, want] : cases) EXPECT_EQ(ad_flags::ParseWholeNumber(text), want) << '"' << text << '"';
}

TEST(AdFlagsTime, WholeUtcSecondsTruncatedTowardZeroIn32Bits) {
    using namespace std::chrono;
    // At -1500 ms truncation gives -1, where rounding down would give -2. 1 << 33 is 8589934592
    // seconds, which is held at 2147483647 instead of wrapping; ParseWholeNumber refuses such a
    // value.
    const std::pair<system_clock::time_point, const char*> cases[] = {
        {system_clock::time_point{}, "0"},
        {system_clock::time_point{milliseconds(1999)}, "1"},
        {system_clock::time_point{milliseconds(-1500)}, "-1"},
        {system_clock::time_point{seconds(1798150000)}, "1798150000"},
        {system_clock::time_point{seconds(int64_t{1} << 33)}, "2147483647"},
    };
    for (const auto& [t, text] : cases) EXPECT_EQ(ad_flags::UtcSecondsText(t), text);
}

}  // namespace
