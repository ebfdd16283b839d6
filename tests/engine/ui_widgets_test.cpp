// Slider, Scrollbar and Toggle driven by scripted pointers.
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/toggle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/core/game_object.h"
#include "support/ui_fixture.h"

using namespace engine;
using testing_support::UiTest;

namespace {

// Turns canvas coordinates, with y up, into pointer coordinates, with y down, on a 1080-high
// screen: canvas y 200 becomes 880.
glm::vec2 Screen(float x, float y) { return {x, 1080.f - y}; }

RectTransform* Rect_(GameObject* parent, const char* name) {
    return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

// A slider whose handle slides over canvas x 100..500 at y 200.
struct SliderRig {
    Slider* slider;
    RectTransform* fill;
    RectTransform* handle;
};

SliderRig MakeSlider(GameObject* canvas) {
    RectTransform* root = Rect_(canvas, "slider");
    // The pivot at the middle of the left edge makes the track cover x 100..500 and y 180..220.
    root->Place({0, 0}, {0, 0.5f}, {100, 200}, {400, 40});
    root->gameObject()->AddComponent<Image>();
    RectTransform* fillArea = Rect_(root->gameObject(), "fill area");
    fillArea->Stretch();
    RectTransform* fill = Rect_(fillArea->gameObject(), "fill");
    // No size beyond the anchors, so the edge of the fill can land exactly on the value.
    fill->SetSizeDelta({0, 0});
    fill->gameObject()->AddComponent<Image>();
    RectTransform* area = Rect_(root->gameObject(), "slide area");
    area->Stretch();
    RectTransform* handle = Rect_(area->gameObject(), "handle");
    // The slide area is as wide as the track, with no inset for the 20-wide handle, so the
    // handle's centre runs over the full 100..500 and matches the pointer's x.
    handle->SetSizeDelta({20, 0});
    handle->gameObject()->AddComponent<Image>();
    auto* s = root->gameObject()->AddComponent<Slider>();
    s->SetFillRect(fill);
    s->SetHandleRect(handle);
    return {s, fill, handle};
}

}  // namespace

TEST_F(UiTest, SliderFollowsPressAndDrag) {
    SliderRig rig = MakeSlider(MakeCanvas());
    Slider* s = rig.slider;
    s->minValue = 0.f;
    s->maxValue = 200.f;
    std::vector<float> changes;
    s->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    RunFrames(1);

    // Press a quarter of the way along: the value jumps there.
    Touch(0, Screen(200, 200), TouchPhase::Began);
    RunFrames(1);
    // (200 - 100) / 400 is 0.25, and a quarter of 0..200 is 50.
    EXPECT_NEAR(s->Value(), 50.f, 1e-3f);
    // Drag (no threshold for sliders), also beyond the end: clamped.
    const float xs[] = {300.f, 420.f, 700.f};
    // 300 is halfway, 420 is 0.8 of the way, and 700 lies beyond the end at 500 and is held at the
    // maximum.
    const float expect[] = {100.f, 160.f, 200.f};
    for (int i = 0; i < 3; ++i) {
        // y 260 is above the track, which ends at 220: once pressed, the slider keeps following
        // the pointer outside its own rectangle.
        Touch(0, Screen(xs[i], 260), TouchPhase::Moved);
        RunFrames(1);
        EXPECT_NEAR(s->Value(), expect[i], 1e-3f) << xs[i];
    }
    Touch(0, Screen(700, 260), TouchPhase::Ended);
    RunFrames(1);
    // One change for the press and one for each of the three moves; the release adds none.
    EXPECT_EQ(changes.size(), 4u);
    Layout();
    // The fill reaches the value, the handle sits on it.
    EXPECT_NEAR(rig.fill->CanvasBounds().max.x, 500.f, 1e-3f);
    EXPECT_NEAR(rig.handle->CanvasBounds().Center().x, 500.f, 1e-3f);

    s->wholeNumbers = true;
    s->maxValue = 3.f;
    s->direction = SliderDirection::RightToLeft;
    s->SetValue(0.f);
    Touch(1, Screen(180, 200), TouchPhase::Began);  // 20% from the left: 80% from the right
    RunFrames(1);
    // 0.8 of 0..3 is 2.4, which whole numbers round to 2.
    EXPECT_EQ(s->Value(), 2.f);
    Touch(1, Screen(180, 200), TouchPhase::Ended);
    RunFrames(1);
    Layout();
    // Right to left, the fill grows from the right end: 2 of 3 covers two thirds of 400, so its
    // left edge is a third of the way along, near 233.3.
    EXPECT_NEAR(rig.fill->CanvasBounds().min.x, 100.f + 400.f / 3.f, 1e-2f);
    EXPECT_NEAR(rig.fill->CanvasBounds().max.x, 500.f, 1e-3f);

    s->SetValueWithoutNotify(1.f);
    EXPECT_EQ(changes.size(), 6u);  // 0 (set) and 2 (press); not the silent one
    s->SetInteractable(false);
    // A live slider would go to 0 here, since 480 is only 0.05 from the right end and 0.15 rounds
    // down. Staying at 1 shows the press was ignored.
    Touch(2, Screen(480, 200), TouchPhase::Began);
    RunFrames(1);
    EXPECT_EQ(s->Value(), 1.f);
}

TEST_F(UiTest, ScrollbarAsAnOnOffSwitch) {
    GameObject* canvas = MakeCanvas();
    RectTransform* track = Rect_(canvas, "switch");
    track->Place({0, 0}, {0, 0}, {100, 100}, {200, 60});
    track->gameObject()->AddComponent<Image>();
    RectTransform* area = Rect_(track->gameObject(), "area");
    area->Stretch();
    RectTransform* handle = Rect_(area->gameObject(), "handle");
    handle->Stretch();
    handle->gameObject()->AddComponent<Image>();
    auto* sb = track->gameObject()->AddComponent<Scrollbar>();
    sb->numberOfSteps = 2;
    // The handle takes half of the 200-wide track, so with two steps it rests at either 100..200
    // or 200..300.
    sb->SetSize(0.5f);
    sb->SetHandleRect(handle);
    std::vector<float> changes;
    sb->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    RunFrames(1);
    Layout();
    EXPECT_NEAR(handle->CanvasBounds().min.x, 100.f, 1e-3f);
    EXPECT_NEAR(handle->CanvasBounds().max.x, 200.f, 1e-3f);

    // Tapping the empty half moves the handle there; tapping the handle itself does nothing.
    Tap(Screen(260, 130));
    EXPECT_EQ(sb->Value(), 1.f);
    Tap(Screen(260, 130));
    EXPECT_EQ(sb->Value(), 1.f);
    Tap(Screen(120, 130));
    EXPECT_EQ(sb->Value(), 0.f);
    // The second tap at 260 landed on the handle and left no entry: only real changes are
    // reported.
    EXPECT_EQ(changes, (std::vector<float>{1.f, 0.f}));
    Layout();
    EXPECT_NEAR(handle->CanvasBounds().max.x, 200.f, 1e-3f);

    // Dragging snaps to the steps: past halfway it flips.
    Touch(0, Screen(150, 130), TouchPhase::Began);
    RunFrames(1);
    Touch(0, Screen(190, 130), TouchPhase::Moved);
    RunFrames(1);
    // The handle has 100 units of free travel, so moving 40 from the press point gives 0.4, which
    // snaps back to 0. The next move makes it 65, and 0.65 snaps to 1.
    EXPECT_EQ(sb->Value(), 0.f);
    Touch(0, Screen(215, 130), TouchPhase::Moved);
    RunFrames(1);
    EXPECT_EQ(sb->Value(), 1.f);
    Touch(0, Screen(215, 130), TouchPhase::Ended);
    RunFrames(1);

    // Continuous: value follows the handle's centre.
    sb->numberOfSteps = 0;
    sb->SetSize(0.25f);
    // The drag above left the value at 1. Setting it to 0 and laying out again brings the handle
    // to 100..150, where the next press expects it.
    sb->SetValue(0.f);
    Layout();
    Touch(0, Screen(125, 130), TouchPhase::Began);  // on the handle (100..150)
    RunFrames(1);
    Touch(0, Screen(200, 130), TouchPhase::Moved);  // +75 of the 150 free
    RunFrames(1);
    EXPECT_NEAR(sb->Value(), 0.5f, 1e-4f);
}

TEST_F(UiTest, TogglesFlipOnClickAndGroupsKeepOneOn) {
    GameObject* canvas = MakeCanvas();
    // Builds a 100 by 100 toggle whose mark, inset by 10 on each side, is the graphic that shows
    // its state. The toggle starts on, as the first check below confirms.
    auto makeToggle = [&](const char* name, float x) {
        RectTransform* rt = Rect_(canvas, name);
        rt->Place({0, 0}, {0, 0}, {x, 100}, {100, 100});
        rt->gameObject()->AddComponent<Image>();
        RectTransform* mark = Rect_(rt->gameObject(), "mark");
        mark->Stretch(glm::vec4(10.f));
        Image* m = mark->gameObject()->AddComponent<Image>();
        auto* t = rt->gameObject()->AddComponent<Toggle>();
        t->SetGraphic(m);
        return t;
    };
    Toggle* a = makeToggle("a", 100);
    std::vector<bool> seen;
    a->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    RunFrames(1);
    EXPECT_TRUE(a->IsOn());
    // The state shows in the graphic's alpha, 1 for on and 0 for off.
    EXPECT_EQ(a->graphic()->Tint().a, 1.f);
    Tap(Screen(150, 150));
    EXPECT_FALSE(a->IsOn());
    EXPECT_EQ(a->graphic()->Tint().a, 0.f);
    Tap(Screen(150, 150));
    EXPECT_TRUE(a->IsOn());
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    Toggle* b = makeToggle("b", 300);
    Toggle* c = makeToggle("c", 500);
    auto* group = canvas->AddComponent<ToggleGroup>();
    // New toggles start on, so b and c are switched off before they join. That leaves a as the
    // only one on when the group takes over.
    b->SetIsOnWithoutNotify(false);
    c->SetIsOnWithoutNotify(false);
    for (Toggle* t : {a, b, c}) t->SetGroup(group);
    Tap(Screen(550, 150));  // c on: a goes off
    EXPECT_TRUE(c->IsOn());
    EXPECT_FALSE(a->IsOn());
    EXPECT_FALSE(b->IsOn());
    EXPECT_EQ(group->ActiveToggle(), c);
    Tap(Screen(550, 150));  // the one that is on stays on
    EXPECT_TRUE(c->IsOn());
    // Lifts the rule that one toggle must stay on, so the same tap that did nothing before now
    // leaves the group with none.
    group->allowSwitchOff = true;
    Tap(Screen(550, 150));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiTest, ButtonLabelsAreDarkOnLightColoursAndWhiteOnTheRest) {
    struct Case {
        const char* what;
        glm::vec4 color;
        bool dark;
    };
    const Case cases[] = {
        {"gold", HexColor(0xFFC629), true},         {"yellow", HexColor(0xFFE14D), true},
        {"white", glm::vec4(1.f), true},            {"the game's green", HexColor(0x3FCF5A), false},
        {"orange", HexColor(0xFF8A1F), false},      {"slate", HexColor(0x34425C), false},
        {"red", HexColor(0xE23B2E), false},
    };
    // Each case gets its own canvas and button, and the trace names the colour that failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Button* b = CreateButton("B", CreateCanvas("C"), "OK", c.color);
        const Text* t = b->gameObject()->FindChild("Label")->GetComponent<Text>();
        const glm::vec4 label = t->Color();
        // Labels are either dark or white, so one channel is enough to tell them apart. The
        // button's own colour is judged on more than red: gold and orange both have full red, yet
        // only gold gets a dark label.
        EXPECT_EQ(label.r < 0.5f, c.dark);
        // The button must take its label colour from the same rule that other code can call
        // directly.
        EXPECT_EQ(TextColorOn(c.color), label);
        // A dark label gets a light outline and a white one a dark outline, never the same shade.
        EXPECT_EQ(t->outlineColor.r > 0.5f, c.dark);
    }
}
