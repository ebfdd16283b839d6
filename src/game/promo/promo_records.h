#pragma once
// The cross-promotion files as text, pure functions (the fuzz target calls them): the links file,
// the names file and the house-ad file, each one flat JSON object of strings. Whatever the bytes,
// the reader gives every field it can and a note for each thing it had to drop, so the panels show
// what arrived and the log says what did not.
#include <string>
#include <string_view>
#include <vector>

// The links file record.
struct Credentials {
    std::string Gameurl1, Gameurl2, Gameurl3, Gameurl4;
};

// The names file record.
struct NamesAndDescription {
    std::string GameName1, GameDesc1, GameName2, GameDesc2, GameName3, GameDesc3, GameName4, GameDesc4;
};

// The house-ad file record.
struct ChartBoostCredentials {
    std::string FirstGameBundleID, Gameurl1, Gameurl2;
};

namespace promo_files {

inline constexpr std::size_t kMaxLinkChars = 2048;
inline constexpr std::size_t kMaxNameChars = 48;         // code points; longer names are cut
inline constexpr std::size_t kMaxDescriptionChars = 240;  // code points

struct Utf8Text {
    std::string text;  // valid UTF-8, without a byte-order mark
    std::string note;  // how it was read when not plain UTF-8; empty otherwise
};
// UTF-8 (a byte-order mark dropped), UTF-16 with a byte-order mark, UTF-32 refused as noise; bytes
// that are not UTF-8 are read as Latin-1, the encoding such files most often come in instead.
Utf8Text ToUtf8(std::string_view bytes);

// A shown text: control characters dropped, runs of blanks made one space, trimmed, cut to `max`
// code points with an ellipsis. `text` must be valid UTF-8.
std::string CleanText(std::string_view text, std::size_t max);
// An http or https address with a host, no blanks or control characters, at most kMaxLinkChars.
bool IsPromoLink(std::string_view link);

template <class R>
struct Read {
    R record;                        // absent or dropped fields are empty
    bool ok = false;                 // the body was one JSON object
    std::string error;               // why not, when !ok
    std::vector<std::string> notes;  // fields dropped or changed, and the encoding used
};

Read<Credentials> ReadCredentials(std::string_view body);
Read<NamesAndDescription> ReadNamesAndDescription(std::string_view body);
Read<ChartBoostCredentials> ReadChartBoostCredentials(std::string_view body);

}  // namespace promo_files
