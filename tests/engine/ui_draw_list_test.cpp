// The draw list a small canvas produces: vertex positions in window pixels, colours and alpha,
// batches cut by texture and clip, draw order, and what the pixels come out as.
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_raster.h"
#include "support/ui_fixture.h"

using namespace engine;
using testing_support::UiTest;

namespace {

// Bottom-left anchored at canvas (x, y) with a size.
RectTransform* At(GameObject* parent, const char* name, glm::vec2 pos, glm::vec2 size) {
    auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rt->Place({0.f, 0.f}, {0.f, 0.f}, pos, size);
    return rt;
}

glm::u8vec4 Pixel(const Texture& t, int x, int y) { return t.At(x, y); }

}  // namespace

class DrawListTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        SetScreen({960, 540});  // canvas scale 0.5
        canvas = MakeCanvas();
        panel = At(canvas, "panel", {100, 100}, {200, 100})->gameObject()->AddComponent<Image>();
        panel->SetColor({1.f, 0.f, 0.f, 1.f});
        sprite = Sprite::Create(MakeSolidTexture(4, 4, glm::vec4(1.f)));
        for (const char* n : {"icon1", "icon2"}) {
            Image* icon = At(panel->gameObject(), n, {10, 10}, {40, 40})->gameObject()->AddComponent<Image>();
            icon->SetSprite(sprite);
            icon->SetColor({0.f, 0.f, 1.f, 1.f});
            icons.push_back(icon);
        }
        label = At(canvas, "label", {400, 100}, {300, 100})->gameObject()->AddComponent<Text>();
        label->SetText("AB");
        plain = At(canvas, "plain", {0, 0}, {20, 20})->gameObject()->AddComponent<Image>();
    }
    const UiDrawList& Build() { return m_ui->BuildDrawList({960, 540}); }

    GameObject* canvas = nullptr;
    Image* panel = nullptr;
    std::vector<Image*> icons;
    Text* label = nullptr;
    Image* plain = nullptr;
    std::shared_ptr<Sprite> sprite;
};

TEST_F(DrawListTest, BatchesFollowDrawOrderAndTextures) {
    const UiDrawList& list = Build();
    EXPECT_EQ(list.screenSize, glm::ivec2(960, 540));
    ASSERT_EQ(list.batches.size(), 4u);
    // panel (plain colour), both icons (one texture), the label (atlas), the last image (plain).
    EXPECT_EQ(list.batches[0].texture, nullptr);
    EXPECT_EQ(list.batches[0].indexCount, 6u);
    EXPECT_EQ(list.batches[1].texture, sprite->texture);
    EXPECT_EQ(list.batches[1].indexCount, 12u);
    EXPECT_EQ(list.batches[2].texture, FontLibrary::Get().Atlas());
    EXPECT_EQ(list.batches[2].indexCount, 12u);
    EXPECT_EQ(list.batches[3].texture, nullptr);
    uint32_t next = 0;
    for (const UiBatch& b : list.batches) {
        EXPECT_EQ(b.firstIndex, next);
        EXPECT_FALSE(b.clip);
        next += b.indexCount;
    }
    EXPECT_EQ(next, list.indices.size());
    for (uint32_t i : list.indices) EXPECT_LT(i, list.vertices.size());
}

TEST_F(DrawListTest, QuadCornersLandOnWindowPixels) {
    const UiDrawList& list = Build();
    // Canvas (100,100)-(300,200) at scale 0.5 in a 540-high window, y flipped.
    const glm::vec2 expect[4] = {{50, 490}, {150, 490}, {150, 440}, {50, 440}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.vertices[size_t(i)].position, expect[i]) << i;
        EXPECT_EQ(list.vertices[size_t(i)].color, glm::u8vec4(255, 0, 0, 255));
    }
    // Texture coordinates: (0,0) at the top-left corner.
    EXPECT_EQ(list.vertices[4].uv, glm::vec2(0.f, 1.f));  // first icon, bottom-left
    EXPECT_EQ(list.vertices[6].uv, glm::vec2(1.f, 0.f));  // top-right
    // First icon: 10 units inside the panel.
    EXPECT_EQ(list.vertices[4].position, glm::vec2(55.f, 485.f));
    EXPECT_EQ(list.vertices[6].position, glm::vec2(75.f, 465.f));
}

TEST_F(DrawListTest, GroupAlphaInactiveObjectsAndSortOrder) {
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    icons[1]->gameObject()->SetActive(false);
    const UiDrawList& list = Build();
    ASSERT_EQ(list.batches.size(), 4u);
    EXPECT_EQ(list.batches[1].indexCount, 6u);
    EXPECT_EQ(list.vertices[0].color.a, 128);  // panel at half
    EXPECT_EQ(list.vertices[4].color.a, 128);  // and its child
    EXPECT_EQ(list.vertices.back().color.a, 255);  // outside the group

    // A canvas sorted below draws first, even though it was made later.
    GameObject* back = MakeCanvas("back", -1);
    Image* bg = At(back, "bg", {0, 0}, {1920, 1080})->gameObject()->AddComponent<Image>();
    bg->SetColor({0.f, 1.f, 0.f, 1.f});
    const UiDrawList& again = Build();
    EXPECT_EQ(again.vertices[0].color, glm::u8vec4(0, 255, 0, 255));
    EXPECT_EQ(again.vertices[0].position, glm::vec2(0.f, 540.f));
    canvas->GetComponent<Canvas>()->sortOrder = -2;
    EXPECT_EQ(Build().vertices[0].color, glm::u8vec4(255, 0, 0, 128));
    canvas->SetActive(false);
    EXPECT_EQ(Build().indices.size(), 6u);
}

TEST_F(DrawListTest, MasksClipTheirChildren) {
    auto* viewport = At(canvas, "viewport", {600, 300}, {200, 200});
    viewport->gameObject()->AddComponent<RectMask>();
    Image* inside = At(viewport->gameObject(), "in", {150, 150}, {100, 100})->gameObject()->AddComponent<Image>();
    Image* outside = At(viewport->gameObject(), "out", {500, 0}, {100, 100})->gameObject()->AddComponent<Image>();
    (void)inside;
    (void)outside;
    const UiDrawList& list = Build();
    ASSERT_EQ(list.batches.size(), 5u);
    const UiBatch& clipped = list.batches.back();
    EXPECT_TRUE(clipped.clip);
    // Canvas (600,300)-(800,500) -> window x 300..400, y 290..390.
    EXPECT_EQ(clipped.clipRect, glm::ivec4(300, 290, 100, 100));
    EXPECT_EQ(clipped.indexCount, 6u);  // the one wholly outside was culled

    Texture img;
    img.width = 960;
    img.height = 540;
    img.rgba.assign(size_t(960 * 540 * 4), 0);
    RasterizeDrawList(list, img);
    EXPECT_EQ(Pixel(img, 100, 465), glm::u8vec4(255, 0, 0, 255));  // panel
    EXPECT_EQ(Pixel(img, 65, 475), glm::u8vec4(0, 0, 255, 255));   // icon over it
    EXPECT_EQ(Pixel(img, 390, 300), glm::u8vec4(255, 255, 255, 255));  // inside the mask
    EXPECT_EQ(Pixel(img, 410, 300).a, 0);  // the same image past the mask's edge
}
