/*
 * Builds one canvas that shows the UI kit's widgets as a game screen: bars and title on top,
 * settings and fill panels at the sides, a scrolling level row and large buttons at the bottom.
 * The builders share the canvas, and each anchors its widgets to an edge or corner with offsets
 * chosen to clear the neighbours, so moving one piece may mean adjusting another. Once built,
 * listeners update the settings' labels and colours, and animators play from named parameters.
 * Values such as health and coins are fixed samples.
 */
#include "content/showcase/ui_showcase.h"

#include "engine/core/game_object.h"
#include "engine/ui/animator.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/ui_factory.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {

constexpr glm::vec4 kGold = HexColor(0xFFC629);
constexpr glm::vec4 kRed = HexColor(0xE8412C);
constexpr glm::vec4 kGreen = HexColor(0x46C756);
constexpr glm::vec4 kBlue = HexColor(0x2F8CFF);
constexpr glm::vec4 kDark = HexColor(0x141A24, 0.9f);

// Normalised points on the parent, with (0, 0) at the bottom left and (1, 1) at the top right.
// Since y goes up, offsets from a top anchor are negative.
const glm::vec2 kTopLeft{0.f, 1.f}, kTop{0.5f, 1.f}, kTopRight{1.f, 1.f};
const glm::vec2 kLeft{0.f, 0.5f}, kRight{1.f, 0.5f};
const glm::vec2 kBottomLeft{0.f, 0.f}, kBottom{0.5f, 0.f}, kBottomRight{1.f, 0.f}, kCenter{0.5f, 0.5f};

std::shared_ptr<Sprite> LockSprite() {
    // Drawn once and shared by the locked buttons. Distances are negative inside a shape, so max
    // with a negated circle cuts the keyhole out of the body, and min joins body and shackle.
    static std::shared_ptr<Sprite> s = Sprite::Create(RasterizeShape(64, 64, [](glm::vec2 p) {
        const float body = std::max(SdRoundedBox(p, {32.f, 42.f}, {20.f, 16.f}, 5.f), -SdCircle(p, {32.f, 41.f}, 4.5f));
        // The absolute value turns a circle of radius 12 into a ring from 8 to 16. The second term
        // cuts it off past y = 34, where the body already covers the ends; y runs down the image
        // here.
        const float shackle = std::max(std::fabs(SdCircle(p, {32.f, 25.f}, 12.f)) - 4.f, p.y - 34.f);
        return std::min(body, shackle);
    }));
    return s;
}

// A little arena map: grass, a ring road with a dashed line, the player's marker.
std::shared_ptr<Texture> MinimapTexture() {
    auto t = std::make_shared<Texture>();
    t->width = t->height = 128;
    t->rgba.resize(128 * 128 * 4);
    const glm::vec2 c(64.f);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const glm::vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            const float r = glm::length(p - c);
            // Each later test overwrites the colour so far, so the order of the tests is the
            // layering: grass, road, dashes, border and last the marker.
            glm::vec3 col = ((x / 16 + y / 16) % 2) ? glm::vec3(62, 120, 60) : glm::vec3(70, 132, 66);
            if (std::fabs(r - 42.f) < 8.f) col = {96, 96, 100};
            const float ang = std::atan2(p.y - c.y, p.x - c.x);
            // atan2 returns -pi to pi, so adding 3.2 keeps the value positive for fmod, whose
            // result takes the sign of its input. Each 0.4 radians is half dash and half gap; at
            // radius 42 a dash is about 8 pixels long.
            if (std::fabs(r - 42.f) < 1.f && std::fmod(ang + 3.2f, 0.4f) < 0.2f) col = {240, 230, 120};
            if (x < 4 || y < 4 || x > 123 || y > 123) col = {40, 40, 44};
            // The marker sits on the road's centre line: 64 + 42 = 106.
            if (glm::length(p - glm::vec2(106.f, 64.f)) < 6.f) col = {232, 65, 44};
            uint8_t* px = &t->rgba[size_t(y * 128 + x) * 4];
            px[0] = uint8_t(col.r);
            px[1] = uint8_t(col.g);
            px[2] = uint8_t(col.b);
            px[3] = 255;
        }
    }
    return t;
}

Text* Label(GameObject* parent, const std::string& s, float size, glm::vec2 anchor, glm::vec2 pos, glm::vec2 box,
            TextAnchor align = TextAnchor::MiddleCenter) {
    Text* t = CreateText("Text", parent, s, size, glm::vec4(1.f), align);
    t->rectTransform()->Place(anchor, anchor, pos, box);
    t->outlineWidth = 2.f;
    return t;
}

// Returns the inner fill, so its amount can be changed later; the backing that holds the position
// is its parent, which callers reach through Parent(). The caption is created after the fill so
// that it draws on top. Its size follows the bar: a height of 68 gives 37.4.
Image* FilledBar(GameObject* parent, const std::string& name, glm::vec4 color, float amount, glm::vec2 anchor,
                 glm::vec2 pos, glm::vec2 size, const std::string& caption) {
    Image* back = CreatePanel(name, parent, kDark, 14);
    back->rectTransform()->Place(anchor, anchor, pos, size);
    Image* fill = CreateImage("Fill", back->gameObject(), color);
    fill->rectTransform()->Stretch(glm::vec4(6.f));
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->SetFillAmount(amount);
    Text* t = CreateText("Caption", back->gameObject(), caption, size.y * 0.55f);
    t->fontStyle = FontStyle::Bold;
    t->outlineWidth = 2.5f;
    return fill;
}

void BuildHud(GameObject* canvas) {
    FilledBar(canvas, "HealthBar", kGreen, 0.7f, kTopLeft, {40.f, -40.f}, {560.f, 68.f}, "HP 70 / 100")
        ->gameObject()->Parent()->GetComponent<RectTransform>()->SetPivot(kTopLeft);
    FilledBar(canvas, "NitroBar", kBlue, 0.45f, kTopLeft, {40.f, -126.f}, {400.f, 48.f}, "NITRO")
        ->gameObject()->Parent()->GetComponent<RectTransform>()->SetPivot(kTopLeft);

    // Between the bars and the coin counter, shrinking on narrow screens.
    Text* title = Label(canvas, "CRASHFIRE", 104.f, kTop, {0.f, -24.f}, {900.f, 130.f});
    // Anchoring to both top corners replaces the fixed box from Label with one that follows the
    // canvas: at a width of 1920 it is 1920 - 640 - 580 = 700 wide. The left offset clears the
    // health bar, which ends at 600, and the right one clears the coins, which begin 520 from the
    // right edge.
    title->rectTransform()->SetAnchors(kTopLeft, kTopRight);
    title->rectTransform()->SetOffsets({640.f, -154.f}, {-580.f, -24.f});
    // The box can shrink, so the text picks its own size between the two limits instead of keeping
    // a fixed one.
    title->bestFit = true;
    title->minSize = 56.f;
    title->maxSize = 104.f;
    title->fontStyle = FontStyle::Bold;
    title->SetColor(kGold);
    title->outlineWidth = 5.f;
    title->outlineColor = HexColor(0x5A1E00, 0.95f);
    Text* sub = Label(canvas, "UI KIT SHOWCASE", 40.f, kTop, {0.f, -150.f}, {900.f, 50.f});
    sub->shadowOffset = {3.f, -3.f};
    // Turns off the outline that Label adds, leaving the shadow alone.
    sub->outlineWidth = 0.f;

    Image* coins = CreatePanel("Coins", canvas, kDark, 34);
    // The pause button takes up 40 to 160 from the right edge, so starting at 190 leaves a gap of
    // 30.
    coins->rectTransform()->Place(kTopRight, kTopRight, {-190.f, -40.f}, {330.f, 84.f});
    Image* coin = CreateImage("Icon", coins->gameObject(), kGold, CircleSprite(128));
    coin->rectTransform()->Place(kLeft, kLeft, {12.f, 0.f}, {60.f, 60.f});
    Image* ring = CreateImage("Ring", coin->gameObject(), HexColor(0xB07A00), CircleSprite(128, 10));
    ring->rectTransform()->Stretch(glm::vec4(8.f));
    Text* amount = Label(coins->gameObject(), "12,450", 48.f, kRight, {-20.f, 0.f}, {230.f, 70.f}, TextAnchor::MiddleRight);
    amount->rectTransform()->SetPivot(kRight);
    amount->fontStyle = FontStyle::Bold;

    Button* pause = CreateButton("Pause", canvas, "II", kDark);
    pause->rectTransform()->Place(kTopRight, kTopRight, {-40.f, -40.f}, {120.f, 84.f});
    pause->GetComponent<Image>()->SetSprite(RoundedRectSprite(60));
}

void BuildSettings(GameObject* canvas) {
    Image* panel = CreatePanel("SettingsPanel", canvas, kDark);
    panel->rectTransform()->Place(kLeft, kLeft, {40.f, 70.f}, {660.f, 440.f});
    GameObject* p = panel->gameObject();
    Label(p, "SETTINGS", 50.f, kTop, {0.f, -14.f}, {600.f, 70.f})->fontStyle = FontStyle::Bold;

    const char* names[3] = {"PLAY", "PRESSED", "LOCKED"};
    for (int i = 0; i < 3; ++i) {
        Button* b = CreateButton(names[i], p, names[i]);
        // Steps of 205 leave 15 between buttons 190 wide. The third ends at 630, so the 660 wide
        // panel keeps a margin of 30 on both sides.
        b->rectTransform()->Place(kTopLeft, kTopLeft, {30.f + float(i) * 205.f, -90.f}, {190.f, 86.f});
        b->rectTransform()->SetPivot(kTopLeft);
        // The states are set by hand so that the pressed and locked looks show side by side
        // without input.
        if (i == 1) b->ForceVisualState(SelectionState::Pressed);
        if (i == 2) b->SetInteractable(false);
    }

    // Caption, slider and value share y = -225 and a pivot at mid-height, so they line up on their
    // centres though their heights differ.
    Label(p, "Volume", 40.f, kTopLeft, {30.f, -225.f}, {200.f, 60.f}, TextAnchor::MiddleLeft)->rectTransform()->SetPivot(kLeft);
    Slider* volume = CreateSlider("Volume", p, 0.f, 100.f, 75.f);
    volume->wholeNumbers = true;
    volume->rectTransform()->Place(kTopLeft, kLeft, {200.f, -225.f}, {340.f, 64.f});
    // The listener is added later and hasn't run yet, so this text has to match the slider's
    // starting value of 75.
    Text* volText = Label(p, "75", 40.f, kTopRight, {-30.f, -225.f}, {90.f, 60.f}, TextAnchor::MiddleRight);
    volText->rectTransform()->SetPivot(kRight);
    Ref<Text> volRef(volText);
    // The listener keeps a Ref and tests it before use, in case the text is gone when the slider
    // moves. With wholeNumbers set, the cast to int drops no fraction.
    volume->onValueChanged.AddListener([volRef](float v) {
        if (volRef) volRef->SetText(std::to_string(int(v)));
    });

    Toggle* vib = CreateToggle("Vibration", p, "Vibration", true);
    vib->rectTransform()->Place(kTopLeft, kLeft, {30.f, -305.f}, {400.f, 72.f});

    Label(p, "Music", 40.f, kTopLeft, {30.f, -385.f}, {200.f, 60.f}, TextAnchor::MiddleLeft)->rectTransform()->SetPivot(kLeft);
    // A scrollbar with a half-length handle and two steps acts as an on/off switch that rests at 0
    // or 1.
    Scrollbar* music = CreateScrollbar("MusicSwitch", p, 0.5f, 2);
    music->rectTransform()->Place(kTopLeft, kLeft, {200.f, -385.f}, {150.f, 64.f});
    // Set without notifying, and before the listener exists, so the green handle and the ON text
    // below are written by hand to match a value of 1.
    music->SetValueWithoutNotify(1.f);
    music->HandleRect()->GetComponent<Image>()->SetColor(kGreen);
    Text* onOff = Label(p, "ON", 40.f, kTopLeft, {370.f, -385.f}, {120.f, 60.f}, TextAnchor::MiddleLeft);
    onOff->rectTransform()->SetPivot(kLeft);
    Ref<Text> onOffRef(onOff);
    Ref<Image> handleRef(music->HandleRect()->GetComponent<Image>());
    music->onValueChanged.AddListener([onOffRef, handleRef](float v) {
        if (onOffRef) onOffRef->SetText(v > 0.5f ? "ON" : "OFF");
        if (handleRef) handleRef->SetColor(v > 0.5f ? kGreen : glm::vec4(0.75f, 0.75f, 0.75f, 1.f));
    });
}

void BuildFills(GameObject* canvas) {
    Image* panel = CreatePanel("FillsPanel", canvas, kDark);
    panel->rectTransform()->Place(kRight, kRight, {-40.f, 70.f}, {660.f, 440.f});
    GameObject* p = panel->gameObject();
    Label(p, "FILLS & IMAGES", 50.f, kTop, {0.f, -14.f}, {600.f, 70.f})->fontStyle = FontStyle::Bold;

    Image* h = FilledBar(p, "Horizontal", kGold, 0.65f, kTopLeft, {30.f, -90.f}, {370.f, 56.f}, "65%");
    h->gameObject()->Parent()->GetComponent<RectTransform>()->SetPivot(kTopLeft);

    Image* vBack = CreatePanel("Vertical", p, HexColor(0x000000, 0.5f), 12);
    vBack->rectTransform()->Place(kTopLeft, kTopLeft, {30.f, -166.f}, {70.f, 250.f});
    Image* v = CreateImage("Fill", vBack->gameObject(), kRed);
    v->rectTransform()->Stretch(glm::vec4(6.f));
    v->type = ImageType::Filled;
    v->fillMethod = FillMethod::Vertical;
    v->SetFillAmount(0.4f);

    const float amounts[2] = {0.3f, 0.75f};
    for (int i = 0; i < 2; ++i) {
        Image* back = CreateImage("Radial", p, HexColor(0x000000, 0.5f), CircleSprite(128));
        back->rectTransform()->Place(kTopLeft, kTopLeft, {125.f + float(i) * 150.f, -166.f}, {140.f, 140.f});
        Image* r = CreateImage("Fill", back->gameObject(), i == 0 ? kBlue : kGreen, CircleSprite(128));
        r->rectTransform()->Stretch(glm::vec4(8.f));
        r->type = ImageType::Filled;
        r->fillMethod = FillMethod::Radial360;
        // The two dials show opposite settings: the first runs clockwise from the top, the second
        // anticlockwise from the bottom.
        r->fillOrigin = i == 0 ? kOrigin360Top : kOrigin360Bottom;
        r->fillClockwise = i == 0;
        r->SetFillAmount(amounts[i]);
        Text* t = CreateText("Value", back->gameObject(), i == 0 ? "3s" : "75%", 40.f);
        t->fontStyle = FontStyle::Bold;
        t->outlineWidth = 2.5f;
    }

    auto* map = CreateRect("Minimap", p)->gameObject()->AddComponent<RawImage>();
    map->SetTexture(MinimapTexture());
    map->rectTransform()->Place(kTopRight, kTopRight, {-30.f, -90.f}, {200.f, 200.f});

    // Three stars, two earned: a dim row behind, the earned ones popping in over it.
    RectTransform* stars = CreateRect("Stars", p);
    stars->Place(kBottom, kBottom, {110.f, 20.f}, {380.f, 100.f});
    for (int i = 0; i < 3; ++i) {
        Image* s = CreateImage("Star", stars->gameObject(), HexColor(0xFFE27A), StarSprite(128));
        // Centres at 65, 190 and 315 spread the stars evenly over the 380 wide row.
        s->rectTransform()->Place(kLeft, {0.5f, 0.5f}, {65.f + float(i) * 125.f, 0.f}, {100.f, 100.f});
    }
    auto* reveal = stars->gameObject()->AddComponent<Animator>();
    // The rule and the value below meet only through the name "stars", so a new spelling has to go
    // into both.
    reveal->AddRule({"stars", AnimWhen::IntValue, 0, {UiAnim::StarReveal, 0.35f, 0.25f, {}, 0.25f}});
    reveal->SetInteger("stars", 2);
}

void BuildLevels(GameObject* canvas) {
    ScrollRect* row = CreateScrollView("LevelRow", canvas, true, 24.f);
    row->rectTransform()->SetAnchors(kBottomLeft, kBottomRight);
    row->rectTransform()->SetPivot(kBottom);
    // The row stretches with the canvas between the brake button, which ends at 260, and the fire
    // button, which begins 500 from the right edge. Offsets of 300 and 560 also leave room for the
    // backing, which is 12 larger on each side because its inset is negative.
    row->rectTransform()->SetOffsets({300.f, 30.f}, {-560.f, 240.f});
    CreatePanel("Backing", row->gameObject(), HexColor(0x000000, 0.35f))->rectTransform()->Stretch(glm::vec4(-12.f));
    // The backing was added last; draw it first.
    row->gameObject()->FindChild("Backing")->transform().SetSiblingIndex(0);
    GameObject* content = row->content()->gameObject();
    content->GetComponent<LayoutGroup>()->padding = {12.f, 0.f, 12.f, 0.f};
    for (int level = 1; level <= 20; ++level) {
        // Levels 1 to 6 are open and 7 to 20 locked. A locked button swaps its number for the
        // padlock and skips the stars.
        const bool locked = level > 6;
        Button* b = CreateButton("Level" + std::to_string(level), content, std::to_string(level),
                                 locked ? HexColor(0x59606B) : kBlue);
        b->rectTransform()->SetSizeDelta({170.f, 170.f});
        b->popOnClick = !locked;
        Text* label = b->gameObject()->FindChild("Label")->GetComponent<Text>();
        label->fontSize = label->maxSize = 72.f;
        label->rectTransform()->Stretch({8.f, 40.f, 8.f, 8.f});
        if (locked) {
            b->SetInteractable(false);
            label->SetText("");
            Image* lock = CreateImage("Lock", b->gameObject(), glm::vec4(1.f, 1.f, 1.f, 0.9f), LockSprite());
            lock->rectTransform()->Place(kCenter, kCenter, {0.f, 12.f}, {90.f, 90.f});
            // Keeps the icon from catching the pointer, so a press lands on the button beneath.
            lock->raycastTarget = false;
            continue;
        }
        for (int s = 0; s < 3; ++s) {
            // Sample scores of 3 - level % 3 stars: level 1 shows two, level 2 one and level 3
            // three.
            const bool earned = s < 3 - (level % 3);
            Image* star = CreateImage("Star", b->gameObject(), earned ? kGold : HexColor(0x000000, 0.35f), StarSprite(64));
            star->rectTransform()->Place(kBottom, kCenter, {float(s - 1) * 44.f, 30.f}, {42.f, 42.f});
            star->raycastTarget = false;
        }
    }
}

void BuildControls(GameObject* canvas) {
    Button* brake = CreateButton("Brake", canvas, "BRAKE", HexColor(0x8A94A6));
    brake->rectTransform()->Place(kBottomLeft, kBottomLeft, {40.f, 40.f}, {220.f, 200.f});
    brake->rectTransform()->SetPivot(kBottomLeft);

    Button* gas = CreateButton("Gas", canvas, "GAS", kGreen);
    gas->rectTransform()->Place(kBottomRight, kBottomRight, {-40.f, 40.f}, {220.f, 200.f});
    gas->rectTransform()->SetPivot(kBottomRight);

    Button* fire = CreateButton("Fire", canvas, "FIRE", kRed);
    fire->GetComponent<Image>()->SetSprite(CircleSprite(256));
    // Simple draws the circle as one whole image; it has no straight edges to stretch between
    // corners.
    fire->GetComponent<Image>()->type = ImageType::Simple;
    fire->rectTransform()->Place(kBottomRight, kCenter, {-400.f, 150.f}, {200.f, 200.f});
    auto* pulse = fire->gameObject()->AddComponent<Animator>();
    // Two rules share this button: the pulse lasts while "low" is true, which is set once below
    // and stays on, and a click fires "pop".
    pulse->AddRule({"low", AnimWhen::WhileTrue, 0, {UiAnim::Pulse, 0.8f, 0.12f}});
    pulse->AddRule({"pop", AnimWhen::Trigger, 0, {UiAnim::PopIn, 0.3f}});
    pulse->SetBool("low", true);
    Ref<Animator> pulseRef(pulse);
    fire->onClick.AddListener([pulseRef] {
        if (pulseRef) pulseRef->SetTrigger("pop");
    });

    Button* nitro = CreateButton("Nitro", canvas, "NITRO", kBlue);
    // The gas button spans 40 to 240 from the bottom, so 256 puts this one 16 above it, at the
    // same width and right margin.
    nitro->rectTransform()->Place(kBottomRight, kBottomRight, {-40.f, 256.f}, {220.f, 84.f});
}

}  // namespace

// The canvas comes first because the rest is parented to it. Later siblings draw over earlier
// ones, so the order of the calls is also the stacking order wherever pieces overlap.
void BuildUiShowcase(GameObject* parent) {
    GameObject* canvas = CreateCanvas("UiShowcase", parent);
    BuildHud(canvas);
    BuildSettings(canvas);
    BuildFills(canvas);
    BuildLevels(canvas);
    BuildControls(canvas);
}
