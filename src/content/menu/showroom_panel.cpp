// The showroom's UI: name, status and comparison bars on a card at the left, coins at the top
// right, the arrows and the buy/select button at the bottom, the not-enough-coins dialog and the
// first-run tutorial panels.
#include "content/menu/showroom_parts.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/ui_factory.h"

#include <algorithm>
#include <cmath>

namespace content {
using namespace engine;

namespace {

constexpr glm::vec4 kGold = HexColor(0xFFC629);
constexpr glm::vec4 kGreen = HexColor(0x3DBE55);
constexpr glm::vec4 kOrange = HexColor(0xF08A1C);
constexpr glm::vec4 kCard = HexColor(0x0E131C, 0.84f);
constexpr glm::vec4 kTrack = HexColor(0x000000, 0.5f);
constexpr glm::vec4 kGrey = HexColor(0xA9B4C4);

// Anchors are fractions of the parent with y pointing up, so an offset from a top anchor needs a
// negative y to move down into the parent.
const glm::vec2 kTopLeft{0.f, 1.f}, kTop{0.5f, 1.f}, kTopRight{1.f, 1.f};
const glm::vec2 kLeft{0.f, 0.5f}, kRight{1.f, 0.5f}, kCenter{0.5f, 0.5f};
const glm::vec2 kBottom{0.5f, 0.f};

// Distance from p to the segment a-b. It projects p onto the line and clamps the result to the
// ends: for a = (0, 0), b = (10, 0) and p = (13, 4), h is 1.3, clamped to 1, and the distance is
// 5. The two ends must differ, or the division is by zero.
float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h);
}

// A chevron pointing right; mirrored with a negative x scale for left.
std::shared_ptr<Sprite> ChevronSprite() {
    // Static, so the shape is rasterized once and the arrows and the BACK button share the sprite.
    static auto s = Sprite::Create(RasterizeShape(64, 64, [](glm::vec2 p) {
        // The smaller of the two distances joins both strokes into one shape. Taking off 6 gives
        // each stroke a half width of 6 with round ends, so the tip at x = 44 reaches x = 50 on
        // the 64 wide canvas.
        return std::min(SdSegment(p, {22.f, 12.f}, {44.f, 32.f}), SdSegment(p, {44.f, 32.f}, {22.f, 52.f})) - 6.f;
    }));
    return s;
}

// A hand with its index finger pointing up.
std::shared_ptr<Sprite> HandSprite(float grow) {
    // Here y grows downward, unlike in the UI layout: the finger is centred at y = 44, above the
    // palm at 86 and the cuff at 116.
    auto shape = [grow](glm::vec2 p) {
        const float palm = SdRoundedBox(p, {66.f, 86.f}, {26.f, 24.f}, 12.f);
        // Centre, then half size: the finger runs from y = 14 to 74 and so overlaps the palm,
        // which starts at 62. Without the overlap the hand would fall into pieces.
        const float finger = SdRoundedBox(p, {56.f, 44.f}, {9.f, 30.f}, 9.f);
        const float thumb = SdRoundedBox(p, {36.f, 78.f}, {9.f, 16.f}, 8.f);
        const float cuff = SdRoundedBox(p, {66.f, 116.f}, {24.f, 8.f}, 3.f);
        // The minimum merges the four parts, and taking off grow pushes the edge outward by that
        // much on every side. The dark outline is the same hand with 5, laid under one with 0.
        return std::min({palm, finger, thumb, cuff}) - grow;
    };
    // Not cached like the chevron, because the shape depends on grow; each call rasterizes a new
    // sprite.
    return Sprite::Create(RasterizeShape(128, 128, shape));
}

// Bobs its object toward what it points at, on real time (menus work with time stopped).
class PointerBob : public Component {
public:
    glm::vec2 direction{0.f, 1.f};
    // The full travel, from the resting place to the far end, not the swing to either side of it.
    float distance = 22.f;

protected:
    void Update() override {
        m_t += Time::UnscaledDeltaTime();
        if (auto* rt = GetComponent<RectTransform>()) {
            UiVisual v;
            // The sine is shifted to run from 0 to 2 and then halved, so the offset goes from 0 to
            // distance (0 to 22 by default) and never falls behind the resting place. One bob
            // takes 2 * pi / 6, about 1.05 seconds.
            v.offset = direction * (distance * 0.5f * (1.f + std::sin(m_t * 6.f)));
            // Set as an effect, so the object's own placement is left as the builder set it.
            rt->SetEffect(this, v);
        }
    }

private:
    // Starts at 0, where the sine is 0, so the first frames show the hand about halfway along its
    // travel.
    float m_t = 0.f;
};

Text* Label(GameObject* parent, const std::string& s, float size, glm::vec2 anchor, glm::vec2 pos, glm::vec2 box,
            TextAnchor align = TextAnchor::MiddleCenter, bool bold = false) {
    Text* t = CreateText("Text", parent, s, size, glm::vec4(1.f), align);
    t->rectTransform()->Place(anchor, anchor, pos, box);
    t->outlineWidth = 2.f;
    if (bold) t->fontStyle = FontStyle::Bold;
    return t;
}

// Builds one caption and track row of the card, with y as the top of the caption. It returns the
// fill image, not the track, because the fill amount is what changes with the shown truck.
Image* Bar(GameObject* card, const char* caption, glm::vec4 colour, float y) {
    Text* label = Label(card, caption, 28.f, kTopLeft, {36.f, y}, {250.f, 46.f}, TextAnchor::MiddleLeft, true);
    label->rectTransform()->SetPivot(kTopLeft);
    // Without wrapping, a long caption has to shrink to fit instead of breaking into a second line
    // that would run into the next row.
    label->wrap = false;
    // The longest caption just fits; a longer one shrinks rather than runs into the bar.
    label->bestFit = true;
    label->minSize = 20.f;
    label->maxSize = 28.f;
    label->SetColor(kGrey);
    Image* track = CreatePanel(std::string(caption) + "Bar", card, kTrack, 14);
    track->rectTransform()->Place(kTopLeft, kTopLeft, {290.f, y - 9.f}, {310.f, 30.f});
    // Plain, not rounded: a filled rounded sprite turns into a sliver at low values.
    Image* fill = CreateImage("Fill", track->gameObject(), colour);
    fill->rectTransform()->Stretch(glm::vec4(6.f, 7.f, 6.f, 7.f));
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    // Empty until VehicleSelection, which is given this image, drives it.
    fill->SetFillAmount(0.f);
    fill->raycastTarget = false;
    return fill;
}

Button* ArrowButton(const char* name, GameObject* parent, glm::vec2 pos, bool left) {
    Button* b = CreateButton(name, parent, "", kCard);
    b->GetComponent<Image>()->SetSprite(CircleSprite(128));
    // Draws the circle as one whole picture; the sliced drawing meant for panels would distort it.
    b->GetComponent<Image>()->type = ImageType::Simple;
    b->rectTransform()->Place(kBottom, kBottom, pos, {140.f, 140.f});
    Image* ring = CreateImage("Ring", b->gameObject(), kGold, CircleSprite(128, 8));
    ring->rectTransform()->Stretch();
    ring->raycastTarget = false;
    Image* chevron = CreateImage("Arrow", b->gameObject(), glm::vec4(1.f), ChevronSprite());
    // Moved 4 in the direction it points, because the chevron's visual weight lies off the centre
    // of its square.
    chevron->rectTransform()->Place(kCenter, kCenter, {left ? -4.f : 4.f, 0.f}, {84.f, 84.f});
    chevron->raycastTarget = false;
    // The sprite only exists pointing right, so the left arrow flips it instead of drawing a
    // second one.
    if (left) chevron->transform().SetLocalScale({-1.f, 1.f, 1.f});
    return b;
}

Image* CoinIcon(GameObject* parent, glm::vec2 anchor, glm::vec2 pos, float size) {
    Image* coin = CreateImage("Coin", parent, kGold, CircleSprite(128));
    coin->rectTransform()->Place(anchor, anchor, pos, {size, size});
    coin->raycastTarget = false;
    Image* ring = CreateImage("Ring", coin->gameObject(), HexColor(0xB07A00), CircleSprite(128, 12));
    // The inset grows with the coin, so the ring keeps its proportions at each size: 8.4 for a
    // coin of 70, 11.52 for one of 96.
    ring->rectTransform()->Stretch(glm::vec4(size * 0.12f));
    ring->raycastTarget = false;
    return coin;
}

// Like the other builders, it creates its part under root and stores in p just the pieces that
// BuildShowroom needs later, here the BACK button and the coin count.
void BuildTopBar(GameObject* root, ShowroomPanel& p) {
    p.back = CreateButton("Back", root, "", kCard);
    p.back->rectTransform()->Place(kTopLeft, kTopLeft, {40.f, -36.f}, {230.f, 100.f});
    p.back->rectTransform()->SetPivot(kTopLeft);
    Image* chevron = CreateImage("Arrow", p.back->gameObject(), glm::vec4(1.f), ChevronSprite());
    chevron->rectTransform()->Place(kLeft, kCenter, {46.f, 0.f}, {60.f, 60.f});
    chevron->transform().SetLocalScale({-1.f, 1.f, 1.f});
    chevron->raycastTarget = false;
    Label(p.back->gameObject(), "BACK", 42.f, kRight, {-22.f, 0.f}, {136.f, 60.f}, TextAnchor::MiddleCenter, true)
        ->raycastTarget = false;

    Text* title = Label(root, "CHOOSE YOUR TRUCK", 64.f, kTop, {0.f, -86.f}, {900.f, 90.f}, TextAnchor::MiddleCenter, true);
    title->SetColor(kGold);
    title->outlineWidth = 4.f;
    title->outlineColor = HexColor(0x4A1A00, 0.95f);
    title->bestFit = true;
    title->minSize = 40.f;
    title->maxSize = 64.f;
    title->raycastTarget = false;

    Image* pill = CreatePanel("Coins", root, kCard, 40);
    pill->rectTransform()->Place(kTopRight, kTopRight, {-40.f, -36.f}, {360.f, 100.f});
    pill->rectTransform()->SetPivot(kTopRight);
    CoinIcon(pill->gameObject(), kLeft, {52.f, 0.f}, 70.f);
    p.coins = Label(pill->gameObject(), "0", 52.f, kRight, {-28.f, 0.f}, {240.f, 80.f}, TextAnchor::MiddleRight, true);
    // Pins the right edge, so with right alignment a longer amount grows to the left, toward the
    // coin.
    p.coins->rectTransform()->SetPivot(kRight);
}

void BuildCard(GameObject* root, ShowroomPanel& p) {
    Image* card = CreatePanel("InfoCard", root, kCard, 36);
    card->rectTransform()->Place(kLeft, kLeft, {40.f, 30.f}, {640.f, 560.f});
    card->rectTransform()->SetPivot(kLeft);
    GameObject* c = card->gameObject();
    // This text is only a start value: BuildShowroom replaces it with the real count, unless the
    // database has no trucks.
    p.counter = Label(c, "TRUCK 1 / 20", 32.f, kTopLeft, {36.f, -24.f}, {400.f, 44.f}, TextAnchor::MiddleLeft, true);
    p.counter->rectTransform()->SetPivot(kTopLeft);
    p.counter->SetColor(kOrange);
    p.name = Label(c, "", 64.f, kTopLeft, {36.f, -66.f}, {580.f, 84.f}, TextAnchor::MiddleLeft, true);
    p.name->rectTransform()->SetPivot(kTopLeft);
    p.name->bestFit = true;
    p.name->minSize = 40.f;
    p.name->maxSize = 64.f;
    p.status = Label(c, "OWNED", 34.f, kTopRight, {-30.f, -24.f}, {260.f, 44.f}, TextAnchor::MiddleRight, true);
    p.status->rectTransform()->SetPivot(kTopRight);
    p.status->SetColor(kGreen);
    p.description = Label(c, "", 30.f, kTopLeft, {36.f, -156.f}, {570.f, 120.f}, TextAnchor::UpperLeft);
    p.description->rectTransform()->SetPivot(kTopLeft);
    p.description->outlineWidth = 0.f;
    p.description->SetColor(HexColor(0xD5DCE6));
    p.speedBar = Bar(c, "SPEED", HexColor(0x38C6F4), -300.f);
    // Each caption names the value its bar shows (VehicleSelection's targets).
    p.accelerationBar = Bar(c, "HEALTH", HexColor(0x4F7DFF), -362.f);
    // The field names do not match what is shown: handlingBar is the ramming bar and
    // accelerationBar the health bar. When wiring values, go by the captions.
    p.handlingBar = Bar(c, "RAMMING", HexColor(0xF0462E), -424.f);
    p.brakeBar = Bar(c, "BRAKES", HexColor(0x55D66B), -486.f);
    // Must stay after the last label, as it only reaches the texts that already exist on the card.
    for (Text* t : c->GetComponentsInChildren<Text>()) t->raycastTarget = false;
}

// Select and buy take the same place and size, so just one of them should be active at a time.
// VehicleSelection is given both.
void BuildActions(GameObject* root, ShowroomPanel& p) {
    p.prev = ArrowButton("Previous", root, {-420.f, 44.f}, true);
    p.next = ArrowButton("Next", root, {420.f, 44.f}, false);

    p.select = CreateButton("Select", root, "SELECT", kGreen);
    p.select->rectTransform()->Place(kBottom, kBottom, {0.f, 44.f}, {560.f, 140.f});
    // CreateButton makes the caption as a child called "Label"; if it is not found, the size
    // simply stays as it was.
    if (auto* l = p.select->gameObject()->FindChild("Label")) l->GetComponent<Text>()->fontSize = 62.f;

    // Created without a caption because the coin and the separate price text take its place.
    p.buy = CreateButton("Buy", root, "", kOrange);
    p.buy->rectTransform()->Place(kBottom, kBottom, {0.f, 44.f}, {560.f, 140.f});
    CoinIcon(p.buy->gameObject(), kLeft, {70.f, 0.f}, 76.f);
    p.price = Label(p.buy->gameObject(), "Buy: 0", 56.f, kRight, {-34.f, 0.f}, {420.f, 100.f}, TextAnchor::MiddleCenter, true);
    p.price->rectTransform()->SetPivot(kRight);
    p.price->outlineColor = HexColor(0x5A3200, 0.9f);
    p.price->raycastTarget = false;
    // Starts hidden, which leaves SELECT as the one visible button until VehicleSelection decides.
    p.buy->gameObject()->SetActive(false);
}

// Builds the dialog on a dimmed layer that covers the whole panel. That layer is what gets shown
// and hidden, so the dialog comes and goes with it.
void BuildNotEnoughCash(GameObject* root, ShowroomPanel& p) {
    Image* dim = CreateImage("NotEnoughCashPanel", root, HexColor(0x000000, 0.6f));
    dim->rectTransform()->Stretch();
    GameObject* d = dim->gameObject();
    Image* box = CreatePanel("Dialog", d, HexColor(0x161D2A, 0.97f), 40);
    box->rectTransform()->Place(kCenter, kCenter, {0.f, 0.f}, {880.f, 520.f});
    Image* band = CreatePanel("Band", box->gameObject(), HexColor(0xD8322A), 40);
    band->rectTransform()->Place(kTop, kTop, {0.f, 0.f}, {880.f, 120.f});
    Label(band->gameObject(), "NOT ENOUGH COINS", 58.f, kCenter, {0.f, 0.f}, {820.f, 100.f}, TextAnchor::MiddleCenter, true);
    CoinIcon(box->gameObject(), kCenter, {0.f, 70.f}, 96.f);
    Text* msg = Label(box->gameObject(), "Win matches and watch videos in the store to earn more coins.", 38.f,
                      kCenter, {0.f, -50.f}, {780.f, 110.f});
    msg->outlineWidth = 0.f;
    // No click action is attached here; BuildShowroom connects it to CloseNotEnoughCashPanel.
    p.closeNotEnough = CreateButton("Ok", box->gameObject(), "OK", kGreen);
    p.closeNotEnough->rectTransform()->Place(kBottom, kBottom, {0.f, 30.f}, {300.f, 100.f});
    d->SetActive(false);
    p.notEnoughCash = d;
}

// Builds the two first-run panels and leaves both hidden. TutorialPannelController gets them in
// p.tutorialPanels and is what can switch them on.
void BuildTutorial(GameObject* root, ShowroomPanel& p) {
    // Points at the select button; lets every touch through.
    GameObject* hint = CreateRect("TutorialSelectHint", root)->gameObject();
    hint->GetComponent<RectTransform>()->Stretch();
    // One flag on the group covers the bubble and the hand too, so they cannot swallow the tap on
    // SELECT that they ask for.
    hint->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Image* bubble = CreatePanel("Bubble", hint, HexColor(0xFFFFFF, 0.95f), 30);
    bubble->rectTransform()->Place(kBottom, kBottom, {0.f, 214.f}, {760.f, 96.f});
    Text* say = Label(bubble->gameObject(), "Pick a truck, then tap SELECT!", 38.f, kCenter, {0.f, 0.f},
                      {720.f, 90.f}, TextAnchor::MiddleCenter, true);
    say->SetColor(HexColor(0x1A2230));
    say->outlineWidth = 0.f;
    GameObject* hand = CreateRect("Hand", hint)->gameObject();
    hand->GetComponent<RectTransform>()->Place(kBottom, kBottom, {330.f, 10.f}, {170.f, 170.f});
    hand->transform().SetLocalEulerAngles({0.f, 0.f, 50.f});
    // The outline comes first so that the skin copy is drawn over it and only the 5 wide rim stays
    // visible.
    CreateImage("Outline", hand, HexColor(0x3A2416), HandSprite(5.f))->rectTransform()->Stretch();
    CreateImage("Skin", hand, HexColor(0xFFD3A8), HandSprite(0.f))->rectTransform()->Stretch();
    auto* bob = hand->AddComponent<PointerBob>();
    // Matches the hand's 50 degree turn, so it moves along its own finger: up turned by 50 degrees
    // is (-sin 50, cos 50), about (-0.77, 0.64). Change both together.
    bob->direction = {-0.77f, 0.64f};

    // A free ride on the test truck for the first match.
    Image* card = CreatePanel("TutorialTestDrive", root, kCard, 32);
    // The coin pill ends 136 below the top edge (36 + 100), so this card starts 24 under it.
    card->rectTransform()->Place(kTopRight, kTopRight, {-40.f, -160.f}, {520.f, 300.f});
    card->rectTransform()->SetPivot(kTopRight);
    GameObject* c = card->gameObject();
    Text* head = Label(c, "FREE TEST DRIVE", 44.f, kTop, {0.f, -44.f}, {460.f, 60.f}, TextAnchor::MiddleCenter, true);
    head->SetColor(kGold);
    Text* body = Label(c, "Take the Apex Predator into your first match!", 32.f, kCenter, {0.f, 6.f}, {460.f, 90.f});
    body->outlineWidth = 0.f;
    p.testDrive = CreateButton("TryIt", c, "TRY IT", HexColor(0x2F8CFF));
    p.testDrive->rectTransform()->Place(kBottom, kBottom, {0.f, 28.f}, {300.f, 90.f});
    Button* close = CreateButton("Close", c, "X", HexColor(0xD8322A));
    close->rectTransform()->Place(kTopRight, kCenter, {-10.f, -10.f}, {70.f, 70.f});
    close->GetComponent<Image>()->SetSprite(CircleSprite(128));
    close->GetComponent<Image>()->type = ImageType::Simple;
    // Only hides the card; neither the tutorial controller nor VehicleSelection is told, and
    // nothing is stored.
    close->onClick.AddListener([c] { c->SetActive(false); });
    GameObject* hand2 = CreateRect("Hand", c)->gameObject();
    hand2->GetComponent<RectTransform>()->Place(kBottom, kBottom, {120.f, -70.f}, {130.f, 130.f});
    CreateImage("Outline", hand2, HexColor(0x3A2416), HandSprite(5.f))->rectTransform()->Stretch();
    CreateImage("Skin", hand2, HexColor(0xFFD3A8), HandSprite(0.f))->rectTransform()->Stretch();
    // Keeps the default direction, straight up, since this hand is not turned and points at TRY IT
    // from below.
    hand2->AddComponent<PointerBob>();
    // The second hand overlaps the card and would otherwise catch touches meant for the TRY IT
    // button.
    for (GameObject* h : {hand, hand2})
        for (Image* i : h->GetComponentsInChildren<Image>(true)) i->raycastTarget = false;

    hint->SetActive(false);
    c->SetActive(false);
    // The order counts, because BuildShowroom copies the list as it stands: the select hint first,
    // then the test drive.
    p.tutorialPanels = {hint, c};
}

}  // namespace

// Builds the whole panel and returns the handles to its parts. Apart from the X on the test-drive
// card, no button does anything yet: BuildShowroom adds the listeners. The root is still active on
// return, and BuildShowroom switches it off before it adds its components.
ShowroomPanel BuildShowroomPanel(GameObject* canvas) {
    ShowroomPanel p;
    RectTransform* rt = CreateRect("VehicleSelectionPanel", canvas);
    rt->Stretch();
    p.root = rt->gameObject();
    BuildTopBar(p.root, p);
    BuildCard(p.root, p);
    BuildActions(p.root, p);
    BuildTutorial(p.root, p);
    // Comes last so that the dialog lies over the card, the buttons and the tutorial panels.
    BuildNotEnoughCash(p.root, p);
    return p;
}

}  // namespace content
