// Image geometry (fills, nine-slice, preserved aspect), the shapes made in code, and textures
// decoded from bytes.
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_factory.h"
#include "support/ui_fixture.h"

#include <cmath>
#include <string>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

using namespace engine;
using testing_support::UiTest;

namespace {

// Checks image output as plain numbers: the triangles of partial fills, the vertices of sliced and
// aspect-fitted images, the alpha of generated shapes and the pixels decoded from a PNG. The fill
// tests need no canvas: MakeFill collects triangles from Image::FillGeometry into a Fill, three
// positions per triangle with a matching uv for each, and Area and Centroid reduce them to values
// that can be compared. The sliced and aspect tests go through a canvas instead and read the
// vertices of the draw list built at 1920x1080.
struct Fill {
    std::vector<glm::vec2> pos, uv;
    // Adds up half the cross product of two edges per triangle. The absolute value makes winding
    // irrelevant, and overlapping triangles count twice, so an overlap shows up as too much area.
    float Area() const {
        float a = 0.f;
        // Written as i + 2 < size because size() - 2 would wrap around for an empty list.
        for (size_t i = 0; i + 2 < pos.size(); i += 3) {
            const glm::vec2 e1 = pos[i + 1] - pos[i], e2 = pos[i + 2] - pos[i];
            a += std::fabs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
        }
        return a;
    }
    // Weights each triangle's centre by its area, so the result does not depend on how the fill
    // was cut into triangles.
    glm::vec2 Centroid() const {  // area-weighted
        glm::vec2 c(0.f);
        float total = 0.f;
        for (size_t i = 0; i + 2 < pos.size(); i += 3) {
            const glm::vec2 e1 = pos[i + 1] - pos[i], e2 = pos[i + 2] - pos[i];
            const float a = std::fabs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
            c += (pos[i] + pos[i + 1] + pos[i + 2]) / 3.f * a;
            total += a;
        }
        // An empty fill gives (0, 0) instead of dividing by zero.
        return total > 0.f ? c / total : c;
    }
};

// The default uv covers the whole texture, so a texture coordinate equals the fraction of the way
// across the rectangle.
Fill MakeFill(const Rect& r, FillMethod m, int origin, bool clockwise, float amount,
              glm::vec4 uv = {0.f, 0.f, 1.f, 1.f}) {
    Fill f;
    Image::FillGeometry(r, uv, m, origin, clockwise, amount, &f.pos, &f.uv);
    return f;
}

// Being centred on zero, it lets the signs of a centroid name the quadrant, and its area of 10000
// turns a fill amount directly into an expected area.
const Rect kSquare{{-50.f, -50.f}, {50.f, 50.f}};  // 100x100 around the pivot

}  // namespace

TEST(UiImageFill, LinearFillsCutFromTheirOrigin) {
    const Rect r{{0.f, 0.f}, {200.f, 100.f}};
    struct Case {
        FillMethod method;
        int origin;
        glm::vec2 expectMin, expectMax;
    };
    // A quarter of 200 is 50 and a quarter of 100 is 25, so the right fill starts at x = 150 and
    // the top fill at y = 75.
    const Case cases[] = {
        {FillMethod::Horizontal, kOriginLeft, {0, 0}, {50, 100}},
        {FillMethod::Horizontal, kOriginRight, {150, 0}, {200, 100}},
        {FillMethod::Vertical, kOriginBottom, {0, 0}, {200, 25}},
        {FillMethod::Vertical, kOriginTop, {0, 75}, {200, 100}},
    };
    for (const Case& c : cases) {
        Fill f = MakeFill(r, c.method, c.origin, true, 0.25f);
        // One quad as two separate triangles, without shared vertices.
        ASSERT_EQ(f.pos.size(), 6u);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (size_t i = 0; i < f.pos.size(); ++i) {
            lo = glm::min(lo, f.pos[i]);
            hi = glm::max(hi, f.pos[i]);
            // Texture coordinates follow the cut: u left to right, v top (0) to bottom (1).
            EXPECT_NEAR(f.uv[i].x, f.pos[i].x / 200.f, 1e-5f);
            // For example, the lower edge of the top fill is at y = 75, which gives v = 0.25.
            EXPECT_NEAR(f.uv[i].y, 1.f - f.pos[i].y / 100.f, 1e-5f);
        }
        EXPECT_EQ(lo, c.expectMin);
        EXPECT_EQ(hi, c.expectMax);
        // The bounds alone would also match if one of the two triangles were missing; the area of
        // 5000 rules that out.
        EXPECT_NEAR(f.Area(), 0.25f * 200.f * 100.f, 1e-2f);
    }
    // An amount of zero gives no vertices at all, not a quad of zero width.
    EXPECT_TRUE(MakeFill(r, FillMethod::Horizontal, 0, true, 0.f).pos.empty());
}

TEST(UiImageFill, Radial360SweepsFromItsOriginInItsDirection) {
    // Multiples of an eighth turn land on corners or edge middles, where area is exact.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 0.75f, 1.f})
        EXPECT_NEAR(MakeFill(kSquare, FillMethod::Radial360, kOrigin360Bottom, true, amount).Area(), amount * 10000.f, 0.05f)
            << amount;

    struct Case {
        int origin;
        bool clockwise;
        glm::vec2 quarterCentroidSign;  // which quadrant a quarter fill covers
    };
    // Seen on screen (y up): clockwise from the bottom goes to the left first.
    const Case cases[] = {
        {kOrigin360Bottom, true, {-1, -1}}, {kOrigin360Bottom, false, {1, -1}},
        {kOrigin360Top, true, {1, 1}},      {kOrigin360Top, false, {-1, 1}},
        {kOrigin360Right, true, {1, -1}},   {kOrigin360Left, true, {-1, 1}},
    };
    for (const Case& c : cases) {
        // A quarter fill from the middle of an edge covers one 50x50 quadrant. Clockwise from the
        // bottom that is x and y from -50 to 0, centroid (-25, -25); multiplied by the expected
        // signs, both parts become 25 and pass the limit of 10.
        const glm::vec2 cen = MakeFill(kSquare, FillMethod::Radial360, c.origin, c.clockwise, 0.25f).Centroid();
        EXPECT_GT(cen.x * c.quarterCentroidSign.x, 10.f) << c.origin << c.clockwise;
        EXPECT_GT(cen.y * c.quarterCentroidSign.y, 10.f) << c.origin << c.clockwise;
    }
    // A wide rectangle fills by angle in its own proportions: half is still half the area.
    const Rect wide{{0.f, 0.f}, {400.f, 100.f}};
    EXPECT_NEAR(MakeFill(wide, FillMethod::Radial360, kOrigin360Top, true, 0.5f).Area(), 20000.f, 0.1f);
}

TEST_F(UiTest, SlicedImageKeepsCornersAndStretchesTheMiddle) {
    auto tex = MakeSolidTexture(40, 40, glm::vec4(1.f));
    auto sprite = Sprite::Create(tex, {10.f, 10.f, 10.f, 10.f});  // left, bottom, right, top
    auto* rt = GameObject::Create("panel", MakeCanvas())->AddComponent<RectTransform>();
    rt->Place({0.f, 0.f}, {0.f, 0.f}, {0.f, 0.f}, {300.f, 100.f});
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->SetSprite(sprite);
    img->type = ImageType::Sliced;
    img->pixelsPerUnitMultiplier = 0.5f;  // 10 sprite pixels -> 20 canvas units
    const UiDrawList& list = m_ui->BuildDrawList({1920, 1080});
    ASSERT_EQ(list.batches.size(), 1u);
    // Nine cells of two triangles each, 54 indices.
    ASSERT_EQ(list.indices.size(), 9u * 6u);
    std::vector<float> xs, us;
    for (const UiVertex& v : list.vertices) {
        xs.push_back(v.position.x);
        us.push_back(v.uv.x);
    }
    // Reduces the vertices to the distinct grid lines. unique only drops equal neighbours, so the
    // sort has to come first, and vertices on one line must have exactly equal coordinates.
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(us.begin(), us.end());
    us.erase(std::unique(us.begin(), us.end()), us.end());
    EXPECT_EQ(xs, (std::vector<float>{0.f, 20.f, 280.f, 300.f}));
    // The cuts in the texture stay at 10/40 and 30/40, whatever size the borders have on the
    // canvas.
    EXPECT_EQ(us, (std::vector<float>{0.f, 0.25f, 0.75f, 1.f}));

    // Smaller than its borders: the corners shrink together instead of overlapping.
    rt->SetSizeDelta({20.f, 100.f});
    // Two borders of 20 units want 40, but the rectangle is now only 20 wide.
    m_ui->BuildDrawList({1920, 1080});
    float maxX = 0.f;
    for (const UiVertex& v : m_ui->DrawList().vertices) maxX = std::max(maxX, v.position.x);
    EXPECT_FLOAT_EQ(maxX, 20.f);
}

TEST_F(UiTest, PreserveAspectFitsTheSpriteInsideTheRect) {
    auto sprite = Sprite::Create(MakeSolidTexture(200, 100, glm::vec4(1.f)));
    auto* rt = GameObject::Create("pic", MakeCanvas())->AddComponent<RectTransform>();
    rt->Place({0.f, 0.f}, {0.f, 0.5f}, {0.f, 100.f}, {100.f, 100.f});  // y 50..150
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->SetSprite(sprite);
    img->preserveAspect = true;
    const UiDrawList& list = m_ui->BuildDrawList({1920, 1080});
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const UiVertex& v : list.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // 2:1 in a square, centred vertically about the pivot: y 75..125.
    EXPECT_EQ(hi - lo, glm::vec2(100.f, 50.f));
    // Window y runs downwards, so the smallest y is the top edge, at canvas height 125.
    EXPECT_FLOAT_EQ(lo.y, 1080.f - 125.f);
}

TEST(UiShapes, RoundedRectSpriteIsOpaqueInsideAndClearAtTheCorners) {
    auto s = RoundedRectSprite(12);
    const Texture& t = *s->texture;
    // Texels are four bytes each, row by row, with alpha as the fourth.
    auto alpha = [&](int x, int y) { return t.rgba[(size_t(y) * size_t(t.width) + size_t(x)) * 4 + 3]; };
    EXPECT_EQ(s->border, glm::vec4(13.f));
    // The border is the radius plus one, 13, on both sides of a middle two texels wide: 28 in
    // total.
    EXPECT_EQ(t.width, 2 * 13 + 2);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(t.width - 1, t.height - 1), 0);
    EXPECT_EQ(alpha(t.width / 2, t.height / 2), 255);
    EXPECT_EQ(alpha(t.width / 2, 1), 255);  // straight edge, one texel in
    // Anti-aliased: some texels between clear and solid along the corner.
    int partial = 0;
    // Walks the diagonal inwards from the clear corner, so it has to cross the rounded edge.
    for (int i = 0; i < 12; ++i)
        if (alpha(i, i) > 0 && alpha(i, i) < 255) ++partial;
    EXPECT_GE(partial, 1);
    EXPECT_EQ(RoundedRectSprite(12).get(), s.get());  // cached
    auto ring = RoundedRectSprite(12, 3);
    // With the second argument the shape is hollow, so its centre is clear. The index uses the
    // size of t and relies on the ring's texture having the same dimensions.
    EXPECT_EQ(ring->texture->rgba[(size_t(t.height / 2) * size_t(t.width) + size_t(t.width / 2)) * 4 + 3], 0);
}

TEST(UiTextureDecode, DecodesPngBytesAndRejectsGarbage) {
    // A 3x2 picture with distinct pixels, encoded to PNG in memory.
    const uint8_t pixels[3 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                       10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    std::string png;
    // The encoder may hand over its output in several pieces, so each one is appended to the
    // string passed as ctx. The lambda captures nothing, which lets it convert to the plain
    // function pointer stb expects.
    stbi_write_png_to_func([](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(size));
    }, &png, 3, 2, 4, pixels, 3 * 4);
    ASSERT_FALSE(png.empty());
    auto tex = Texture::FromEncodedBytes(png);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width, 3);
    EXPECT_EQ(tex->height, 2);
    // Comparing every byte also shows that row order is kept and that colours are not multiplied
    // by alpha, since the second row is partly transparent.
    EXPECT_TRUE(std::equal(tex->rgba.begin(), tex->rgba.end(), pixels));

    // Created before the failing decodes so that it sees their messages: one error for the junk
    // and one for the empty input.
    LogCapture log;
    const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
    EXPECT_EQ(Texture::FromEncodedBytes(junk), nullptr);
    EXPECT_EQ(Texture::FromEncodedBytes(std::string_view()), nullptr);
    EXPECT_EQ(log.Count("texture", LogLevel::Error), 2);
}
