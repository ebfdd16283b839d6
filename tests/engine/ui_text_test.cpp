// Text: glyph layout (alignment, wrapping, best fit), the glyph atlas, outline and shadow
// copies, and a missing font.
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "support/ui_fixture.h"

#include <algorithm>

using namespace engine;
using testing_support::UiTest;

namespace {

// Layout alone, on the running engine's fonts.
class UiText : public testing_support::EngineTest {};

// Grows a rectangle over the quads, starting from an inside-out one so that the first quad sets
// all four edges. With no quads it returns that inside-out start, so callers need text that draws
// something.
Rect Bounds(const TextLayout& l) {
    Rect b{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const GlyphQuad& q : l.quads) {
        b.min = glm::min(b.min, q.rect.min);
        b.max = glm::max(b.max, q.rect.max);
    }
    return b;
}

// Sum of atlas alpha under a quad's texture rectangle.
int InkUnder(const GlyphQuad& q) {
    // The quad's uv holds the lower corner in x and y and the upper corner in z and w, as
    // fractions of the atlas. Adding 0.5 before the cast rounds to the nearest texel, so a product
    // such as 11.9999 does not lose a column. The loops leave out the upper edge.
    const Texture& a = *FontLibrary::Get().Atlas();
    const int x0 = int(q.uv.x * float(a.width) + 0.5f), y0 = int(q.uv.y * float(a.height) + 0.5f);
    const int x1 = int(q.uv.z * float(a.width) + 0.5f), y1 = int(q.uv.w * float(a.height) + 0.5f);
    int sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += a.At(x, y).a;
    return sum;
}

// Wide and tall enough for the short strings at size 40 to leave free space on each axis, which
// the alignment checks need.
const Rect kBox{{0.f, 0.f}, {600.f, 200.f}};

}  // namespace

TEST_F(UiText, LayoutMakesOneInkedQuadPerVisibleGlyph) {
    TextSettings s;
    s.fontSize = 40.f;
    s.alignment = TextAnchor::MiddleLeft;
    const TextLayout l = LayoutText("Hello World", kBox, s);
    ASSERT_TRUE(FontLibrary::Get().Available());
    // ASSERT rather than EXPECT, because the checks below index into the quads.
    ASSERT_EQ(l.quads.size(), 10u);  // the space draws nothing
    EXPECT_EQ(l.lines, 1);
    for (size_t i = 0; i < l.quads.size(); ++i) {
        // More than one fully opaque texel's worth, so a quad pointing at an empty part of the
        // atlas fails.
        EXPECT_GT(InkUnder(l.quads[i]), 255) << i;
        if (i > 0) { EXPECT_GT(l.quads[i].rect.min.x, l.quads[i - 1].rect.min.x); }
        EXPECT_GT(l.quads[i].rect.Width(), 0.f);
    }
    // Capital H: about 0.73 em tall in DejaVu Sans.
    EXPECT_NEAR(l.quads[0].rect.Height(), 0.73f * 40.f, 3.f);
    EXPECT_NEAR(l.extent.x, Bounds(l).Width(), 0.2f * 40.f);  // advances vs ink: side bearings
}

TEST_F(UiText, NineWayAlignmentPlacesTheBlock) {
    const float size = 40.f;
    for (int a = 0; a < 9; ++a) {
        TextSettings s;
        s.fontSize = size;
        // The cast relies on TextAnchor running row by row from the upper left. For example 5
        // gives column 2 and row 1, the right edge at middle height. Canvas y points up, so row 0
        // is checked against max.y.
        s.alignment = static_cast<TextAnchor>(a);
        const Rect b = Bounds(LayoutText("Hg", kBox, s));
        const int col = a % 3, row = a / 3;
        const float tol = 0.25f * size;  // ink sits inside the line box (cap height, bearings)
        if (col == 0) { EXPECT_NEAR(b.min.x, kBox.min.x, tol) << a; }
        if (col == 1) { EXPECT_NEAR(b.Center().x, kBox.Center().x, tol) << a; }
        if (col == 2) { EXPECT_NEAR(b.max.x, kBox.max.x, tol) << a; }
        if (row == 0) { EXPECT_NEAR(b.max.y, kBox.max.y, tol) << a; }
        if (row == 1) { EXPECT_NEAR(b.Center().y, kBox.Center().y, tol) << a; }
        if (row == 2) { EXPECT_NEAR(b.min.y, kBox.min.y, tol) << a; }
        // Tighter than tol: ink may stop up to 10 units short of its edge, but may stick out of
        // the box by 1 at most.
        EXPECT_GE(b.min.x, kBox.min.x - 1.f);
        EXPECT_LE(b.max.x, kBox.max.x + 1.f);
    }
}

TEST_F(UiText, WrapsAtSpacesAndNewlinesAndBestFitShrinksToFit) {
    TextSettings s;
    s.fontSize = 40.f;
    s.alignment = TextAnchor::UpperLeft;
    const std::string sentence = "Smash every truck in the arena before the timer runs out";
    const Rect narrow{{0.f, 0.f}, {300.f, 1000.f}};
    const TextLayout wrapped = LayoutText(sentence, narrow, s);
    EXPECT_GE(wrapped.lines, 3);
    EXPECT_LE(Bounds(wrapped).max.x, 300.f + 1.f);
    EXPECT_TRUE(wrapped.fits);
    s.wrap = false;
    const TextLayout oneLine = LayoutText(sentence, narrow, s);
    EXPECT_EQ(oneLine.lines, 1);
    EXPECT_GT(Bounds(oneLine).max.x, 900.f);
    EXPECT_FALSE(oneLine.fits);
    // Newlines break lines even with wrapping off, and the empty line between "two" and "four"
    // counts, which makes 4.
    EXPECT_EQ(LayoutText("one\ntwo\n\nfour", narrow, s).lines, 4);

    // Best fit: the largest size up to maxSize whose layout fits, without splitting a word.
    s.wrap = true;
    // From here the size comes from the range 10 to 80 and not from fontSize, which is still 40:
    // "OK" below ends at 80.
    s.bestFit = true;
    s.minSize = 10.f;
    s.maxSize = 80.f;
    const Rect box{{0.f, 0.f}, {300.f, 100.f}};
    const TextLayout fit = LayoutText(sentence, box, s);
    EXPECT_LT(fit.fontSize, 40.f);
    EXPECT_GE(fit.fontSize, 10.f);
    EXPECT_TRUE(fit.fits);
    EXPECT_LE(Bounds(fit).max.x, 301.f);
    // The text hangs from the top of the box at y 100, so too many lines would show up as ink
    // below 0.
    EXPECT_GE(Bounds(fit).min.y, -1.f);
    // Wrapping is still on, so a single line at a reduced size shows that a word too wide for the
    // box is shrunk, not broken.
    const TextLayout word = LayoutText("PRESSED", Rect{{0.f, 0.f}, {160.f, 100.f}}, s);
    EXPECT_EQ(word.lines, 1);
    EXPECT_LT(word.fontSize, 80.f);
    EXPECT_EQ(LayoutText("OK", box, s).fontSize, 80.f);
}

TEST_F(UiText, RasterSizeFollowsTheScreenAndNewGlyphsAreAddedOnDemand) {
    TextSettings s;
    s.fontSize = 40.f;
    s.pixelsPerUnit = 0.5f;
    const GlyphQuad small = LayoutText("H", kBox, s).quads.at(0);
    s.pixelsPerUnit = 2.f;
    const GlyphQuad big = LayoutText("H", kBox, s).quads.at(0);
    // Same size on the canvas, drawn from a raster four times as large.
    EXPECT_NEAR(small.rect.Height(), big.rect.Height(), 1.5f);
    // The uv height times the atlas height gives the glyph's height in texels. Rasters at 20 and
    // 80 pixels should differ by a factor of 4; asking for more than 3 leaves room for rounding to
    // whole texels.
    const float texelsSmall = (small.uv.w - small.uv.y) * float(FontLibrary::Get().Atlas()->height);
    const float texelsBig = (big.uv.w - big.uv.y) * float(FontLibrary::Get().Atlas()->height);
    EXPECT_GT(texelsBig, texelsSmall * 3.f);

    FontLibrary& lib = FontLibrary::Get();
    s.pixelsPerUnit = 32.f / 40.f;  // a preloaded size: Latin-1 is there already
    // Counts are compared with this starting value, since earlier layouts have already put glyphs
    // into the shared library.
    const int before = lib.GlyphCount();
    LayoutText("Café déjà vu", kBox, s);
    EXPECT_EQ(lib.GlyphCount(), before);
    const uint32_t version = lib.Atlas()->version;
    const TextLayout greek = LayoutText("ΩΔ€", kBox, s);
    EXPECT_EQ(lib.GlyphCount(), before + 3);
    // New glyphs must also raise the version, the sign that the atlas contents changed.
    EXPECT_GT(lib.Atlas()->version, version);
    ASSERT_EQ(greek.quads.size(), 3u);
    EXPECT_GT(InkUnder(greek.quads[0]), 255);
}

TEST_F(UiTest, TextComponentDrawsOutlineAndShadowCopiesBehindTheGlyphs) {
    auto* rt = GameObject::Create("label", MakeCanvas())->AddComponent<RectTransform>();
    rt->SetSizeDelta({600.f, 100.f});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText("GO GO");  // four glyphs
    t->SetColor(glm::vec4(1.f, 0.f, 0.f, 1.f));
    // Each call builds the draw list again, so it picks up properties changed since the last one.
    // A quad is two triangles, hence six indices.
    auto quads = [&] { return m_ui->BuildDrawList({1920, 1080}).indices.size() / 6; };
    EXPECT_EQ(quads(), 4u);
    t->outlineWidth = 3.f;
    // Each glyph is drawn once for itself and eight times for the outline: 4 * 9 = 36.
    EXPECT_EQ(quads(), 4u * 9u);
    t->shadowOffset = {2.f, -2.f};
    // The shadow adds one copy per glyph, not one per outline copy, so 36 becomes 40.
    EXPECT_EQ(quads(), 4u * 10u);
    const UiDrawList& list = m_ui->DrawList();
    ASSERT_EQ(list.batches.size(), 1u);  // all from the one atlas
    EXPECT_EQ(list.batches[0].texture, FontLibrary::Get().Atlas());
    // The glyphs themselves come last, in the text colour.
    EXPECT_EQ(list.vertices.back().color, glm::u8vec4(255, 0, 0, 255));
    // The first vertex belongs to the shadow, which puts it behind the outline as well as the
    // glyphs.
    EXPECT_EQ(list.vertices.front().color, glm::u8vec4(ToColor8(t->shadowColor)));
    t->SetText("");
    EXPECT_EQ(quads(), 0u);
}

TEST_F(UiTest, MissingFontLogsOnceAndDrawsNothing) {
    // The paths are shared by the whole process, so this test has to put the real ones back before
    // it ends.
    FontLibrary::SetFontPaths("/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf");
    auto* rt = GameObject::Create("label", MakeCanvas())->AddComponent<RectTransform>();
    rt->gameObject()->AddComponent<Text>()->SetText("still here?");
    for (int i = 0; i < 3; ++i) {
        RunFrames(1);
        EXPECT_EQ(m_ui->BuildDrawList({1920, 1080}).indices.size(), 0u);
    }
    // Three frames were drawn without a font but only one error was logged, so the failed load is
    // not reported again each frame.
    EXPECT_EQ(m_log.Count("cannot open font", LogLevel::Error), 1);
    EXPECT_FALSE(FontLibrary::Get().Available());
    FontLibrary::SetFontPaths("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    // The same Text component draws once the paths are valid, without its text being set again: a
    // failed load does not stick.
    EXPECT_GT(m_ui->BuildDrawList({1920, 1080}).indices.size(), 0u);
}
