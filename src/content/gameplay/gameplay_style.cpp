/*
 * Draws the HUD's icons from signed distance shapes and assembles plates, labels, buttons and bars
 * out of the engine's UI factory calls. An icon starts in IconDistance, which joins and cuts
 * simple shapes, is rasterized into a sprite that IconSprite caches, and reaches the screen
 * through IconImage. The larger builders stack such pieces under one object and hand back the part
 * a caller goes on using, such as a badge's text or a bar's fill. Rims, glosses and icons have
 * their raycast flag cleared so they don't take input meant for the element they decorate.
 */
#include "content/gameplay/gameplay_style.h"

#include "engine/core/game_object.h"
#include "engine/ui/sprite_factory.h"

#include <algorithm>
#include <cmath>
#include <map>

using namespace engine;

namespace content::hud {

namespace {

using V = glm::vec2;

// Signed distance to a triangle, negative inside. Each q is the vector from p to the nearest point
// of one edge; the smallest squared length gives the distance. The corners must be distinct, since
// an edge of zero length divides by zero.
float Tri(V p, V a, V b, V c) {
    const V e0 = b - a, e1 = c - b, e2 = a - c, v0 = p - a, v1 = p - b, v2 = p - c;
    const V q0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.f, 1.f);
    const V q1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.f, 1.f);
    const V q2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.f, 1.f);
    // The sign of the winding, so corners may be listed clockwise or anticlockwise and the edge
    // tests below still come out positive on the inner side.
    const float s = e0.x * e2.y - e0.y * e2.x > 0.f ? 1.f : -1.f;
    const V d = glm::min(glm::min(V(glm::dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                                  V(glm::dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
                         V(glm::dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
    // d.y is the smallest of the three edge tests, so it is positive only when p is on the inner
    // side of all three.
    return -std::sqrt(d.x) * (d.y > 0.f ? 1.f : -1.f);
}

// A line from a to b with round ends of radius r. The clamp on h makes the ends round instead of
// letting the line run on; a and b must differ.
float Seg(V p, V a, V b, float r) {
    const V pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - r;
}

float Box(V p, V min, V max, float r = 0.f) { return SdRoundedBox(p, (min + max) * 0.5f, (max - min) * 0.5f, r); }
// w is half the band's thickness: radius 42 with w 3.5 covers 38.5 to 45.5.
float Ring(V p, V c, float r, float w) { return std::fabs(SdCircle(p, c, r)) - w; }
// Takes shape b out of shape a: negating b swaps its inside and outside, and max keeps what lies
// inside both. In the same way, min joins shapes.
float Cut(float a, float b) { return std::max(a, -b); }

// 128x128 pixels, y down.
float IconDistance(Icon icon, V p) {
    const V c(64.f);
    switch (icon) {
        case Icon::Heart:
            return std::min({SdCircle(p, {44, 48}, 26), SdCircle(p, {84, 48}, 26), Tri(p, {20, 58}, {108, 58}, {64, 110})});
        case Icon::Coin: return Cut(SdCircle(p, c, 58), Ring(p, c, 42, 3.5f));
        case Icon::Bolt:
            return std::min(Tri(p, {78, 6}, {28, 74}, {66, 74}), Tri(p, {62, 54}, {100, 54}, {50, 122}));
        // The max with p.y - 104 slices the capsule's lower end flat, leaving the round nose at
        // the top.
        case Icon::Bullet: return std::max(Seg(p, {64, 34}, {64, 120}, 18), p.y - 104.f);
        case Icon::Missile:
            return std::min({Seg(p, {34, 94}, {90, 38}, 15), Tri(p, {22, 78}, {40, 60}, {18, 56}),
                             Tri(p, {50, 106}, {68, 88}, {72, 110}), Tri(p, {34, 94}, {22, 118}, {10, 106})});
        case Icon::Skull: {
            const float head = std::min(SdCircle(p, {64, 54}, 42), Box(p, {42, 70}, {86, 112}, 8));
            return Cut(Cut(Cut(head, SdCircle(p, {47, 58}, 11)), SdCircle(p, {81, 58}, 11)),
                       std::min(Tri(p, {64, 72}, {57, 86}, {71, 86}), Box(p, {61, 98}, {67, 114})));
        }
        case Icon::Cross: return std::min(Box(p, {48, 16}, {80, 112}, 6), Box(p, {16, 48}, {112, 80}, 6));
        case Icon::Pause: return std::min(Box(p, {30, 22}, {56, 106}, 6), Box(p, {72, 22}, {98, 106}, 6));
        // Subtracting 4 from a distance grows the shape by 4 pixels and rounds its corners, so
        // keep that margin inside the 128-pixel square when moving points.
        case Icon::ArrowLeft: return Tri(p, {18, 64}, {96, 16}, {96, 112}) - 4.f;
        case Icon::ArrowRight: return Tri(p, {110, 64}, {32, 112}, {32, 16}) - 4.f;
        case Icon::ArrowUp: return Tri(p, {64, 16}, {16, 96}, {112, 96}) - 4.f;
        case Icon::ArrowDown: return Tri(p, {64, 112}, {112, 32}, {16, 32}) - 4.f;
        case Icon::Wheel:
            return std::min({Ring(p, c, 50, 10), SdCircle(p, c, 14), Seg(p, c, {14, 64}, 8), Seg(p, c, {114, 64}, 8),
                             Seg(p, c, {64, 114}, 8)});
        case Icon::Play: return Tri(p, {38, 20}, {38, 108}, {108, 64}) - 4.f;
        case Icon::Home:
            return Cut(std::min(Tri(p, {64, 14}, {10, 62}, {118, 62}), Box(p, {28, 56}, {100, 112}, 4)),
                       Box(p, {54, 78}, {74, 120}, 3));
        // The wedge removed from the ring is at the upper right, because y points down; the second
        // triangle puts the arrowhead by that gap.
        case Icon::Retry:
            return std::min(Cut(Ring(p, c, 40, 10), Tri(p, {64, 64}, {128, 0}, {128, 64})),
                            Tri(p, {80, 36}, {118, 30}, {106, 66}));
        // The outline's radius swings between 40 and 54 eight times around. Multiplying the cosine
        // by 3 before clamping gives the teeth flat tops and steep sides. The result is not an
        // exact distance near the flanks.
        case Icon::Gear: {
            const V d = p - c;
            const float a = std::atan2(d.y, d.x);
            const float teeth = std::clamp(std::cos(a * 8.f) * 3.f, -1.f, 1.f) * 0.5f + 0.5f;
            return Cut(glm::length(d) - (40.f + 14.f * teeth), SdCircle(p, c, 16));
        }
        case Icon::Bag:
            // Only the ring's upper half, where y is below 46, is kept as the handle; the bag's
            // body starts at that height.
            return std::min(Box(p, {20, 46}, {108, 114}, 14), std::max(Ring(p, {64, 46}, 24, 6), p.y - 46.f));
        case Icon::Video:
            return std::min(Box(p, {10, 32}, {86, 96}, 12), Tri(p, {84, 64}, {120, 36}, {120, 92}));
        case Icon::Warning:
            return Cut(Tri(p, {64, 12}, {8, 112}, {120, 112}) - 5.f,
                       std::min(Box(p, {57, 44}, {71, 84}, 5), SdCircle(p, {64, 98}, 8)));
        case Icon::Flag: return std::min(Box(p, {20, 10}, {30, 118}, 3), Tri(p, {30, 14}, {30, 70}, {110, 42}));
        case Icon::Clock:
            return std::min({Ring(p, c, 50, 8), Seg(p, c, {64, 30}, 6), Seg(p, c, {88, 74}, 6)});
        case Icon::Star: return SdStar(p, c, 60, 28, 5);
    }
    // Reached for a value without a case: a positive distance everywhere means no point lies
    // inside the shape.
    return 1.f;
}

}  // namespace

// The first request for an icon rasterizes it; later ones return the same sprite, so a change made
// to it shows wherever that icon is used. The static map has no lock, so calls must not overlap on
// different threads.
std::shared_ptr<Sprite> IconSprite(Icon icon) {
    static std::map<Icon, std::shared_ptr<Sprite>> cache;
    auto& s = cache[icon];
    if (!s) s = Sprite::Create(RasterizeShape(128, 128, [icon](glm::vec2 p) { return IconDistance(icon, p); }));
    return s;
}

// The component's object must already have a RectTransform, as the lookup result is used straight
// away.
RectTransform* Place(Component* c, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
    auto* rt = c->GetComponent<RectTransform>();
    rt->Place(anchor, pivot, pos, size);
    return rt;
}

GameObject* Layer(const std::string& name, GameObject* parent) {
    RectTransform* rt = CreateRect(name, parent);
    rt->Stretch();
    return rt->gameObject();
}

Image* Plate(const std::string& name, GameObject* parent, glm::vec4 color, int radius) {
    Image* plate = CreatePanel(name, parent, color, radius);
    // The rim sprite is made at twice the plate's corner radius and the multiplier of 2 scales it
    // back down, so the corners match: radius 26 becomes 52 in the sprite. Change both together.
    Image* rim = CreateImage("Rim", plate->gameObject(), kRim, RoundedRectSprite(radius * 2, 5));
    rim->type = ImageType::Sliced;
    rim->pixelsPerUnitMultiplier = 2.f;
    rim->raycastTarget = false;
    rim->rectTransform()->Stretch();
    return plate;
}

Text* Label(const std::string& name, GameObject* parent, const std::string& text, float size, glm::vec4 color,
            TextAnchor align) {
    Text* t = CreateText(name, parent, text, size, color, align);
    t->fontStyle = FontStyle::Bold;
    // The outline grows with the text but never drops below 2: size 50 gives 3, size 20 would give
    // 1.2 and gets 2.
    t->outlineWidth = std::max(2.f, size * 0.06f);
    t->outlineColor = HexColor(0x05070C, 0.9f);
    t->wrap = false;
    return t;
}

Image* IconImage(const std::string& name, GameObject* parent, Icon icon, glm::vec4 color) {
    Image* img = CreateImage(name, parent, color, IconSprite(icon));
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

Button* RoundButton(const std::string& name, GameObject* parent, Icon icon, glm::vec4 color, float diameter) {
    Image* disc = CreateImage(name, parent, color, CircleSprite(256));
    disc->rectTransform()->SetSizeDelta(glm::vec2(diameter));
    Image* rim = CreateImage("Rim", disc->gameObject(), HexColor(0x000000, 0.35f), CircleSprite(256, 16));
    rim->raycastTarget = false;
    rim->rectTransform()->Stretch();
    Image* shine = CreateImage("Shine", disc->gameObject(), HexColor(0xFFFFFF, 0.16f), CircleSprite(256));
    shine->raycastTarget = false;
    // The insets are fractions of the diameter so the look scales: at 100 the shine is 76 wide and
    // 49 high, and the icon below is 52 across.
    shine->rectTransform()->Stretch({diameter * 0.12f, diameter * 0.45f, diameter * 0.12f, diameter * 0.06f});
    Image* ic = IconImage("Icon", disc->gameObject(), icon, kWhite);
    ic->rectTransform()->Stretch(glm::vec4(diameter * 0.24f));
    auto* b = disc->gameObject()->AddComponent<Button>();
    b->SetTargetGraphic(disc);
    return b;
}

Text* CountBadge(GameObject* button, float diameter) {
    Image* badge = CreatePanel("Badge", button, HexColor(0x0B0F17, 0.92f), 22);
    // The width stays at 70 up to a diameter of 140, then follows at half: 200 gives 100. The
    // pivot of 0.75 leaves a quarter of the badge hanging out past the button's corner.
    const float w = std::max(70.f, diameter * 0.5f);
    badge->rectTransform()->Place(kTopRight, {0.75f, 0.75f}, {0.f, 0.f}, {w, 46.f});
    badge->raycastTarget = false;
    Text* t = Label("Count", badge->gameObject(), "0", 34.f);
    return t;
}

Button* WideButton(const std::string& name, GameObject* parent, const std::string& label, glm::vec4 color, glm::vec2 size,
                   bool withIcon, Icon icon) {
    Button* b = CreateButton(name, parent, label, color);
    b->rectTransform()->SetSizeDelta(size);
    // Relies on CreateButton naming its text child "Label".
    Text* t = b->gameObject()->FindChild("Label")->GetComponent<Text>();
    // Height 100 gives a size of 42; from about 115 up the cap of 48 holds.
    t->fontSize = t->maxSize = std::min(48.f, size.y * 0.42f);
    t->bestFit = true;  // long labels shrink instead of running into the icon
    t->minSize = 24.f;
    t->outlineWidth = 3.f;
    if (withIcon) {
        Image* ic = IconImage("Icon", b->gameObject(), icon, kWhite);
        ic->rectTransform()->Place(kLeft, kLeft, {size.y * 0.28f, 0.f}, glm::vec2(size.y * 0.5f));
        t->rectTransform()->Stretch({size.y * 0.7f, 0.f, size.y * 0.2f, 0.f});
    }
    return b;
}

Image* Bar(const std::string& name, GameObject* parent, glm::vec4 color, Icon icon, glm::vec2 size) {
    // A radius of half the height makes the ends of the plate semicircles.
    Image* back = Plate(name, parent, kPlate, static_cast<int>(size.y * 0.5f));
    back->rectTransform()->SetSizeDelta(size);
    Image* track = CreatePanel("Track", back->gameObject(), HexColor(0x000000, 0.55f), static_cast<int>(size.y * 0.3f));
    // The left inset leaves room for the icon disc: at height 60 the disc spans 4 to 56 and the
    // track starts at 64.
    track->rectTransform()->Stretch({size.y + 4.f, 12.f, 14.f, 12.f});
    Image* fill = CreateImage("Fill", track->gameObject(), color);
    fill->rectTransform()->Stretch(glm::vec4(4.f));
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    Image* gloss = CreateImage("Gloss", track->gameObject(), HexColor(0xFFFFFF, 0.16f));
    gloss->rectTransform()->Stretch({4.f, size.y * 0.36f, 4.f, 4.f});
    gloss->raycastTarget = false;
    Image* disc = CreateImage("IconBack", back->gameObject(), color, CircleSprite(128));
    disc->rectTransform()->Place(kLeft, kLeft, {4.f, 0.f}, glm::vec2(size.y - 8.f));
    Image* ic = IconImage("Icon", disc->gameObject(), icon, kWhite);
    ic->rectTransform()->Stretch(glm::vec4(size.y * 0.2f));
    return fill;
}

}  // namespace content::hud
