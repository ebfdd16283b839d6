// Which element a pointer lands on (top-most active raycast target), and how buttons answer
// presses from the mouse and from several fingers at once.
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "support/ui_fixture.h"

using namespace engine;
using testing_support::UiTest;

namespace {

// At 1920x1080 the canvas scale is 1: canvas (x, y) is window (x, 1080 - y).
glm::vec2 Screen(float x, float y) { return {x, 1080.f - y}; }

Image* Box(GameObject* parent, const char* name, glm::vec2 min, glm::vec2 size) {
    auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rt->Place({0.f, 0.f}, {0.f, 0.f}, min, size);
    return rt->gameObject()->AddComponent<Image>();
}

const char* NameAt(UiSystem& ui, glm::vec2 p) {
    Graphic* g = ui.Raycast(p);
    return g ? g->gameObject()->Name().c_str() : "none";
}

struct Counts {
    int press = 0, release = 0, click = 0;
    void Watch(Button* b) {
        b->onPress.AddListener([this] { ++press; });
        b->onRelease.AddListener([this] { ++release; });
        b->onClick.AddListener([this] { ++click; });
    }
};

}  // namespace

TEST_F(UiTest, HitTestingTakesTheTopMostActiveRaycastTarget) {
    GameObject* canvas = MakeCanvas();
    Image* back = Box(canvas, "back", {0, 0}, {400, 400});
    Image* child = Box(back->gameObject(), "child", {50, 50}, {100, 100});
    Image* front = Box(canvas, "front", {100, 100}, {200, 200});
    (void)child;
    struct Probe {
        glm::vec2 at;
        const char* expect;
    };
    auto check = [&](std::initializer_list<Probe> probes, const char* step) {
        Layout();
        for (const Probe& p : probes) EXPECT_STREQ(NameAt(*m_ui, Screen(p.at.x, p.at.y)), p.expect) << step;
    };
    // A later sibling covers an earlier one and its children; a child covers its parent.
    check({{{120, 120}, "front"}, {{60, 60}, "child"}, {{350, 350}, "back"}, {{450, 10}, "none"}}, "all on");
    front->gameObject()->SetActive(false);
    check({{{120, 120}, "child"}}, "front inactive");
    child->raycastTarget = false;
    check({{{60, 60}, "back"}}, "child not a target");
    back->SetEnabled(false);
    check({{{350, 350}, "none"}, {{60, 60}, "none"}}, "back disabled");
    back->SetEnabled(true);
    auto* group = back->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    check({{{350, 350}, "none"}}, "group lets pointers through");
    group->blocksRaycasts = true;

    // Canvases stack by sort order, whatever order they were made in.
    GameObject* over = MakeCanvas("over", 5);
    GameObject* under = MakeCanvas("under", -5);
    Box(over, "overlay", {0, 0}, {80, 80});
    Box(under, "underlay", {0, 0}, {1920, 1080});
    check({{{60, 60}, "overlay"}, {{350, 350}, "back"}, {{1000, 900}, "underlay"}}, "canvases");
    over->SetActive(false);
    check({{{60, 60}, "back"}}, "top canvas off");
}

TEST_F(UiTest, ButtonsClickOnReleaseOverThemWithMouseOrFinger) {
    GameObject* canvas = MakeCanvas();
    auto* b = Box(canvas, "button", {100, 100}, {200, 100})->gameObject()->AddComponent<Button>();
    Counts c;
    c.Watch(b);
    const glm::vec2 centre = Screen(200, 150);

    m_input.InjectMouseButton(MouseButton::Left, true, centre);
    RunFrames(1);
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(b->CurrentState(), SelectionState::Pressed);
    EXPECT_EQ(c.press, 1);
    EXPECT_EQ(c.click, 0);
    m_input.InjectMouseButton(MouseButton::Left, false, centre);
    RunFrames(1);
    EXPECT_EQ(c.click, 1);
    EXPECT_EQ(c.release, 1);

    // Pressed, dragged off, released outside: released, not clicked.
    Touch(3, centre, TouchPhase::Began);
    RunFrames(1);
    Touch(3, Screen(900, 900), TouchPhase::Moved);
    RunFrames(1);
    EXPECT_TRUE(b->IsPressed());
    Touch(3, Screen(900, 900), TouchPhase::Ended);
    RunFrames(1);
    EXPECT_EQ(c.press, 2);
    EXPECT_EQ(c.release, 2);
    EXPECT_EQ(c.click, 1);

    // A tap shorter than a frame (down and up queued together) is still a click.
    Touch(0, centre, TouchPhase::Began);
    Touch(0, centre, TouchPhase::Ended);
    RunFrames(2);
    EXPECT_EQ(c.click, 2);
    EXPECT_EQ(c.release, 3);
}

TEST_F(UiTest, NonInteractableButtonsStopPointersWithoutClicking) {
    GameObject* canvas = MakeCanvas();
    auto* below = Box(canvas, "below", {0, 0}, {600, 600})->gameObject()->AddComponent<Button>();
    auto* top = Box(canvas, "top", {100, 100}, {200, 100})->gameObject()->AddComponent<Button>();
    Counts cb, ct;
    cb.Watch(below);
    ct.Watch(top);
    top->SetInteractable(false);
    RunFrames(1);
    EXPECT_EQ(top->CurrentState(), SelectionState::Disabled);
    EXPECT_EQ(top->TargetGraphic()->Tint(), top->colors.disabled);
    Tap(Screen(200, 150));
    EXPECT_EQ(ct.click + ct.press, 0);
    EXPECT_EQ(cb.click + cb.press, 0);  // the disabled button still covers what is behind it

    top->SetInteractable(true);
    Tap(Screen(200, 150));
    EXPECT_EQ(ct.click, 1);
    EXPECT_EQ(cb.click, 0);

    // A CanvasGroup that is not interactable disables everything under it.
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    Tap(Screen(200, 150));
    Tap(Screen(500, 500));
    EXPECT_EQ(ct.click, 1);
    EXPECT_EQ(cb.click, 0);
    EXPECT_FALSE(below->IsInteractable());
}

TEST_F(UiTest, TwoFingersHoldTwoButtonsEachReleasedByItsOwnFinger) {
    GameObject* canvas = MakeCanvas();
    auto* gas = Box(canvas, "gas", {1600, 50}, {250, 250})->gameObject()->AddComponent<Button>();
    auto* fire = Box(canvas, "fire", {1250, 50}, {250, 250})->gameObject()->AddComponent<Button>();
    Counts g, f;
    g.Watch(gas);
    f.Watch(fire);
    const glm::vec2 onGas = Screen(1725, 175), onFire = Screen(1375, 175);

    Touch(0, onGas, TouchPhase::Began);
    RunFrames(1);
    Touch(1, onFire, TouchPhase::Began);
    RunFrames(1);
    EXPECT_TRUE(gas->IsPressed());
    EXPECT_TRUE(fire->IsPressed());
    EXPECT_EQ(g.press, 1);
    EXPECT_EQ(f.press, 1);
    EXPECT_TRUE(m_ui->IsPointerCaptured(0));
    EXPECT_TRUE(m_ui->IsPointerCaptured(1));

    // Held for a while, fingers wobbling a little: nothing new happens.
    for (int i = 0; i < 10; ++i) {
        Touch(0, onGas + glm::vec2(float(i % 3), 0.f), TouchPhase::Moved);
        RunFrames(1);
    }
    EXPECT_EQ(g.press + g.release + f.press + f.release, 2);

    Touch(0, onGas, TouchPhase::Ended);
    RunFrames(1);
    EXPECT_FALSE(gas->IsPressed());
    EXPECT_TRUE(fire->IsPressed());
    EXPECT_EQ(g.release, 1);
    EXPECT_EQ(g.click, 1);
    EXPECT_EQ(f.release, 0);

    // The second finger lifts somewhere else: fire releases without a click.
    Touch(1, Screen(900, 900), TouchPhase::Ended);
    RunFrames(1);
    EXPECT_FALSE(fire->IsPressed());
    EXPECT_EQ(f.release, 1);
    EXPECT_EQ(f.click, 0);

    // Two fingers on one button: pressed until the last lifts.
    Touch(0, onGas, TouchPhase::Began);
    Touch(1, onGas, TouchPhase::Began);
    RunFrames(1);
    Touch(1, onGas, TouchPhase::Ended);
    RunFrames(1);
    EXPECT_TRUE(gas->IsPressed());
    EXPECT_EQ(g.press, 2);
    Touch(0, onGas, TouchPhase::Ended);
    RunFrames(1);
    EXPECT_EQ(g.release, 2);
}

TEST_F(UiTest, AHeldButtonThatGoesAwayReleasesOnce) {
    GameObject* canvas = MakeCanvas();
    auto* gas = Box(canvas, "gas", {100, 100}, {200, 200})->gameObject()->AddComponent<Button>();
    Counts g;
    g.Watch(gas);
    Touch(0, Screen(200, 200), TouchPhase::Began);
    RunFrames(1);
    ASSERT_TRUE(gas->IsPressed());
    gas->gameObject()->SetActive(false);  // the pause menu hides the driving controls
    EXPECT_EQ(g.release, 1);
    RunFrames(2);
    Touch(0, Screen(200, 200), TouchPhase::Ended);
    RunFrames(1);
    EXPECT_EQ(g.release, 1);
    EXPECT_EQ(g.click, 0);

    gas->gameObject()->SetActive(true);
    Touch(0, Screen(200, 200), TouchPhase::Began);
    RunFrames(1);
    gas->SetInteractable(false);
    EXPECT_EQ(g.release, 2);
    EXPECT_FALSE(gas->IsPressed());
}
