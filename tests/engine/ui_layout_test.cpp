// RectTransform layout: anchors, pivot, size delta and anchored position against the parent
// rectangle, through the canvas scaler, at two window shapes; nesting with scale and rotation;
// canvas scale modes; layout groups.
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "support/ui_fixture.h"

#include <cmath>
#include <functional>

using namespace engine;
using testing_support::UiTest;

namespace {

struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    glm::vec4 at1920x1080;  // expected screen rect: left, top, right, bottom (pixels, top-left origin)
    glm::vec4 at2400x1080;
};

// Expected values worked out by hand from the canvas size (1920x1080 at scale 1; 2146.6x966.0 at
// scale sqrt(1.25) for the wide phone).
const LayoutCase kCases[] = {
    {"centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100},
     {860, 490, 1060, 590}, {1088.197f, 484.098f, 1311.803f, 595.902f}},
    {"top left", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50},
     {20, 30, 120, 80}, {22.361f, 33.541f, 134.164f, 89.443f}},
    {"stretched with insets", {0, 0}, {1, 1}, {.5f, .5f}, {-10, -10}, {-40, -60},
     {10, 40, 1890, 1060}, {11.180f, 44.721f, 2366.459f, 1057.639f}},
    {"bottom right", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {50, 60},
     {1865, 1015, 1915, 1075}, {2338.508f, 1007.328f, 2394.410f, 1074.410f}},
    {"stretched across", {0, .5f}, {1, .5f}, {.5f, .5f}, {0, 0}, {-100, 80},
     {50, 500, 1870, 580}, {55.902f, 495.279f, 2344.098f, 584.721f}},
    {"middle half, pivot corner", {.25f, .25f}, {.75f, .75f}, {0, 0}, {10, 10}, {0, 0},
     {490, 260, 1450, 800}, {611.180f, 258.820f, 1811.180f, 798.820f}},
    {"off-centre pivot", {1, .5f}, {1, .5f}, {.2f, .8f}, {-300, 0}, {100, 200},
     {1600, 500, 1700, 700}, {2042.229f, 495.279f, 2154.033f, 718.885f}},
};

void ExpectRect(const Rect& r, glm::vec4 e, const char* what) {
    EXPECT_NEAR(r.min.x, e.x, 0.01f) << what;
    EXPECT_NEAR(r.min.y, e.y, 0.01f) << what;
    EXPECT_NEAR(r.max.x, e.z, 0.01f) << what;
    EXPECT_NEAR(r.max.y, e.w, 0.01f) << what;
}

}  // namespace

TEST_F(UiTest, RectLayoutTableAtTwoWindowSizes) {
    GameObject* canvas = MakeCanvas();
    std::vector<RectTransform*> rts;
    for (const LayoutCase& c : kCases) {
        auto* rt = GameObject::Create(c.name, canvas)->AddComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.position);
        rt->SetSizeDelta(c.sizeDelta);
        rts.push_back(rt);
    }
    for (glm::ivec2 screen : {glm::ivec2(1920, 1080), glm::ivec2(2400, 1080)}) {
        SetScreen(screen);
        Layout();
        for (size_t i = 0; i < rts.size(); ++i)
            ExpectRect(rts[i]->ScreenRect(), screen.x == 1920 ? kCases[i].at1920x1080 : kCases[i].at2400x1080,
                       kCases[i].name);
    }
}

TEST_F(UiTest, OffsetsAndAnchoredPositionDescribeTheSameRect) {
    auto* rt = GameObject::Create("r", MakeCanvas())->AddComponent<RectTransform>();
    rt->SetAnchors({0.1f, 0.2f}, {0.6f, 0.9f});
    rt->SetPivot({0.3f, 0.7f});
    rt->SetOffsets({15.f, -25.f}, {-35.f, 45.f});
    EXPECT_NEAR(rt->OffsetMin().x, 15.f, 1e-4f);
    EXPECT_NEAR(rt->OffsetMin().y, -25.f, 1e-4f);
    EXPECT_NEAR(rt->OffsetMax().x, -35.f, 1e-4f);
    EXPECT_NEAR(rt->OffsetMax().y, 45.f, 1e-4f);
    Layout();
    // Edges = anchor lines + offsets, in canvas units (scale 1 at 1920x1080).
    const Rect b = rt->CanvasBounds();
    EXPECT_NEAR(b.min.x, 0.1f * 1920 + 15, 1e-3f);
    EXPECT_NEAR(b.min.y, 0.2f * 1080 - 25, 1e-3f);
    EXPECT_NEAR(b.max.x, 0.6f * 1920 - 35, 1e-3f);
    EXPECT_NEAR(b.max.y, 0.9f * 1080 + 45, 1e-3f);
}

TEST_F(UiTest, ChildrenFollowParentScaleAndRotation) {
    SetScreen({1280, 720});  // scale 2/3
    GameObject* canvas = MakeCanvas();
    auto* parent = GameObject::Create("p", canvas)->AddComponent<RectTransform>();
    parent->Place({.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100});
    parent->transform().SetLocalScale({2.f, 2.f, 1.f});
    auto* child = GameObject::Create("c", parent->gameObject())->AddComponent<RectTransform>();
    child->Stretch(glm::vec4(10.f));
    Layout();
    // Parent: 400x200 canvas units around the centre; child inset 10 local = 20 canvas units.
    const float s = 2.f / 3.f;
    ExpectRect(child->ScreenRect(), {640 - 180 * s, 360 - 80 * s, 640 + 180 * s, 360 + 80 * s}, "scaled");

    parent->transform().SetLocalEulerAngles({0.f, 0.f, 90.f});
    Layout();
    // A quarter turn swaps the extents.
    ExpectRect(child->ScreenRect(), {640 - 80 * s, 360 - 180 * s, 640 + 80 * s, 360 + 180 * s}, "rotated");
    // Counter-clockwise on screen: the child's local right edge now points up the screen.
    const glm::vec2 rightMid = child->LocalToScreen({child->GetRect().max.x, 0.f});
    EXPECT_NEAR(rightMid.x, 640.f, 0.01f);
    EXPECT_NEAR(rightMid.y, 360.f - 180.f * s, 0.01f);
    glm::vec2 back;
    ASSERT_TRUE(child->ScreenToLocal(rightMid, &back));
    EXPECT_NEAR(back.x, child->GetRect().max.x, 1e-3f);
    EXPECT_NEAR(back.y, 0.f, 1e-3f);
}

TEST_F(UiTest, CanvasScaleModes) {
    GameObject* g = MakeCanvas();
    Canvas* c = g->GetComponent<Canvas>();
    struct Case {
        float match;
        glm::ivec2 screen;
        float scale;
    };
    const Case cases[] = {
        {0.f, {960, 1080}, 0.5f},         // width only
        {1.f, {960, 1080}, 1.f},          // height only
        {0.5f, {960, 1080}, 0.70710678f}, // geometric mean
        {0.5f, {3840, 2160}, 2.f},
        {0.5f, {844, 390}, 0.39843f},
    };
    for (const Case& k : cases) {
        c->matchWidthOrHeight = k.match;
        EXPECT_NEAR(c->ScaleFor(k.screen), k.scale, 1e-4f) << k.match << " " << k.screen.x;
    }
    c->scaleMode = CanvasScaleMode::ConstantPixelSize;
    c->scaleFactor = 1.5f;
    EXPECT_FLOAT_EQ(c->ScaleFor({640, 480}), 1.5f);
    EXPECT_FLOAT_EQ(c->SizeFor({600, 300}).x, 400.f);
}

TEST_F(UiTest, LayoutGroupLinesUpActiveChildrenAndFitsContent) {
    GameObject* canvas = MakeCanvas();
    auto* row = GameObject::Create("row", canvas)->AddComponent<RectTransform>();
    row->SetAnchors({0.f, 0.f}, {0.f, 0.f});
    row->SetPivot({0.f, 0.f});
    row->SetSizeDelta({10.f, 100.f});
    auto* group = row->gameObject()->AddComponent<LayoutGroup>();
    group->spacing = 10.f;
    group->padding = {5.f, 0.f, 7.f, 0.f};
    group->childAlignment = TextAnchor::MiddleLeft;
    group->fitContent = true;
    std::vector<RectTransform*> kids;
    for (float w : {40.f, 60.f, 80.f}) {
        auto* k = GameObject::Create("k", row->gameObject())->AddComponent<RectTransform>();
        k->SetSizeDelta({w, 50.f});
        kids.push_back(k);
    }
    kids[1]->gameObject()->SetActive(false);
    Layout();
    // 5 + 40 + 10 + 80 + 7; the inactive child takes no room.
    EXPECT_NEAR(row->GetRect().Width(), 142.f, 1e-3f);
    EXPECT_NEAR(kids[0]->CanvasBounds().min.x, 5.f, 1e-3f);
    EXPECT_NEAR(kids[2]->CanvasBounds().min.x, 55.f, 1e-3f);
    EXPECT_NEAR(kids[2]->CanvasBounds().max.x, 135.f, 1e-3f);
    EXPECT_NEAR(kids[2]->CanvasBounds().Center().y, 50.f, 1e-3f);
    kids[1]->gameObject()->SetActive(true);
    Layout();
    EXPECT_NEAR(row->GetRect().Width(), 212.f, 1e-3f);
    EXPECT_NEAR(kids[2]->CanvasBounds().min.x, 125.f, 1e-3f);
}

// A frame with no pointer puts its layout off; every way of reading a layout result must still
// see this frame's layout (each read comes after the element moved and a frame passed), and a
// frame with a finger down lays out before it hit-tests.
TEST_F(UiTest, APutOffLayoutIsDoneForWhoeverAsks) {
    GameObject* canvas = MakeCanvas();
    auto* rt = GameObject::Create("Panel", canvas)->AddComponent<RectTransform>();
    rt->Place({0, 1}, {0, 1}, {20, -30}, {100, 50});
    GameObject* button = GameObject::Create("Button", canvas);
    button->AddComponent<RectTransform>()->Place({.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100});
    button->AddComponent<Image>()->raycastTarget = true;

    struct Read {
        const char* name;
        std::function<void(RectTransform&, UiSystem&)> check;
    };
    // At its moved place, anchored (400, -300): pivot (top left) at window pixel (400, 300).
    const Read reads[] = {
        {"screen rect", [](RectTransform& r, UiSystem&) { ExpectRect(r.ScreenRect(), {400, 300, 500, 350}, "screen rect"); }},
        {"canvas bounds", [](RectTransform& r, UiSystem&) { EXPECT_NEAR(r.CanvasBounds().min.x, 400.f, 1e-3f); }},
        {"local to screen", [](RectTransform& r, UiSystem&) {
             EXPECT_NEAR(r.LocalToScreen({0, 0}).x, 400.f, 1e-3f);
             EXPECT_NEAR(r.LocalToScreen({0, 0}).y, 300.f, 1e-3f);
         }},
        {"screen to local", [](RectTransform& r, UiSystem&) {
             glm::vec2 local(-1.f);
             ASSERT_TRUE(r.ScreenToLocal({400, 300}, &local));
             EXPECT_NEAR(glm::length(local), 0.f, 1e-3f);
         }},
        {"local to canvas", [](RectTransform& r, UiSystem&) { EXPECT_NEAR(r.LocalToCanvas()[2].x, 400.f, 1e-3f); }},
        {"hit test", [](RectTransform&, UiSystem& ui) { EXPECT_NE(ui.Raycast({960, 540}), nullptr); }},
        {"elements", [](RectTransform&, UiSystem& ui) { EXPECT_EQ(ui.Elements().size(), 1u); }},
    };
    SetScreen({1920, 1080});
    for (const Read& r : reads) {
        // The last layout has the panel at its first place and the button switched off.
        rt->SetAnchoredPosition({20, -30});
        button->SetActive(false);
        Layout();
        rt->SetAnchoredPosition({400, -300});
        button->SetActive(true);
        RunFrames(1);
        ASSERT_TRUE(m_ui->LayoutPending()) << r.name;
        r.check(*rt, *m_ui);
        EXPECT_FALSE(m_ui->LayoutPending()) << r.name;
    }
    // A new element's first read also sees it laid out.
    auto* late = GameObject::Create("Late", canvas)->AddComponent<RectTransform>();
    late->Place({0, 1}, {0, 1}, {20, -30}, {100, 50});
    RunFrames(1);
    EXPECT_TRUE(late->LaidOut());
    EXPECT_EQ(late->GetRect().Size(), glm::vec2(100, 50));

    // A finger down: laid out at the frame's start, so the press meets the button where it is now.
    button->SetActive(false);
    Layout();
    button->SetActive(true);
    Touch(0, {960, 540}, TouchPhase::Began);
    RunFrames(1);
    EXPECT_FALSE(m_ui->LayoutPending());
    Touch(0, {960, 540}, TouchPhase::Ended);
    RunFrames(1);
}
