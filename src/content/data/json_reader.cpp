/*
 * Turns a content file into checked values and throws a ContentError at the first fault.
 * `ParseFile` builds the Json tree while `DuplicateKeyCheck` watches the parser's events. A
 * `Reader` then wraps one object of that tree: its single-value getters look a key up, try a quick
 * test, and on failure call the matching free Read function, which repeats the checks to word the
 * error. `Find` records every key asked for, and `Finish` reports the fields nobody asked for, so
 * it must run after the last read.
 */
#include "content/data/json_reader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <fstream>
#include <sstream>

namespace content::detail {

namespace {

// Edit distance, for "did you mean" on a misspelt field.
size_t Distance(std::string_view a, std::string_view b) {
    // One row of the edit table is enough: `row[j]` is the cost of turning the part of `a` read so
    // far into the first j characters of `b`. `diag` keeps the upper-left value that the row has
    // already overwritten.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diag = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            // Letter case costs nothing, so "hp" is at distance 0 from "HP", while "sped" is at 1
            // from "speed".
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Infinity and NaN are refused even when both ends are unbounded. The comparisons are negated
// forms of the accepted case, with an open end excluding the bound itself.
bool Limit::Accepts(double v) const {
    if (!std::isfinite(v)) return false;
    if (loOpen ? !(v > lo) : !(v >= lo)) return false;
    if (hiOpen ? !(v < hi) : !(v <= hi)) return false;
    return true;
}

// An infinite bound stands for no bound and is left out of the text. A range open at 0 and closed
// at 60 reads "must be in (0, 60]"; with only the open lower end it reads "must be > 0".
std::string Limit::Text() const {
    const bool hasLo = std::isfinite(lo), hasHi = std::isfinite(hi);
    if (hasLo && hasHi) return "must be in " + std::string(loOpen ? "(" : "[") + Num(lo) + ", " + Num(hi) + (hiOpen ? ")" : "]");
    if (hasLo) return std::string(loOpen ? "must be > " : "must be >= ") + Num(lo);
    if (hasHi) return std::string(hiOpen ? "must be < " : "must be <= ") + Num(hi);
    return "must be a finite number";
}

// Always throws; callers rely on that and go on to use the value they have just tested.
void Where::Fail(const std::string& what) const { throw ContentError(*file, path, what); }

// Returns a new place and leaves this one unchanged. The dot is dropped at the root: "groups"
// stays bare, then Index(1) and Key("mass") give "groups[1].mass".
Where Where::Key(std::string_view key) const {
    return Where{file, path.empty() ? std::string(key) : path + "." + std::string(key)};
}

Where Where::Index(size_t i) const { return Where{file, path + "[" + std::to_string(i) + "]"}; }

std::string Num(double v) { return fmt::format("{}", v); }
std::string Num(float v) { return fmt::format("{}", v); }

namespace {

// Writes v until `out` holds more than `budget` characters. Stopping there also bounds the depth
// it walks, so a value nested thousands deep costs no more than a short one.
void ShowInto(const Json& v, std::string& out, size_t budget) {
    // The budget is tested on entry and before each element, not inside a single scalar, so one
    // long string is still written whole and the caller has to cut the result.
    if (out.size() > budget) return;
    if (v.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end() && out.size() <= budget; ++it) {
            if (!first) out += ',';
            first = false;
            // Going through `dump` quotes and escapes the key as JSON would.
            out += Json(it.key()).dump();
            out += ':';
            ShowInto(it.value(), out, budget);
        }
        out += '}';
    } else if (v.is_array()) {
        out += '[';
        for (size_t i = 0; i < v.size() && out.size() <= budget; ++i) {
            if (i) out += ',';
            ShowInto(v[i], out, budget);
        }
        out += ']';
    } else {
        out += v.dump();
    }
}

// A float field's value as the float the game will use: finite, and not flushed to zero.
bool FitsFloat(double d, float& out) {
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return d == 0.0 || out != 0.f;
}

}  // namespace

std::string Shown(const Json& v) {
    std::string s;
    ShowInto(v, s, 48);
    // The result is at most 48 characters: 45 of the value and three dots.
    if (s.size() > 48) s = s.substr(0, 45) + "...";
    return s;
}

// Tests run from type to size to limit, so the message names the most basic fault. The limit is
// applied to the narrowed float, the value that is returned.
float ReadFloat(const Json& v, const Where& w, Limit lim) {
    if (!v.is_number()) w.Fail("must be a number, got " + Shown(v));
    const double d = v.get<double>();
    float f = 0.f;
    if (!FitsFloat(d, f)) w.Fail("must fit a float (about 1e-38 to 3e38 in size, or 0), got " + Shown(v));
    if (!lim.Accepts(f)) w.Fail(lim.Text() + ", got " + Shown(v));
    return f;
}

namespace {

// Integers written beyond the 64-bit signed range arrive as unsigned; they never fit an int.
bool FitsInt(const Json& v, long long& out) {
    // Checked as unsigned first, because a number above the signed 64-bit range would turn
    // negative in the conversion below and could look like a small int.
    if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
        return false;
    out = v.get<long long>();
    return out >= std::numeric_limits<int>::min() && out <= std::numeric_limits<int>::max();
}

}  // namespace

int ReadInt(const Json& v, const Where& w, Limit lim) {
    // A number written with a decimal point is not an integer to the parser, so 3.0 is refused as
    // well as 3.5.
    if (!v.is_number_integer()) w.Fail("must be an integer, got " + Shown(v));
    long long i = 0;
    if (!FitsInt(v, i)) w.Fail("must fit a 32-bit integer, got " + Shown(v));
    // A double holds every 32-bit integer exactly, so the conversion cannot move a value across a
    // bound.
    if (!lim.Accepts(static_cast<double>(i))) w.Fail(lim.Text() + ", got " + Shown(v));
    return static_cast<int>(i);
}

bool ReadBool(const Json& v, const Where& w) {
    if (!v.is_boolean()) w.Fail("must be true or false, got " + Shown(v));
    return v.get<bool>();
}

std::string ReadString(const Json& v, const Where& w) {
    if (!v.is_string()) w.Fail("must be a string, got " + Shown(v));
    // Borrows the string inside `v`; the return makes the copy.
    const auto& s = v.get_ref<const std::string&>();
    if (s.empty()) w.Fail("must not be empty");
    return s;
}

glm::vec2 ReadVec2(const Json& v, const Where& w, Limit each) {
    if (!v.is_array() || v.size() != 2) w.Fail("must be an array of 2 numbers, got " + Shown(v));
    // Each component gets its own index in the path, so a bad second number is reported at `[1]`.
    return {ReadFloat(v[0], w.Index(0), each), ReadFloat(v[1], w.Index(1), each)};
}

glm::vec3 ReadVec3(const Json& v, const Where& w, Limit each) {
    if (!v.is_array() || v.size() != 3) w.Fail("must be an array of 3 numbers, got " + Shown(v));
    return {ReadFloat(v[0], w.Index(0), each), ReadFloat(v[1], w.Index(1), each),
            ReadFloat(v[2], w.Index(2), each)};
}

namespace {

// Takes exactly '#' and six hex digits in either case; there is no short form and no alpha. `out`
// is written only on success.
bool ParseColor(const Json& v, Color& out) {
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    if (s.size() != 7 || s[0] != '#') return false;
    int c[6];
    for (size_t i = 0; i < 6; ++i)
        if ((c[i] = HexDigit(s[i + 1])) < 0) return false;
    // Each pair of digits forms a byte that is scaled to 0..1: "#FF8000" gives 255, 128, 0 and so
    // about (1, 0.502, 0).
    out = Color(c[0] * 16 + c[1], c[2] * 16 + c[3], c[4] * 16 + c[5]) / 255.f;
    return true;
}

}  // namespace

Color ReadColor(const Json& v, const Where& w) {
    Color c;
    if (!ParseColor(v, c)) w.Fail("must be a colour \"#RRGGBB\", got " + Shown(v));
    return c;
}

// Anything but an object is refused here, so the lookups below can count on one.
Reader::Reader(const Json& j, Where where) : m_json(j), m_where(std::move(where)) {
    if (!j.is_object()) m_where.Fail("must be an object, got " + Shown(j));
    m_asked.reserve(m_json.size() + 4);
}

// Records the key even when it is absent. `Finish` can then suggest an optional field that was
// misspelt, since the right name was asked for and not found.
const Json* Reader::Find(std::string_view key) {
    m_asked.push_back(key);
    auto it = m_json.find(key);
    return it == m_json.end() ? nullptr : &*it;
}

// Depends on `Fail` throwing; if it returned, the null pointer would be dereferenced.
const Json& Reader::Need(std::string_view key) {
    const Json* v = Find(key);
    if (!v) Fail(key, "missing");
    return *v;
}

bool Reader::Has(std::string_view key) { return Find(key) != nullptr; }

namespace {

// The quick twin of `ReadFloat`, reporting by return value. It must not accept anything
// `ReadFloat` refuses, because a true result is used without a second check.
bool GoodNumber(const Json& v, const Limit& lim, double& out) {
    if (!v.is_number()) return false;
    float f = 0.f;
    if (!FitsFloat(v.get<double>(), f)) return false;
    out = f;
    return lim.Accepts(out);
}

bool GoodInt(const Json& v, const Limit& lim, int& out) {
    long long i = 0;
    if (!v.is_number_integer() || !FitsInt(v, i)) return false;
    out = static_cast<int>(i);
    return lim.Accepts(out);
}

template <int N>
bool GoodVec(const Json& v, const Limit& lim, glm::vec<N, float>& out) {
    if (!v.is_array() || v.size() != N) return false;
    for (int k = 0; k < N; ++k) {
        double d;
        if (!GoodNumber(v[static_cast<size_t>(k)], lim, d)) return false;
        out[k] = static_cast<float>(d);
    }
    return true;
}

}  // namespace

float Reader::Float(std::string_view key, Limit lim) {
    const Json& v = Need(key);
    double d;
    // `At(key)` is called only when the quick test fails, so a good value needs no path.
    // `ReadFloat` then finds the same fault and throws.
    return GoodNumber(v, lim, d) ? static_cast<float>(d) : ReadFloat(v, At(key), lim);
}

// The default covers only a missing key. A value that is present but wrong still fails, and the
// default itself is not checked against the limit. The key is recorded twice, which does no harm
// in `Finish`.
float Reader::Float(std::string_view key, float def, Limit lim) { return Has(key) ? Float(key, lim) : def; }

int Reader::Int(std::string_view key, Limit lim) {
    const Json& v = Need(key);
    int i;
    return GoodInt(v, lim, i) ? i : ReadInt(v, At(key), lim);
}

int Reader::Int(std::string_view key, int def, Limit lim) { return Has(key) ? Int(key, lim) : def; }

bool Reader::Bool(std::string_view key) {
    const Json& v = Need(key);
    return v.is_boolean() ? v.get<bool>() : ReadBool(v, At(key));
}

bool Reader::Bool(std::string_view key, bool def) { return Has(key) ? Bool(key) : def; }

std::string Reader::String(std::string_view key) {
    const Json& v = Need(key);
    // An empty string is sent on to `ReadString`, which rejects it, so a required string always
    // has text.
    if (v.is_string() && !v.get_ref<const std::string&>().empty()) return v.get<std::string>();
    return ReadString(v, At(key));
}

std::string Reader::String(std::string_view key, std::string def) { return Has(key) ? String(key) : def; }

glm::vec2 Reader::Vec2(std::string_view key, Limit each) {
    const Json& v = Need(key);
    glm::vec2 out;
    return GoodVec<2>(v, each, out) ? out : ReadVec2(v, At(key), each);
}

glm::vec3 Reader::Vec3(std::string_view key, Limit each) {
    const Json& v = Need(key);
    glm::vec3 out;
    return GoodVec<3>(v, each, out) ? out : ReadVec3(v, At(key), each);
}

glm::vec3 Reader::Vec3(std::string_view key, glm::vec3 def, Limit each) { return Has(key) ? Vec3(key, each) : def; }

Color Reader::ColorValue(std::string_view key) {
    const Json& v = Need(key);
    Color c;
    return ParseColor(v, c) ? c : ReadColor(v, At(key));
}

// Checks only the type and the count; the elements are left to the caller. The reference leads
// into the parsed tree and is good only as long as that tree is.
const Json& Reader::Array(std::string_view key, size_t minCount) {
    const Json& a = Need(key);
    if (!a.is_array()) Fail(key, "must be an array, got " + Shown(a));
    if (a.size() < minCount)
        Fail(key, "needs at least " + std::to_string(minCount) + " entries, got " + std::to_string(a.size()));
    return a;
}

std::vector<std::string> Reader::Strings(std::string_view key, size_t minCount) {
    const Json& a = Array(key, minCount);
    std::vector<std::string> out;
    out.reserve(a.size());
    for (size_t i = 0; i < a.size(); ++i) out.push_back(ReadString(a[i], At(key).Index(i)));
    return out;
}

std::vector<glm::vec3> Reader::Vec3List(std::string_view key, size_t minCount, Limit each) {
    const Json& a = Array(key, minCount);
    std::vector<glm::vec3> out;
    out.reserve(a.size());
    for (size_t i = 0; i < a.size(); ++i) out.push_back(ReadVec3(a[i], At(key).Index(i), each));
    return out;
}

// Stops at the first field that was never asked for. Calling it before all reads are done would
// report valid fields as unknown.
void Reader::Finish() const {
    for (auto it = m_json.begin(); it != m_json.end(); ++it) {
        const std::string& k = it.key();
        if (std::find(m_asked.begin(), m_asked.end(), k) != m_asked.end()) continue;
        std::string hint;
        // Starting at 3 with a strict comparison means only names at distance 2 or less are
        // suggested. Among equals, the one asked for first wins.
        size_t best = 3;
        for (auto a : m_asked) {
            const size_t d = Distance(k, a);
            if (d < best) best = d, hint = " (did you mean \"" + std::string(a) + "\"?)";
        }
        Fail(k, "unknown field" + hint);
    }
}

namespace {

// No content file comes near this; a file that does is damaged or hostile, and deeper values would
// cost stack in every walk over them.
constexpr size_t kMaxDepth = 64;

// Catches a key written twice in one object, which the parser would otherwise let the last win,
// and keeps the path being read, so an error the parser raises can name its field.
class DuplicateKeyCheck {
public:
    // Holds the file name by reference, so the string must outlive the check.
    explicit DuplicateKeyCheck(const std::string& file) : m_file(file) {}

    bool operator()(int, Json::parse_event_t event, Json& parsed) {
        using E = Json::parse_event_t;
        switch (event) {
        case E::object_start:
        case E::array_start:
            // Tested before the push: 64 levels may be open at once, and opening the 65th throws.
            if (m_stack.size() >= kMaxDepth)
                throw ContentError(m_file, Path(), "nested deeper than " + std::to_string(kMaxDepth) + " levels");
            // Must come before the push, so that the new object or array is counted as an element
            // of the array around it and not of itself.
            Enter();
            m_stack.push_back({event == E::array_start, 0, {}, {}});
            break;
        case E::object_end:
        case E::array_end:
            m_stack.pop_back();
            break;
        case E::key: {
            auto& top = m_stack.back();
            const auto& k = parsed.get_ref<const std::string&>();
            if (std::find(top.keys.begin(), top.keys.end(), k) != top.keys.end()) {
                std::string path;
                // `top.key` still holds the previous key here, so `Path()` would name the wrong
                // field. The path is built from the outer frames, and the repeated key is added by
                // hand.
                for (size_t i = 0; i + 1 < m_stack.size(); ++i) path += Label(i);
                path += (path.empty() ? "" : ".") + k;
                throw ContentError(m_file, path, "field written twice");
            }
            top.keys.push_back(k);
            top.key = k;
            break;
        }
        case E::value:
            Enter();
            break;
        }
        // True keeps the value in the tree; returning false would make the parser drop it.
        return true;
    }

    // The field the parser is in: the last key of each open object, the element of each open array
    // (for the innermost array, the element about to be read).
    std::string Path() const {
        std::string path;
        for (size_t i = 0; i < m_stack.size(); ++i) {
            const Frame& f = m_stack[i];
            const bool innermost = i + 1 == m_stack.size();
            // `next` has already moved past the element an outer array is in, hence the step back.
            // Inside the second object of `groups`, `next` is 2 and the path shows `[1]`. In the
            // innermost array, a number that fails to parse has not been counted yet, so `next`
            // itself is its index: with one element read, the path shows `[1]`.
            if (f.array)
                path += "[" + std::to_string(innermost || f.next == 0 ? f.next : f.next - 1) + "]";
            else if (!f.key.empty())
                path += (path.empty() ? "" : ".") + f.key;
        }
        return path;
    }

private:
    struct Frame {
        bool array;
        size_t next;  // arrays: index of the next element
        std::string key;
        std::vector<std::string> keys;
    };
    // Runs for scalars as well as for opening objects and arrays, so each element is counted once,
    // when it begins. Closing events must not call it.
    void Enter() {
        if (!m_stack.empty() && m_stack.back().array) ++m_stack.back().next;
    }
    // Meant for frames that have another one open inside them. In an array the inner element has
    // then been counted, so `next` is at least 1 and the subtraction cannot wrap around.
    std::string Label(size_t i) const {
        const Frame& f = m_stack[i];
        if (f.array) return "[" + std::to_string(f.next - 1) + "]";
        return (i == 0 ? "" : ".") + f.key;
    }

    const std::string& m_file;
    std::vector<Frame> m_stack;
};

}  // namespace

Json ParseFile(const std::filesystem::path& dataDir, const std::string& rel) {
    std::ifstream in(dataDir / rel, std::ios::binary);
    if (!in) throw ContentError(rel, "", "cannot open " + (dataDir / rel).string());
    std::ostringstream text;
    text << in.rdbuf();
    // The parser copies its callback, so the copy it uses reports the path through this one.
    DuplicateKeyCheck check(rel);
    // Faults found by `check` leave as ContentError, which neither handler below catches, so their
    // field path survives.
    try {
        return Json::parse(text.str(), [&check](int depth, Json::parse_event_t event, Json& parsed) {
            return check(depth, event, parsed);
        });
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // Cuts the library's bracketed tag from the front: "[json.exception.parse_error.101] parse
        // error at ..." keeps only the part from "parse error" on. Text without "] " is kept
        // whole.
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        throw ContentError(rel, "", what);
    } catch (const Json::exception& e) {
        // A number past the double range, or the like: not a syntax error, but no good either.
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        // The parser had accepted the syntax up to this value, so `check` still holds the open
        // frames and can name the field. That is why it lives outside the `try` block.
        throw ContentError(rel, check.Path(), what);
    }
}

}  // namespace content::detail
