/*
 * Builds the menu's shared widgets from the engine's UI factory calls and draws its icons from
 * distance formulas. The helpers nest: a placeholder screen is a Screen holding a Dialog, which
 * holds a Label and a BigButton. Icon formulas work in pixels of a 96 by 96 image: negative means
 * inside, min joins shapes, max intersects them, and max with a negated shape cuts that shape out.
 * Sprites drawn through Icon sit in function statics, made on the first call and shared by later
 * ones, so colour belongs on the Image and not on the sprite.
 */
#include "content/menu/menu_style.h"

#include "engine/core/game_object.h"
#include "engine/ui/sprite_factory.h"
#include "game/menus/coins_label.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace content::menu_style {

namespace {

// Distance to a stroke from a to b with round ends of radius r. h is the projection of p on the
// segment, clamped so that points beyond an end measure to that end. For the arrow's shaft, (26,
// 48) to (72, 48) with r 7, the point (48, 60) gives h = 22 / 46, a distance of 12 and a result of
// 5, so it lies outside. The ends must differ, or h becomes 0 / 0.
float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - r;
}

std::shared_ptr<Sprite> Icon(const std::function<float(glm::vec2)>& d) { return Sprite::Create(RasterizeShape(96, 96, d)); }

}  // namespace

// Offsets grow right and up, so a label hung from a top anchor needs a negative y to come down
// into its parent. The text is returned so that callers can still change its wrap, pivot or
// outline.
Text* Label(GameObject* parent, const std::string& s, float size, glm::vec2 anchor, glm::vec2 pos, glm::vec2 box,
            TextAnchor align, glm::vec4 color) {
    Text* t = CreateText("Text", parent, s, size, color, align);
    t->rectTransform()->Place(anchor, anchor, pos, box);
    t->fontStyle = FontStyle::Bold;
    t->outlineWidth = 2.5f;
    t->outlineColor = glm::vec4(0.f, 0.f, 0.f, 0.6f);
    return t;
}

Button* BigButton(GameObject* parent, const std::string& name, const std::string& label, glm::vec4 color,
                  glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, std::function<void()> onClick, float fontSize) {
    Button* b = CreateButton(name, parent, label, color);
    b->rectTransform()->Place(anchor, anchor, pos, size);
    // Relies on CreateButton making a child named Label; the child is used without a test, and
    // only its Text may be absent.
    if (Text* t = b->gameObject()->FindChild("Label")->GetComponent<Text>()) {
        t->fontSize = t->maxSize = fontSize;
        t->outlineWidth = 3.f;
    }
    // A darker lip along the bottom edge gives the flat button some depth.
    Image* lip = CreatePanel("Lip", b->gameObject(), glm::vec4(0.f, 0.f, 0.f, 0.22f), 24);
    // Anchored along the whole bottom edge with a width delta of 0, the lip follows the button's
    // width. Its height is a fifth of the button's, capped at 22: a button 100 high gets 20, one
    // 120 high gets 22 and not 24.
    lip->rectTransform()->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    lip->rectTransform()->SetPivot({0.5f, 0.f});
    lip->rectTransform()->SetSizeDelta({0.f, std::min(22.f, size.y * 0.2f)});
    lip->raycastTarget = false;
    // The lip is created after the label, so it has to move to the front of the child list to be
    // drawn beneath the text.
    lip->transform().SetSiblingIndex(0);
    // An empty function is not added, because calling an empty std::function throws.
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return b;
}

// The disc itself is the button. The ring and the glyph give up raycasts so that a press anywhere
// on the disc reaches it.
Button* IconButton(GameObject* parent, const std::string& name, const std::string& caption, std::shared_ptr<Sprite> icon,
                   glm::vec4 color, glm::vec2 anchor, glm::vec2 pos, float diameter, std::function<void()> onClick) {
    Image* bg = CreateImage(name, parent, color, CircleSprite(128));
    bg->rectTransform()->Place(anchor, anchor, pos, {diameter, diameter});
    Image* ring = CreateImage("Ring", bg->gameObject(), glm::vec4(1.f, 1.f, 1.f, 0.35f), CircleSprite(128, 8));
    ring->rectTransform()->Stretch();
    ring->raycastTarget = false;
    Image* glyph = CreateImage("Icon", bg->gameObject(), kText, std::move(icon));
    // The inset scales with the disc: at a diameter of 120 it is 26.4 on each side, leaving the
    // glyph 67.2 across.
    glyph->rectTransform()->Stretch(glm::vec4(diameter * 0.22f));
    glyph->raycastTarget = false;
    auto* b = bg->gameObject()->AddComponent<Button>();
    if (!caption.empty()) {
        Text* t = Label(bg->gameObject(), caption, 30.f, kBottom, {0.f, -48.f}, {diameter + 90.f, 44.f});
        // Label has set the pivot to the bottom edge; with the centre instead, the offset of -48
        // is measured to the middle of the caption, which hangs below the disc.
        t->rectTransform()->SetPivot({0.5f, 0.5f});
        t->wrap = false;
    }
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return b;
}

GameObject* Screen(GameObject* canvas, const std::string& name, bool active) {
    RectTransform* rt = CreateRect(name, canvas);
    rt->Stretch();
    rt->gameObject()->SetActive(active);
    return rt->gameObject();
}

// The scrim and the box are both children of the screen, the box made second so that it lies on
// top. Since the box is what comes back, a caller must keep the screen itself to close the dialog:
// hiding only the box would leave the scrim up.
GameObject* Dialog(GameObject* screen, const std::string& title, glm::vec2 size, glm::vec4 titleColor) {
    Image* scrim = CreateImage("Scrim", screen, kScrim);
    scrim->rectTransform()->Stretch();
    Image* box = CreatePanel("Dialog", screen, kDialog, 36);
    box->rectTransform()->Place(kCenter, kCenter, {0.f, 0.f}, size);
    Image* band = CreatePanel("TitleBand", box->gameObject(), titleColor, 36);
    // The band hangs from the box's top edge and spans its width, 120 high. The title's box is 100
    // high and 60 narrower than the dialog, so it stays clear of the rounded corners.
    band->rectTransform()->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    band->rectTransform()->SetPivot({0.5f, 1.f});
    band->rectTransform()->SetSizeDelta({0.f, 120.f});
    band->raycastTarget = false;
    Text* t = Label(band->gameObject(), title, 60.f, kCenter, {0.f, 0.f}, {size.x - 60.f, 100.f}, TextAnchor::MiddleCenter,
                    TextColorOn(titleColor));
    // Replaces Label's fixed dark outline with one picked, like the text colour, to suit the band.
    t->outlineColor = OutlineColorOn(titleColor);
    return box->gameObject();
}

// Only covers the card: the shade and the lock ignore raycasts, so refusing a press on a locked
// card is up to its owner. The returned object is the whole overlay, to be hidden on unlocking.
GameObject* LockOverlay(GameObject* parent, const std::string& name, const std::string& caption) {
    // Opaque: the locked card's own words must not show through the caption.
    Image* shade = CreatePanel(name, parent, HexColor(0x151B28), 28);
    shade->rectTransform()->Stretch();
    shade->raycastTarget = false;
    Image* lock = CreateImage("Lock", shade->gameObject(), kGold, LockIcon());
    lock->rectTransform()->Place(kCenter, kCenter, {0.f, 30.f}, {110.f, 110.f});
    lock->raycastTarget = false;
    if (!caption.empty()) Label(shade->gameObject(), caption, 32.f, kCenter, {0.f, -60.f}, {360.f, 80.f}, TextAnchor::MiddleCenter, kMuted);
    return shade->gameObject();
}

Button* BackButton(GameObject* screen, std::function<void()> onClick) {
    return IconButton(screen, "Back", "", ArrowIcon(), kSlate, kTopLeft, {50.f, -40.f}, 120.f, std::move(onClick));
}

// Starts hidden, and its own button only hides it again, so the same screen can be opened any
// number of times.
GameObject* PlaceholderScreen(GameObject* canvas, const std::string& name, const std::string& title,
                              const std::string& message) {
    GameObject* screen = Screen(canvas, name, false);
    GameObject* box = Dialog(screen, title, {1000.f, 560.f});
    Label(box, message, 44.f, kCenter, {0.f, 20.f}, {880.f, 200.f}, TextAnchor::MiddleCenter, kMuted)->wrap = true;
    // The button's handler keeps a Ref and tests it before use instead of holding a bare pointer
    // to the screen.
    Ref<GameObject> self(screen);
    BigButton(box, "Close", "CLOSE", kSlate, kBottom, {0.f, 50.f}, {380.f, 120.f}, [self] {
        if (self) self->SetActive(false);
    })->rectTransform()->SetPivot({0.5f, 0.f});
    return screen;
}

GameObject* CoinsPill(GameObject* parent, glm::vec2 anchor, glm::vec2 pos) {
    Image* pill = CreatePanel("Coins", parent, kPanel, 44);
    pill->rectTransform()->Place(anchor, anchor, pos, {400.f, 96.f});
    Image* coin = CreateImage("CoinIcon", pill->gameObject(), kGold, CoinIcon());
    coin->rectTransform()->Place(kMidLeft, kMidLeft, {12.f, 0.f}, {76.f, 76.f});
    // The text box covers x 82 to 372 of the pill's 400 and is right-aligned, so a longer balance
    // grows left towards the coin, which ends at 88. The "0" only stands until CoinsLabel writes
    // the amount.
    Text* amount = Label(pill->gameObject(), "0", 52.f, kMidRight, {-28.f, 0.f}, {290.f, 80.f}, TextAnchor::MiddleRight, kGold);
    amount->gameObject()->AddComponent<CoinsLabel>()->text = amount;
    return pill->gameObject();
}

std::shared_ptr<Sprite> LockIcon() {
    static auto s = Icon([](glm::vec2 p) {
        // The body covers y 36 to 84, with a round keyhole cut out of it.
        const float body = std::max(SdRoundedBox(p, {48.f, 62.f}, {30.f, 24.f}, 7.f), -SdCircle(p, {48.f, 60.f}, 7.f));
        // Taking fabs of a circle's distance and subtracting 6 turns it into a ring 12 thick. The
        // half-plane p.y - 48 keeps its upper part, whose cut ends are hidden inside the body.
        const float shackle = std::max(std::fabs(SdCircle(p, {48.f, 36.f}, 18.f)) - 6.f, p.y - 48.f);
        return std::min(body, shackle);
    });
    return s;
}

std::shared_ptr<Sprite> GearIcon() {
    static auto s = Icon([](glm::vec2 p) {
        const glm::vec2 c{48.f, 48.f};
        const glm::vec2 d = p - c;
        const float a = std::atan2(d.y, d.x);
        // The outer radius swings with the angle, eight times round. Scaling the cosine by 2.5 and
        // clamping it flattens tips and gaps into real teeth: at angle 0 the radius is 37, at 22.5
        // degrees it is 23. The 13 in the next line is the radius of the hole.
        const float teeth = 30.f + 7.f * std::clamp(std::cos(a * 8.f) * 2.5f, -1.f, 1.f);
        return std::max(glm::length(d) - teeth, 13.f - glm::length(d));
    });
    return s;
}

std::shared_ptr<Sprite> StarIcon() { return StarSprite(128); }

std::shared_ptr<Sprite> GridIcon() {
    static auto s = Icon([](glm::vec2 p) {
        float d = 1e9f;
        // i % 2 picks the column and i / 2 the row, so the centres fall at 28 and 68. Tiles reach
        // 16 each way, covering 12 to 44 and 52 to 84 with a gap of 8.
        for (int i = 0; i < 4; ++i)
            d = std::min(d, SdRoundedBox(p, {28.f + float(i % 2) * 40.f, 28.f + float(i / 2) * 40.f}, {16.f, 16.f}, 5.f));
        return d;
    });
    return s;
}

std::shared_ptr<Sprite> ShieldIcon() {
    static auto s = Icon([](glm::vec2 p) {
        // Flat top, sides curving to a point at the bottom (texture rows grow downwards).
        const float top = 14.f, bottom = 86.f;
        const float t = std::clamp((p.y - top) / (bottom - top), 0.f, 1.f);
        // The half-width is 34 at the top, about 31.8 halfway down (t = 0.5) and 0 at the tip.
        // Clamping t keeps it at 34 above the shield, where top - p.y does the cutting.
        const float half = 34.f * std::sqrt(std::max(0.f, 1.f - t * t * t));
        const float side = std::fabs(p.x - 48.f) - half;
        const float outer = std::max({side, top - p.y, p.y - bottom});
        // Two strokes sharing the point (44, 60) form a tick, which is then cut out of the shield.
        const float tick = std::min(SdSegment(p, {33.f, 48.f}, {44.f, 60.f}, 5.f), SdSegment(p, {44.f, 60.f}, {64.f, 36.f}, 5.f));
        return std::max(outer, -tick);
    });
    return s;
}

std::shared_ptr<Sprite> PowerIcon() {
    static auto s = Icon([](glm::vec2 p) {
        const glm::vec2 d = p - glm::vec2(48.f, 52.f);
        float ring = std::fabs(glm::length(d) - 28.f) - 6.f;
        // Opens the ring at the top by forcing a positive distance within 14 of the middle. The
        // upright stroke is 6 in radius, which leaves 8 clear on either side of it.
        if (d.y < 0.f && std::fabs(d.x) < 14.f) ring = std::max(ring, 14.f - std::fabs(d.x));
        return std::min(ring, SdSegment(p, {48.f, 14.f}, {48.f, 48.f}, 6.f));
    });
    return s;
}

std::shared_ptr<Sprite> ArrowIcon() {
    static auto s = Icon([](glm::vec2 p) {
        // The three strokes share the tip at (26, 48), so their round ends merge there.
        return std::min({SdSegment(p, {26.f, 48.f}, {72.f, 48.f}, 7.f), SdSegment(p, {26.f, 48.f}, {48.f, 26.f}, 7.f),
                         SdSegment(p, {26.f, 48.f}, {48.f, 70.f}, 7.f)});
    });
    return s;
}

std::shared_ptr<Sprite> PlayIcon() {
    static auto s = Icon([](glm::vec2 p) {
        // A right-pointing triangle with rounded corners.
        const glm::vec2 a{30.f, 20.f}, b{30.f, 76.f}, c{76.f, 48.f};
        auto edge = [](glm::vec2 p0, glm::vec2 p1, glm::vec2 q) {
            const glm::vec2 n = glm::normalize(glm::vec2(p1.y - p0.y, p0.x - p1.x));
            return glm::dot(q - p0, n);
        };
        return std::max({edge(a, b, p), edge(b, c, p), edge(c, a, p)}) - 4.f;
    });
    return s;
}

std::shared_ptr<Sprite> FlagIcon() {
    static auto s = Icon([](glm::vec2 p) {
        const float pole = SdSegment(p, {26.f, 14.f}, {26.f, 84.f}, 5.f);
        // One offset moves the cloth's top and bottom edges together, so it stays 36 high while it
        // ripples. A wave is about 42 pixels long, a little less than the cloth's 46.
        const float wave = 4.f * std::sin((p.x - 30.f) * 0.15f);
        const float cloth = std::max({30.f - p.x, p.x - 76.f, 16.f + wave - p.y, p.y - (52.f + wave)});
        return std::min(pole, cloth);
    });
    return s;
}

std::shared_ptr<Sprite> CoinIcon() {
    static auto s = Icon([](glm::vec2 p) {
        const float disc = SdCircle(p, {48.f, 48.f}, 44.f);
        const float rim = std::fabs(SdCircle(p, {48.f, 48.f}, 33.f)) - 3.f;
        const float bar = SdRoundedBox(p, {48.f, 48.f}, {6.f, 18.f}, 3.f);
        // The rim line and the centre bar are joined first and then cut out of the disc, so the
        // background shows through them.
        return std::max(disc, -std::min(rim, bar));
    });
    return s;
}

std::shared_ptr<Sprite> TruckIcon() {
    static auto s = Icon([](glm::vec2 p) {
        const glm::vec2 wheels[2] = {{27.f, 70.f}, {69.f, 70.f}};
        float body = SdRoundedBox(p, {48.f, 47.f}, {38.f, 11.f}, 4.f);
        const float cab = std::max(SdRoundedBox(p, {42.f, 28.f}, {16.f, 11.f}, 4.f),
                                   -SdRoundedBox(p, {47.f, 27.f}, {8.f, 5.f}, 2.f));
        body = std::min(body, cab);
        float tyres = 1e9f;
        for (glm::vec2 w : wheels) {
            // Cutting at 20 round a tyre of 17 leaves a gap of 3. The cab is already merged into
            // the body here, while the tyres are kept apart until the end so that this cut cannot
            // eat into them.
            body = std::max(body, -SdCircle(p, w, 20.f));  // clearance round each tyre
            tyres = std::min(tyres, std::max(SdCircle(p, w, 17.f), -SdCircle(p, w, 6.f)));
        }
        return std::min(body, tyres);
    });
    return s;
}

std::shared_ptr<Sprite> HealthIcon() {
    static auto s = Icon([](glm::vec2 p) {
        return std::min(SdRoundedBox(p, {48.f, 48.f}, {13.f, 36.f}, 4.f), SdRoundedBox(p, {48.f, 48.f}, {36.f, 13.f}, 4.f));
    });
    return s;
}

std::shared_ptr<Sprite> BulletsIcon() {
    static auto s = Icon([](glm::vec2 p) {
        float d = 1e9f;
        for (int i = -1; i <= 1; ++i) {
            const float x = 48.f + float(i) * 24.f;
            // The circle sits on the box's top edge, at y 36, and has the same half-width of 9,
            // which gives the round its domed tip.
            const float round = std::min(SdCircle(p, {x, 36.f}, 9.f), SdRoundedBox(p, {x, 58.f}, {9.f, 22.f}, 2.f));
            // A groove above the case's rim.
            d = std::min(d, std::max(round, -SdRoundedBox(p, {x, 70.f}, {10.f, 1.5f}, 0.f)));
        }
        return d;
    });
    return s;
}

std::shared_ptr<Sprite> MissileIcon() {
    static auto s = Icon([](glm::vec2 p) {
        const float body = SdSegment(p, {24.f, 72.f}, {68.f, 28.f}, 9.f);
        const float nose = SdSegment(p, {68.f, 28.f}, {78.f, 18.f}, 4.f);
        const float fins = std::min(SdSegment(p, {26.f, 70.f}, {12.f, 66.f}, 5.f), SdSegment(p, {26.f, 70.f}, {30.f, 84.f}, 5.f));
        return std::min({body, nose, fins});
    });
    return s;
}

std::shared_ptr<Sprite> NitroIcon() {
    static auto s = Icon([](glm::vec2 p) {
        const float bottle = SdRoundedBox(p, {48.f, 58.f}, {19.f, 28.f}, 8.f);
        const float neck = SdRoundedBox(p, {48.f, 22.f}, {8.f, 10.f}, 2.f);
        // Slightly wider than the bottle (20 against 19), so the cut runs right through from side
        // to side.
        const float band = SdRoundedBox(p, {48.f, 56.f}, {20.f, 3.f}, 0.f);
        return std::min(std::max(bottle, -band), neck);
    });
    return s;
}

}  // namespace content::menu_style

namespace content::menu_style {

// Everything scales with height. At 100 with the strap line, the root is 640 by 145: the words
// take the top 100, the strap the bottom 34, and 11 are left between them.
GameObject* Logo(GameObject* parent, glm::vec2 anchor, glm::vec2 pos, float height, bool strapLine) {
    RectTransform* root = CreateRect("Logo", parent);
    const float w = height * 6.4f;
    root->Place(anchor, anchor, pos, {w, height * (strapLine ? 1.45f : 1.f)});
    GameObject* g = root->gameObject();
    // Captures by reference, which is fine because it is only called before Logo returns. x0 and
    // x1 are fractions of the root's width.
    auto word = [&](const std::string& s, glm::vec4 color, glm::vec4 outline, float x0, float x1, TextAnchor align) {
        Text* t = CreateText(s, g, s, height * 0.95f, color, align);
        t->rectTransform()->SetAnchors({x0, 1.f}, {x1, 1.f});
        t->rectTransform()->SetPivot({0.5f, 1.f});
        t->rectTransform()->SetSizeDelta({0.f, height});
        t->fontStyle = FontStyle::Bold;
        t->outlineWidth = height * 0.05f;
        t->outlineColor = outline;
        t->shadowOffset = {height * 0.04f, -height * 0.05f};
        t->shadowColor = glm::vec4(0.f, 0.f, 0.f, 0.55f);
        t->wrap = false;
        return t;
    };
    // The two words meet at the split, each aligned towards it, so neither can run into the other.
    word("CRASH", kText, HexColor(0x1A1F2B), 0.f, 0.6f, TextAnchor::MiddleRight);
    word("FIRE", kFire, HexColor(0x5A1600), 0.6f, 1.f, TextAnchor::MiddleLeft);
    if (strapLine) {
        Image* bar = CreatePanel("Strap", g, kFire, 10);
        bar->rectTransform()->SetAnchors({0.02f, 0.f}, {0.98f, 0.f});
        bar->rectTransform()->SetPivot({0.5f, 0.f});
        bar->rectTransform()->SetSizeDelta({0.f, height * 0.34f});
        bar->raycastTarget = false;
        Text* s = CreateText("StrapText", bar->gameObject(), "MONSTER TRUCK COMBAT", height * 0.24f, HexColor(0x2A0A00));
        s->fontStyle = FontStyle::Bold;
    }
    return g;
}

std::shared_ptr<Sprite> CloseIcon() {
    static auto s = Icon([](glm::vec2 p) {
        return std::min(SdSegment(p, {28.f, 28.f}, {68.f, 68.f}, 7.f), SdSegment(p, {68.f, 28.f}, {28.f, 68.f}, 7.f));
    });
    return s;
}

std::shared_ptr<Sprite> CrosshairIcon() {
    static auto s = Icon([](glm::vec2 p) {
        const float ring = std::fabs(SdCircle(p, {48.f, 48.f}, 28.f)) - 5.f;
        // The four arms cross the ring and, with their round ends, stop 13 from the centre,
        // leaving 7 clear round the dot of radius 6.
        const float cross = std::min({SdSegment(p, {48.f, 8.f}, {48.f, 30.f}, 5.f), SdSegment(p, {48.f, 66.f}, {48.f, 88.f}, 5.f),
                                      SdSegment(p, {8.f, 48.f}, {30.f, 48.f}, 5.f), SdSegment(p, {66.f, 48.f}, {88.f, 48.f}, 5.f)});
        return std::min({ring, cross, SdCircle(p, {48.f, 48.f}, 6.f)});
    });
    return s;
}

}  // namespace content::menu_style
