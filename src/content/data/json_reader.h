#pragma once
// Strict reading of the content files (private to content/data). A Reader walks one JSON object:
// every field it is asked for is checked for presence, type and range, and once the object has
// been read any field nobody asked for is an error. Every failure throws ContentError with the
// file and the dotted field path.
#include "content/data/content_error.h"
#include "content/data/shape_def.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace content::detail {

using Json = nlohmann::json;

// A numeric bound and the words that explain it ("must be > 0").
struct Limit {
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    bool loOpen = false;
    bool hiOpen = false;

    static Limit AtLeast(double v) { return {v, std::numeric_limits<double>::infinity(), false, false}; }
    static Limit Above(double v) { return {v, std::numeric_limits<double>::infinity(), true, false}; }
    static Limit Between(double a, double b) { return {a, b, false, false}; }
    static Limit AboveUpTo(double a, double b) { return {a, b, true, false}; }
    static Limit Positive() { return Above(0); }
    static Limit NonNegative() { return AtLeast(0); }
    static Limit Unit() { return Between(0, 1); }

    bool Accepts(double v) const;
    std::string Text() const;
};

// Where a value sits, for messages.
struct Where {
    const std::string* file;
    std::string path;

    [[noreturn]] void Fail(const std::string& what) const;
    Where Key(std::string_view key) const;
    Where Index(size_t i) const;
};

// The value as written, shortened, for "got ..." in messages.
std::string Shown(const Json& v);
// A number as a person would write it (0.6, not 0.60000002).
std::string Num(double v);
std::string Num(float v);

float ReadFloat(const Json& v, const Where& w, Limit lim = {});
int ReadInt(const Json& v, const Where& w, Limit lim = {});
bool ReadBool(const Json& v, const Where& w);
std::string ReadString(const Json& v, const Where& w);  // non-empty
glm::vec2 ReadVec2(const Json& v, const Where& w, Limit each = {});
glm::vec3 ReadVec3(const Json& v, const Where& w, Limit each = {});
Color ReadColor(const Json& v, const Where& w);  // "#RRGGBB"

template <class E>
using EnumNames = std::span<const std::pair<const char*, E>>;

template <class E>
E ReadEnum(const Json& v, const Where& w, EnumNames<E> names) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        for (const auto& [n, e] : names)
            if (s == n) return e;
    }
    std::string list;
    for (const auto& [n, e] : names) list += (list.empty() ? "" : ", ") + std::string(n);
    w.Fail("must be one of " + list + "; got " + Shown(v));
}

class Reader {
public:
    Reader(const Json& j, Where where);

    const Where& Here() const { return m_where; }
    [[noreturn]] void Fail(std::string_view key, const std::string& what) const { m_where.Key(key).Fail(what); }

    bool Has(std::string_view key);

    // Each getter takes the quick path for a good value and builds the field path only to fail.
    float Float(std::string_view key, Limit lim = {});
    float Float(std::string_view key, float def, Limit lim);
    int Int(std::string_view key, Limit lim = {});
    int Int(std::string_view key, int def, Limit lim);
    bool Bool(std::string_view key);
    bool Bool(std::string_view key, bool def);
    std::string String(std::string_view key);
    std::string String(std::string_view key, std::string def);
    glm::vec2 Vec2(std::string_view key, Limit each = {});
    glm::vec3 Vec3(std::string_view key, Limit each = {});
    glm::vec3 Vec3(std::string_view key, glm::vec3 def, Limit each = {});
    Color ColorValue(std::string_view key);

    template <class E>
    E Enum(std::string_view key, EnumNames<E> names) {
        const Json& v = Need(key);
        if (v.is_string())
            for (const auto& [n, e] : names)
                if (v.get_ref<const std::string&>() == n) return e;
        return ReadEnum(v, At(key), names);
    }

    std::vector<std::string> Strings(std::string_view key, size_t minCount);
    std::vector<glm::vec3> Vec3List(std::string_view key, size_t minCount, Limit each = {});

    // A nested object, read by fn(Reader&) and then checked for unknown fields.
    template <class F>
    void Object(std::string_view key, F&& fn) {
        Reader r(Need(key), At(key));
        fn(r);
        r.Finish();
    }
    // An array of objects, each read by fn(Reader&, index) and checked.
    template <class F>
    size_t Objects(std::string_view key, size_t minCount, F&& fn) {
        const Json& a = Array(key, minCount);
        for (size_t i = 0; i < a.size(); ++i) {
            Reader r(a[i], At(key).Index(i));
            fn(r, i);
            r.Finish();
        }
        return a.size();
    }
    template <class F>
    size_t OptionalObjects(std::string_view key, F&& fn) {
        return Has(key) ? Objects(key, 0, std::forward<F>(fn)) : 0;
    }
    // Every field of a nested object, as fn(name, value, where); no unknown-field check.
    template <class F>
    void Entries(std::string_view key, F&& fn) {
        const Json& o = Need(key);
        if (!o.is_object()) At(key).Fail("must be an object, got " + Shown(o));
        for (auto it = o.begin(); it != o.end(); ++it) fn(it.key(), it.value(), At(key).Key(it.key()));
    }

    const Json& Array(std::string_view key, size_t minCount);
    void Finish() const;

private:
    const Json* Find(std::string_view key);
    const Json& Need(std::string_view key);
    Where At(std::string_view key) const { return m_where.Key(key); }

    const Json& m_json;
    Where m_where;
    std::vector<std::string_view> m_asked;
};

// Parses a file of data/; a key written twice in one object is an error.
Json ParseFile(const std::filesystem::path& dataDir, const std::string& rel);

// Reads the root object of the parsed file `rel` with fn, then checks it for unknown fields.
template <class F>
void ReadRoot(const Json& root, const std::string& rel, F&& fn) {
    Reader r(root, Where{&rel, ""});
    fn(r);
    r.Finish();
}

}  // namespace content::detail
