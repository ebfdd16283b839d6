// The promotion files as text: every field that can be read is read, whatever the encoding; a key
// absent, of the wrong type or (for links) not http/https leaves its value empty with a note; a
// body that is no JSON object is refused with a reason; shown texts are tidied and cut.
#include "game/promo/promo_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace promo_files;

// Matches on a fragment, so a test pins the telling words of a note and not its full wording.
bool HasNote(const std::vector<std::string>& notes, const std::string& part) {
    return std::any_of(notes.begin(), notes.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; });
}

// Writes a byte-order mark and then each code unit as two bytes: U+00FC becomes 00 FC in
// big-endian order and FC 00 in little-endian. Characters beyond U+FFFF are already two units in a
// u16string and need no special handling.
std::string Utf16(const std::u16string& s, bool big) {
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : s) {
        const char hi = char(c >> 8), lo = char(c & 0xFF);
        out += big ? hi : lo;
        out += big ? lo : hi;
    }
    return out;
}

// Bad values cost only their own field: the read still succeeds and the other links survive. Only
// a body that is not a complete JSON object makes it fail.
TEST(PromoRecords, TheLinksFileGivesWhatItCanAndNotesTheRest) {
    struct Case {
        const char* name;
        std::string body;
        bool ok;
        Credentials want;
        const char* note;  // a note that must be there; nullptr: no notes at all
    };
    // One https and one http link, so the good cases cover both accepted schemes.
    const std::string a = "https://play.google.com/store/apps/details?id=com.a";
    const std::string b = "http://example.org/b";
    // The script case needs the `j` delimiter because `alert(1)"` would end a plain raw string.
    // The picture case passes its length of 16, as the zero bytes would otherwise cut the literal
    // short. The nested case is balanced, 5000 brackets each way, and must come back as an
    // ordinary failure.
    const Case cases[] = {
        {"all four", R"({"Gameurl1":")" + a + R"(","Gameurl2":")" + b + R"(","Gameurl3":")" + a + R"(","Gameurl4":")" + b + "\"}",
         true, {a, b, a, b}, nullptr},
        {"absent keys are empty", R"({"Gameurl2":")" + b + "\"}", true, {"", b, "", ""}, "Gameurl1 missing"},
        {"a number is not a link", R"({"Gameurl1":12,"Gameurl2":")" + b + "\"}", true, {"", b, "", ""},
         "Gameurl1 is not a string"},
        {"no scripts", R"j({"Gameurl1":"javascript:alert(1)","Gameurl2":")j" + b + "\"}", true, {"", b, "", ""},
         "not an http or https link"},
        {"no market links from a file", R"({"Gameurl1":"market://details?id=x"})", true, {}, "not an http or https link"},
        {"no files", R"({"Gameurl1":"file:///etc/passwd"})", true, {}, "not an http or https link"},
        {"no host", R"({"Gameurl1":"https:///x"})", true, {}, "not an http or https link"},
        {"blanks around are trimmed", R"({"Gameurl1":"  )" + a + "\\n\"}", true, {a, "", "", ""}, "Gameurl2 missing"},
        {"unknown keys are skipped", R"({"Gameurl1":")" + a + R"(","Extra":[1,2]})", true, {a, "", "", ""}, "Gameurl4 missing"},
        {"cut off", R"({"Gameurl1":"https://play.goo)", false, {}, nullptr},
        {"a bare array", R"([{"Gameurl1":")" + a + "\"}]", false, {}, nullptr},
        {"empty", "", false, {}, nullptr},
        {"a picture by mistake", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), false, {}, nullptr},
        {"deep nesting", std::string(5000, '[') + std::string(5000, ']'), false, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read<Credentials> r = ReadCredentials(c.body);
        EXPECT_EQ(r.ok, c.ok);
        // An error text is present exactly when the read fails.
        EXPECT_EQ(r.error.empty(), c.ok) << r.error;
        // Keeps the reason short even for a 10000-byte body.
        EXPECT_LE(r.error.size(), 300u);
        // Refused bodies expect an empty `want`, so these four checks also prove that a failed
        // read leaves no partial links behind.
        EXPECT_EQ(r.record.Gameurl1, c.want.Gameurl1);
        EXPECT_EQ(r.record.Gameurl2, c.want.Gameurl2);
        EXPECT_EQ(r.record.Gameurl3, c.want.Gameurl3);
        EXPECT_EQ(r.record.Gameurl4, c.want.Gameurl4);
        if (c.note) {
            // A null note demands an empty list only when the read succeeded; for a refused body
            // the notes are left unchecked.
            EXPECT_TRUE(HasNote(r.notes, c.note)) << c.note;
        } else if (c.ok) {
            // `front()` is evaluated only when the expectation fails, which means there is at
            // least one note to print.
            EXPECT_TRUE(r.notes.empty()) << r.notes.front();
        }
    }
}

TEST(PromoRecords, OddEncodingsOfTheNamesFileAreReadAndNoted) {
    // Mixes a Latin letter, two CJK characters and an emoji. The emoji is a surrogate pair in
    // UTF-16 and has to come out as one four-byte UTF-8 sequence, F0 9F 9A 97.
    const std::u16string json16 = u"{\"GameName1\":\"Dune J\u00fcmper\",\"GameDesc1\":\"\u65e5\u672c \U0001F697\"}";
    struct Case {
        const char* name;
        std::string body;
        const char* name1;
        const char* desc1;
        const char* note;  // nullptr: read as it is
    };
    // In the last case the raw string keeps the backslashes, so the parser itself meets the JSON
    // escapes. NUL and BEL vanish and leave the one space in "Tow Titan", while the tab and
    // newlines collapse to single spaces.
    const Case cases[] = {
        {"UTF-8", "{\"GameName1\":\"Dune J\xC3\xBCmper\",\"GameDesc1\":\"ok\"}", "Dune J\xC3\xBCmper", "ok", nullptr},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF{\"GameName1\":\"Dune\",\"GameDesc1\":\"ok\"}", "Dune", "ok", nullptr},
        {"UTF-16 little-endian", Utf16(json16, false), "Dune J\xC3\xBCmper", "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x9A\x97",
         "UTF-16 (little-endian)"},
        {"UTF-16 big-endian", Utf16(json16, true), "Dune J\xC3\xBCmper", "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x9A\x97",
         "UTF-16 (big-endian)"},
        {"Latin-1", "{\"GameName1\":\"Dune J\xFCmper\",\"GameDesc1\":\"caf\xE9\"}", "Dune J\xC3\xBCmper", "caf\xC3\xA9",
         "read as Latin-1"},
        {"escapes and controls", R"({"GameName1":"Tow\u0000\u0007 Titan","GameDesc1":"a\tb\n\n c"})", "Tow Titan", "a b c",
         "GameName1 tidied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read<NamesAndDescription> r = ReadNamesAndDescription(c.body);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.record.GameName1, c.name1);
        EXPECT_EQ(r.record.GameDesc1, c.desc1);
        EXPECT_TRUE(r.record.GameName2.empty());
        // Each body names only the first game, so missing-key notes are present in every case and
        // a null `note` cannot mean an empty list here.
        EXPECT_TRUE(HasNote(r.notes, "GameName4 missing"));
        if (c.note) {
            EXPECT_TRUE(HasNote(r.notes, c.note)) << c.note;
        }
    }
    // UTF-32 is not guessed at: no object, a reason.
    const Read<NamesAndDescription> r32 = ReadNamesAndDescription(std::string("\xFF\xFE\0\0{\0\0\0", 8));
    // The body opens with FF FE, the same two bytes as the little-endian UTF-16 mark; only the two
    // zeros after them tell the encodings apart.
    EXPECT_FALSE(r32.ok);
    EXPECT_TRUE(HasNote(r32.notes, "UTF-32"));
}

// The limit counts code points, not bytes, and the ellipsis takes one of them.
TEST(PromoRecords, ShownTextsAreTidiedAndCutToFitThePanels) {
    struct Case {
        const char* name;
        std::string in;
        std::size_t max;
        std::string want;
    };
    // With a limit of 5, "abcdefghij" keeps four letters plus the ellipsis. Four two-byte letters
    // at a limit of 3 keep two whole ones plus the ellipsis. For "abc defgh" the first four
    // characters end in a blank, which is dropped, so the result is one shorter than allowed.
    const Case cases[] = {
        {"short stays", "Tow Titan", 48, "Tow Titan"},
        {"blank runs become one space", "  Tow \t\r\n Titan  ", 48, "Tow Titan"},
        {"C1 controls and stray marks go", "Tow\xC2\x85Titan\xEF\xBB\xBF!", 48, "TowTitan!"},
        {"cut with an ellipsis", "abcdefghij", 5, "abcd\xE2\x80\xA6"},
        {"exactly the size stays", "abcde", 5, "abcde"},
        {"cut on a code point", "\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC", 3, "\xC3\xBC\xC3\xBC\xE2\x80\xA6"},
        {"no blank before the ellipsis", "abc defgh", 5, "abc\xE2\x80\xA6"},
        {"only blanks", " \t\n", 48, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CleanText(c.in, c.max), c.want);
    }
    // Long names from the file arrive cut to the panel's size.
    const Read<NamesAndDescription> r =
        ReadNamesAndDescription(R"({"GameName1":")" + std::string(500, 'N') + R"(","GameDesc1":")" + std::string(5000, 'd') + "\"}");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.record.GameName1, std::string(kMaxNameChars - 1, 'N') + "\xE2\x80\xA6");
    // size() counts bytes: the kept letters take one each and the ellipsis takes three, two more
    // than the limit in total.
    EXPECT_EQ(r.record.GameDesc1.size(), kMaxDescriptionChars - 1 + 3);
}

TEST(PromoRecords, TheHouseAdFileReadsItsThreeKeys) {
    const Read<ChartBoostCredentials> r = ReadChartBoostCredentials(
        R"({"FirstGameBundleID":" com.crashfire.game ","Gameurl1":"https://a.example/1","Gameurl2":"ftp://b.example/2"})");
    // The ftp link does not fail the read; it only empties its own field and adds a note.
    ASSERT_TRUE(r.ok);
    // The blanks must go, since an identifier with spaces around it would not equal the app's own.
    EXPECT_EQ(r.record.FirstGameBundleID, "com.crashfire.game");
    EXPECT_EQ(r.record.Gameurl1, "https://a.example/1");
    EXPECT_EQ(r.record.Gameurl2, "");
    EXPECT_TRUE(HasNote(r.notes, "Gameurl2"));
    const Read<ChartBoostCredentials> none = ReadChartBoostCredentials("{}");
    ASSERT_TRUE(none.ok);
    // An empty object is valid and gives exactly one note for each of the three absent keys.
    EXPECT_EQ(none.notes.size(), 3u);
}

}  // namespace
