// ScrollRect: dragging the content, clamping and springing back at the ends, inertia, and
// buttons on the content that a drag must not click.
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "support/ui_fixture.h"

using namespace engine;
using testing_support::UiTest;

namespace {

glm::vec2 Screen(float x, float y) { return {x, 1080.f - y}; }

// A 600-wide viewport at canvas x 100..700 holding ten 100-wide buttons 20 apart (1180 wide).
struct Row {
    ScrollRect* scroll;
    RectTransform* content;
    std::vector<Button*> buttons;
};

Row MakeRow(GameObject* canvas) {
    auto* view = GameObject::Create("view", canvas)->AddComponent<RectTransform>();
    view->Place({0, 0}, {0, 0}, {100, 100}, {600, 150});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask>();
    auto* content = GameObject::Create("content", view->gameObject())->AddComponent<RectTransform>();
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({0, 0});
    auto* group = content->gameObject()->AddComponent<LayoutGroup>();
    group->spacing = 20.f;
    group->fitContent = true;
    group->childAlignment = TextAnchor::MiddleLeft;
    Row r{view->gameObject()->AddComponent<ScrollRect>(), content, {}};
    r.scroll->SetContent(content);
    r.scroll->vertical = false;
    for (int i = 0; i < 10; ++i) {
        auto* b = GameObject::Create("b", content->gameObject())->AddComponent<RectTransform>();
        b->SetSizeDelta({100, 100});
        b->gameObject()->AddComponent<Image>();
        r.buttons.push_back(b->gameObject()->AddComponent<Button>());
    }
    return r;
}


}  // namespace

class ScrollTest : public UiTest {
protected:
    void DragBy(float dx, int steps = 6, bool release = true) {
        const glm::vec2 from = Screen(400, 175);
        Touch(0, from, TouchPhase::Began);
        RunFrames(1);
        for (int i = 1; i <= steps; ++i) {
            Touch(0, from + glm::vec2(dx * float(i) / float(steps), 0.f), TouchPhase::Moved);
            RunFrames(1);
        }
        if (release) {
            Touch(0, from + glm::vec2(dx, 0.f), TouchPhase::Ended);
            RunFrames(1);
        }
    }
};

TEST_F(ScrollTest, ClampedRowStopsAtBothEnds) {
    Row row = MakeRow(MakeCanvas());
    row.scroll->movementType = MovementType::Clamped;
    row.scroll->inertia = false;
    RunFrames(1);
    EXPECT_NEAR(row.content->GetRect().Width(), 1180.f, 1e-3f);
    EXPECT_EQ(row.scroll->NormalizedPosition().x, 0.f);

    DragBy(-200.f);
    EXPECT_NEAR(row.content->AnchoredPosition().x, -200.f, 1e-3f);
    EXPECT_NEAR(row.scroll->NormalizedPosition().x, 200.f / 580.f, 1e-4f);
    DragBy(-1000.f);  // past the end: 1180 - 600 = 580 is as far as it goes
    EXPECT_NEAR(row.content->AnchoredPosition().x, -580.f, 1e-3f);
    EXPECT_NEAR(row.scroll->NormalizedPosition().x, 1.f, 1e-5f);
    DragBy(2000.f);
    EXPECT_NEAR(row.content->AnchoredPosition().x, 0.f, 1e-3f);
    EXPECT_EQ(row.content->AnchoredPosition().y, 0.f);  // horizontal only

    row.scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(row.content->AnchoredPosition().x, -290.f, 1e-3f);
    RunFrames(5);
    EXPECT_NEAR(row.content->AnchoredPosition().x, -290.f, 1e-3f);

    // The mouse wheel over the row scrolls it along, a step at a time, within the ends.
    m_input.InjectMouseMove(Screen(400, 175));
    m_input.InjectMouseWheel({0.f, -2.f});
    RunFrames(1);
    EXPECT_NEAR(row.content->AnchoredPosition().x, -290.f + 2.f * row.scroll->scrollSensitivity, 1e-3f);
    m_input.InjectMouseWheel({0.f, -50.f});
    RunFrames(1);
    EXPECT_NEAR(row.content->AnchoredPosition().x, 0.f, 1e-3f);
}

TEST_F(ScrollTest, ElasticRowOverstretchesThenSpringsBack) {
    Row row = MakeRow(MakeCanvas());
    row.scroll->inertia = false;
    RunFrames(1);
    DragBy(300.f, 6, false);  // pulling the start edge away from the viewport's left
    const float held = row.content->AnchoredPosition().x;
    EXPECT_GT(held, 20.f);
    EXPECT_LT(held, 300.f);  // resisted: rubber band
    EXPECT_NEAR(row.scroll->OutOfBounds().x, -held, 1e-3f);  // how far it must come back
    Touch(0, Screen(700, 175), TouchPhase::Ended);
    RunFrames(1);
    RunFor(1.f);
    EXPECT_NEAR(row.content->AnchoredPosition().x, 0.f, 0.5f);
    EXPECT_EQ(row.scroll->OutOfBounds(), glm::vec2(0.f));
}

TEST_F(ScrollTest, InertiaCarriesOnAfterReleaseAndEvenWhilePaused) {
    Row row = MakeRow(MakeCanvas());
    row.scroll->movementType = MovementType::Clamped;
    RunFrames(1);
    E().GetClock().SetTimeScale(0.f);  // a pause menu: unscaled time still runs the UI
    DragBy(-240.f, 4);
    const float atRelease = row.content->AnchoredPosition().x;
    EXPECT_LT(row.scroll->Velocity().x, -100.f);
    RunFrames(20);
    const float later = row.content->AnchoredPosition().x;
    EXPECT_LT(later, atRelease - 20.f);
    RunFor(3.f);
    EXPECT_EQ(row.scroll->Velocity().x, 0.f);  // slowed to a stop (or hit the end)
    EXPECT_GE(row.content->AnchoredPosition().x, -580.f - 1e-3f);
}

TEST_F(ScrollTest, DragOnAButtonScrollsWithoutClickingItAndATapClicks) {
    Row row = MakeRow(MakeCanvas());
    int clicks = 0, releases = 0;
    row.buttons[2]->onClick.AddListener([&] { ++clicks; });
    row.buttons[2]->onRelease.AddListener([&] { ++releases; });
    RunFrames(1);
    Layout();
    const glm::vec2 onThird = row.buttons[2]->rectTransform()->ScreenRect().Center();
    Touch(0, onThird, TouchPhase::Began);
    RunFrames(1);
    EXPECT_TRUE(row.buttons[2]->IsPressed());
    for (int i = 1; i <= 5; ++i) {
        Touch(0, onThird - glm::vec2(30.f * float(i), 0.f), TouchPhase::Moved);
        RunFrames(1);
    }
    // Past the threshold the scroll view took the pointer and the press was let go.
    EXPECT_FALSE(row.buttons[2]->IsPressed());
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(row.scroll->Dragging());
    Touch(0, onThird - glm::vec2(150.f, 0.f), TouchPhase::Ended);
    RunFrames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_LT(row.content->AnchoredPosition().x, -100.f);

    // Buttons scrolled out of the viewport cannot be hit through the mask; visible ones can.
    row.scroll->StopMovement();
    row.scroll->SetHorizontalNormalizedPosition(0.f);
    Layout();
    const glm::vec2 hidden = row.buttons[9]->rectTransform()->ScreenRect().Center();
    EXPECT_GT(hidden.x, 700.f);
    EXPECT_EQ(m_ui->Raycast(hidden), nullptr);
    Tap(row.buttons[2]->rectTransform()->ScreenRect().Center());
    EXPECT_EQ(clicks, 1);
}
