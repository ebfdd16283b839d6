/*
 * Turns downloaded bytes of uncertain encoding into small records of cleaned strings. Each public
 * reader passes a table of keys, member pointers and kinds to ReadFlat, which converts the body
 * with ToUtf8, parses it as JSON and then treats each field by its kind. Names and descriptions go
 * through CleanText; links must also pass IsPromoLink. A body that cannot be parsed ends the read
 * with an error, while a bad field costs only that field and adds a note. Nothing is kept between
 * calls.
 */
#include "game/promo/promo_records.h"

#include "game/ads/ad_flags_records.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace promo_files {
namespace {

constexpr int kMaxDepth = 8;

// Encodes one code point in one to four bytes, with six payload bits in each continuation byte.
// For example 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29). Surrogates are not checked here:
// FromUtf16 replaces unpaired ones first, and the Latin-1 path never goes above 0xFF.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length of the valid UTF-8 sequence at `i`, or 0.
size_t Utf8Length(std::string_view s, size_t i) {
    // Bytes are read as unsigned, since a plain char may be negative and would break the range
    // tests. The caller must keep i inside the text.
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    char32_t cp = 0, min = 0;
    // The lead byte gives the length, its own payload bits and the smallest code point that needs
    // that length.
    if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07, min = 0x10000;
    else return 0;
    // A sequence cut off by the end of the text is invalid; this also keeps the loop below within
    // bounds.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Refuses overlong forms, values beyond Unicode and surrogates. For example C0 AF decodes to
    // 0x2F, which is below the two-byte minimum of 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = Utf8Length(s, i);
        if (!n) return false;
        i += n;
    }
    return true;
}

// Expects the byte-order mark to be removed already. A leftover odd byte at the end is ignored.
std::string FromUtf16(std::string_view s, bool bigEndian) {
    std::string out;
    out.reserve(s.size());
    auto unit = [&](size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
        return bigEndian ? char32_t(a << 8 | b) : char32_t(b << 8 | a);
    };
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        char32_t c = unit(i);
        // A high surrogate joins with a following low one: D83D DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = 0x1F600, and the extra step of i skips the low half. If the next unit is not a
        // low surrogate, only the high one is replaced and the next unit is read on its own.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < s.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Reached by a lone low surrogate, or by a high one with no full unit after it.
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

template <class R>
using Field = std::pair<const char*, std::string R::*>;

enum class Kind { Link, Name, Description, Id };

template <class R>
Read<R> ReadFlat(std::string_view body, std::initializer_list<std::pair<Field<R>, Kind>> fields) {
    Read<R> r;
    Utf8Text text = ToUtf8(body);
    if (!text.note.empty()) r.notes.push_back(text.note);
    nlohmann::json j;
    try {
        // The files are flat: a deep value (a hostile one) is refused before it costs anything.
        j = nlohmann::json::parse(text.text, [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
            // The outermost object has depth 0, so eight nested levels pass and the ninth opening
            // throws. The catch below turns that into an ordinary read error.
            if (depth >= kMaxDepth && (event == nlohmann::json::parse_event_t::object_start ||
                                       event == nlohmann::json::parse_event_t::array_start))
                throw std::runtime_error("nested deeper than " + std::to_string(kMaxDepth) + " levels");
            return true;
        });
    } catch (const std::exception& e) {
        r.error = ad_flags::ForLog(e.what());
        return r;
    }
    if (!j.is_object()) {
        r.error = "not a JSON object";
        return r;
    }
    r.ok = true;
    for (const auto& [field, kind] : fields) {
        const auto& [key, member] = field;
        auto it = j.find(key);
        if (it == j.end()) {
            r.notes.push_back(std::string(key) + " missing");
            continue;
        }
        if (!it->is_string()) {
            r.notes.push_back(std::string(key) + " is not a string");
            continue;
        }
        // A reference into j, which outlives the loop, so the string is not copied.
        const std::string& v = it->template get_ref<const std::string&>();
        std::string& out = r.record.*member;
        switch (kind) {
            case Kind::Link:
            case Kind::Id: {
                // The limit is one above what IsPromoLink allows, so an overlong link still fails
                // the check instead of being shortened into a different address. An empty link is
                // stored without a note; an Id is not checked as a link.
                std::string trimmed = CleanText(v, kMaxLinkChars + 1);
                if (kind == Kind::Link && !trimmed.empty() && !IsPromoLink(trimmed)) {
                    r.notes.push_back(std::string(key) + " \"" + ad_flags::ForLog(v) + "\" is not an http or https link");
                } else {
                    out = std::move(trimmed);
                }
                break;
            }
            case Kind::Name:
            case Kind::Description: {
                const size_t max = kind == Kind::Name ? kMaxNameChars : kMaxDescriptionChars;
                out = CleanText(v, max);
                // Any difference counts, including trimmed blanks and a cut at the limit.
                if (out != v) r.notes.push_back(std::string(key) + " tidied for display");
                break;
            }
        }
    }
    return r;
}

}  // namespace

Utf8Text ToUtf8(std::string_view bytes) {
    Utf8Text t;
    const auto starts = [&](std::string_view p) { return bytes.substr(0, p.size()) == p; };
    if (starts("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    // Tested before UTF-16 because FF FE 00 00 also begins with the UTF-16 mark FF FE. The
    // explicit length is needed because the literals contain zero bytes. The text stays empty, so
    // ReadFlat then reports a parse error alongside the note.
    if (starts(std::string_view("\xFF\xFE\0\0", 4)) || starts(std::string_view("\0\0\xFE\xFF", 4))) {
        t.note = "UTF-32 text is not read";
        return t;
    }
    if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
        const bool big = bytes[0] == '\xFE';
        t.text = FromUtf16(bytes.substr(2), big);
        t.note = big ? "read as UTF-16 (big-endian)" : "read as UTF-16 (little-endian)";
        return t;
    }
    if (IsUtf8(bytes)) {
        t.text.assign(bytes);
        return t;
    }
    // A Latin-1 byte takes at most two bytes in UTF-8. The loop reads unsigned char so that 0xE9
    // stays 0xE9 and is not sign-extended.
    t.text.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) AppendUtf8(t.text, c);
    t.note = "not UTF-8, read as Latin-1";
    return t;
}

// Collects views of whole code points, so a cut never splits a character. Collecting stops once
// the count exceeds max, which is enough to know that a cut is needed. With max 5, "abcdefg" stops
// at six, keeps "abcd" and gains the ellipsis, five code points in all.
std::string CleanText(std::string_view text, std::size_t max) {
    std::vector<std::string_view> chars;
    bool space = false;
    for (size_t i = 0; i < text.size() && chars.size() <= max;) {
        const size_t n = Utf8Length(text, i);
        if (!n) {
            ++i;  // not expected (the caller gives UTF-8): the byte is dropped
            continue;
        }
        const std::string_view ch = text.substr(i, n);
        i += n;
        const unsigned char c = static_cast<unsigned char>(ch[0]);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // A blank is only remembered here and written before the next visible character, which
            // removes leading and trailing blanks and merges runs. A dropped control character
            // leaves the memory as it was.
            space = !chars.empty();
            continue;
        }
        // C0 and C1 controls, and the zero-width no-break space (a stray byte-order mark).
        const bool control = (n == 1 && (c < 0x20 || c == 0x7F)) ||
                             (n == 2 && c == 0xC2 && static_cast<unsigned char>(ch[1]) < 0xA0) || ch == "\xEF\xBB\xBF";
        if (control) continue;
        if (space) chars.push_back(" ");
        space = false;
        chars.push_back(ch);
    }
    const bool cut = chars.size() > max;
    if (cut) {
        // Leaves room for the ellipsis, then removes blanks that would stand before it. A max of 0
        // gives an empty text.
        chars.resize(max > 0 ? max - 1 : 0);
        while (!chars.empty() && chars.back() == " ") chars.pop_back();
    }
    std::string out;
    for (std::string_view ch : chars) out += ch;
    if (cut && max > 0) out += "\xE2\x80\xA6";
    return out;
}

bool IsPromoLink(std::string_view link) {
    size_t hostAt = 0;
    if (link.rfind("http://", 0) == 0)
        hostAt = 7;
    else if (link.rfind("https://", 0) == 0)
        hostAt = 8;
    else
        return false;
    if (link.size() <= hostAt || link.size() > kMaxLinkChars || link[hostAt] == '/') return false;
    // Only printable ASCII without the space passes, so other characters must arrive already
    // encoded.
    for (unsigned char c : link)
        if (c <= 0x20 || c >= 0x7F) return false;
    return true;
}

Read<Credentials> ReadCredentials(std::string_view body) {
    using C = Credentials;
    // Keys must match exactly, including case. Notes come out in the order of this table.
    return ReadFlat<C>(body, {{{"Gameurl1", &C::Gameurl1}, Kind::Link},
                              {{"Gameurl2", &C::Gameurl2}, Kind::Link},
                              {{"Gameurl3", &C::Gameurl3}, Kind::Link},
                              {{"Gameurl4", &C::Gameurl4}, Kind::Link}});
}

Read<NamesAndDescription> ReadNamesAndDescription(std::string_view body) {
    using N = NamesAndDescription;
    return ReadFlat<N>(body, {{{"GameName1", &N::GameName1}, Kind::Name},
                              {{"GameDesc1", &N::GameDesc1}, Kind::Description},
                              {{"GameName2", &N::GameName2}, Kind::Name},
                              {{"GameDesc2", &N::GameDesc2}, Kind::Description},
                              {{"GameName3", &N::GameName3}, Kind::Name},
                              {{"GameDesc3", &N::GameDesc3}, Kind::Description},
                              {{"GameName4", &N::GameName4}, Kind::Name},
                              {{"GameDesc4", &N::GameDesc4}, Kind::Description}});
}

Read<ChartBoostCredentials> ReadChartBoostCredentials(std::string_view body) {
    using H = ChartBoostCredentials;
    // The bundle ID is only trimmed and cleaned, because it is not an address.
    return ReadFlat<H>(body, {{{"FirstGameBundleID", &H::FirstGameBundleID}, Kind::Id},
                              {{"Gameurl1", &H::Gameurl1}, Kind::Link},
                              {{"Gameurl2", &H::Gameurl2}, Kind::Link}});
}

}  // namespace promo_files
