/*
 * Turns UTF-8 text into positioned glyph quads. The bytes are decoded to code points, broken
 * greedily into lines by measured advances and kerning, and then placed by alignment. One routine
 * does both measuring and placing: best fit runs it repeatedly without quads to search for a size,
 * then once more to emit them. Glyph metrics come in raster pixels from a size bucket of the font
 * library and are scaled back to canvas units throughout.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length: 0xE2 >> 4 is 0xE, so 3 bytes. A
        // continuation byte in lead position matches nothing and gives 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) {  // stray byte: read it as Latin-1
            out.push_back(c);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte; each continuation byte then adds six. C3 A9
        // gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((cc >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the lead byte is consumed after a bad sequence, so the bytes behind it get their
        // own chance to start a character.
        if (!ok) {
            out.push_back(c);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

namespace {

struct Line {
    size_t begin, end;  // code point range, end exclusive
    float width;        // without trailing spaces
};

struct Shaper {
    FontLibrary& lib;
    FontStyle style;
    int bucket;
    float k;  // canvas units per raster pixel

    // prev is 0 at the start of a line, where there is no neighbour to kern against.
    float Advance(char32_t prev, char32_t c) const {
        float a = lib.GetGlyph(style, bucket, c).advance;
        if (prev) a += lib.Kerning(style, bucket, prev, c);
        return a * k;
    }
    // Trailing spaces are left out so that they don't push centred or right-aligned lines
    // sideways. Leading spaces still count.
    float Measure(const std::u32string& t, size_t b, size_t e) const {
        while (e > b && t[e - 1] == U' ') --e;
        float w = 0.f;
        char32_t prev = 0;
        for (size_t i = b; i < e; ++i) {
            w += Advance(prev, t[i]);
            prev = t[i];
        }
        return w;
    }
};

// Returns at least one line, even for empty text, and a final newline adds an empty last line.
// brokeWord is only ever set to true here, so the caller must start it at false.
std::vector<Line> BreakLines(const std::u32string& t, const Shaper& sh, bool wrap, float maxWidth, bool* brokeWord) {
    std::vector<Line> lines;
    size_t start = 0;
    size_t breakAfterSpace = std::string::npos;
    float width = 0.f;
    char32_t prev = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const char32_t c = t[i];
        if (c == U'\n') {
            lines.push_back({start, i, sh.Measure(t, start, i)});
            start = i + 1;
            width = 0.f;
            prev = 0;
            breakAfterSpace = std::string::npos;
            continue;
        }
        const float w = sh.Advance(prev, c);
        // Spaces never cause a break and may hang over the edge. The i > start test leaves at
        // least one glyph on each line, so a width narrower than a glyph still makes progress.
        if (wrap && c != U' ' && i > start && width + w > maxWidth + 1e-4f) {
            if (breakAfterSpace == std::string::npos) *brokeWord = true;
            // In "ab cd", if 'd' overflows, the cut is at 3: "ab " ends the line, and the next one
            // starts with the re-measured "c" before 'd' is added. With no space to cut at, the
            // word is split before the current glyph.
            const size_t cut = breakAfterSpace != std::string::npos ? breakAfterSpace : i;
            lines.push_back({start, cut, sh.Measure(t, start, cut)});
            start = cut;
            breakAfterSpace = std::string::npos;
            width = sh.Measure(t, start, i);
            prev = i > start ? t[i - 1] : 0;
            // Re-measure this glyph against its new neighbour.
            width += sh.Advance(prev, c);
            prev = c;
            continue;
        }
        if (c == U' ') breakAfterSpace = i + 1;
        width += w;
        prev = c;
    }
    lines.push_back({start, t.size(), sh.Measure(t, start, t.size())});
    return lines;
}

// With emit false, only the size, line count, extent and fit are filled in, which is enough for
// the best-fit search and the preferred size.
TextLayout LayoutAt(const std::u32string& t, const Rect& rect, const TextSettings& s, float size, bool emit) {
    TextLayout out;
    out.fontSize = size;
    FontLibrary& lib = FontLibrary::Get();
    if (!lib.Available() || size <= 0.f) return out;
    // The raster size follows window pixels: size 40 at 2 pixels per unit asks for 80. If the
    // bucket is 80, the scale back to canvas units is 40 / 80 = 0.5.
    const int bucket = FontLibrary::BucketFor(size * std::max(s.pixelsPerUnit, 1e-3f));
    const Shaper sh{lib, s.style, bucket, size / float(bucket)};
    const FontMetrics& m = lib.Metrics(s.style, bucket);
    const float ascent = m.ascent * sh.k, descent = m.descent * sh.k;
    const float lineH = m.lineSkip * sh.k * s.lineSpacing;

    bool brokeWord = false;
    std::vector<Line> lines = BreakLines(t, sh, s.wrap, rect.Width(), &brokeWord);
    auto blockHeight = [&](size_t n) { return n == 0 ? 0.f : ascent + descent + float(n - 1) * lineH; };
    // Drops lines from the end but keeps the first even if it is too tall. The width is taken
    // afterwards, so dropped lines don't widen the extent.
    if (s.truncate) {
        while (lines.size() > 1 && blockHeight(lines.size()) > rect.Height() + 1e-3f) lines.pop_back();
    }
    float widest = 0.f;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    out.lines = static_cast<int>(lines.size());
    out.extent = {widest, blockHeight(lines.size())};
    // A word split across lines doesn't count as fitting (best fit shrinks it instead).
    out.fits = !brokeWord && widest <= rect.Width() + 1e-3f && out.extent.y <= rect.Height() + 1e-3f;
    if (!emit) return out;

    // Relies on the declaration order of TextAnchor: LowerCenter is 7, so column 7 % 3 = 1 and row
    // 7 / 3 = 2. Reordering the enum would break this.
    const int a = static_cast<int>(s.alignment);
    const int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = rect.max.y;
    if (row == 1) top = rect.Center().y + out.extent.y * 0.5f;
    if (row == 2) top = rect.min.y + out.extent.y;
    const auto& atlas = lib.Atlas();
    // Read after BreakLines has requested every glyph, because those requests can grow the atlas
    // and the texture coordinates are divided by its size.
    const glm::vec2 atlasSize(atlas->width, atlas->height);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        const float baseline = top - ascent - float(li) * lineH;
        float x = rect.min.x;
        if (col == 1) x = rect.Center().x - l.width * 0.5f;
        if (col == 2) x = rect.max.x - l.width;
        char32_t prev = 0;
        for (size_t i = l.begin; i < l.end; ++i) {
            const char32_t c = t[i];
            if (prev) x += lib.Kerning(s.style, bucket, prev, c) * sh.k;
            const Glyph& g = lib.GetGlyph(s.style, bucket, c);
            // Glyphs without pixels, such as a space, get no quad but still advance x.
            if (g.atlasRect.z > 0) {
                GlyphQuad q;
                // Glyph offsets run downward from the baseline while the rectangle's y runs up,
                // hence the subtraction. At scale 1, offset -20 and height 25 put the top 20 above
                // the baseline and the bottom 5 below.
                q.rect.min = {x + g.offset.x * sh.k, baseline - (g.offset.y + float(g.atlasRect.w)) * sh.k};
                q.rect.max = {x + (g.offset.x + float(g.atlasRect.z)) * sh.k, baseline - g.offset.y * sh.k};
                q.uv = glm::vec4(glm::vec2(g.atlasRect.x, g.atlasRect.y) / atlasSize,
                                 glm::vec2(g.atlasRect.x + g.atlasRect.z, g.atlasRect.y + g.atlasRect.w) / atlasSize);
                out.quads.push_back(q);
            }
            x += g.advance * sh.k;
            prev = c;
        }
    }
    return out;
}

}  // namespace

TextLayout LayoutText(std::string_view utf8, const Rect& rect, const TextSettings& s) {
    const std::u32string t = DecodeUtf8(utf8);
    float size = s.fontSize;
    if (s.bestFit) {
        // The largest whole size in [minSize, maxSize] that fits.
        int lo = static_cast<int>(std::ceil(std::max(1.f, s.minSize)));
        int hi = static_cast<int>(std::floor(std::max(s.maxSize, float(lo))));
        // If no size fits, the smallest is used and the text overflows. The search assumes that a
        // size fits whenever a larger one does: for 10 to 40 it tries 25 first, then 33 if that
        // fits or 17 if not.
        int best = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (LayoutAt(t, rect, s, float(mid), false).fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = float(best);
    }
    return LayoutAt(t, rect, s, size, true);
}

// Wrapping is off, but newlines in the text still start new lines. The huge rectangle only stands
// in for "no limit".
glm::vec2 PreferredTextSize(std::string_view utf8, const TextSettings& settings) {
    TextSettings s = settings;
    s.wrap = false;
    s.truncate = false;
    s.bestFit = false;
    const Rect huge{glm::vec2(-1e6f), glm::vec2(1e6f)};
    return LayoutAt(DecodeUtf8(utf8), huge, s, s.fontSize, false).extent;
}

}  // namespace engine
