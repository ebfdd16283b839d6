/*
 * Builds the parts of an option panel: a dimmed root with a titled card, and the labels, buttons,
 * switches and sliders laid on it by offsets from the parent's top-left corner. State lives in the
 * widgets themselves, a selection mark being active or a scrollbar having a value, and the
 * controllers change it directly. Two small components therefore watch that state as frames pass
 * and repaint text and knobs to match. Presses go out through the callbacks given at build time.
 */
#include "content/menu/option_panel_kit.h"

#include "engine/core/game_object.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace content::kit {

namespace {

const glm::vec2 kTopLeft{0.f, 1.f};

// Offsets run right and up from the corner, so places lower on the card have a negative y.
void PlaceTopLeft(RectTransform* r, glm::vec2 topLeft, glm::vec2 size) {
    r->Place(kTopLeft, kTopLeft, topLeft, size);
}

// A choice's label goes dark while its gold selection mark shows (white on gold does not read);
// the controllers show and hide the mark without events.
class LabelOnMark : public Component {
public:
    // The watcher sits on the button and not on the mark, because the mark is switched off
    // whenever the choice is not selected.
    Ref<GameObject> mark;
    Ref<Text> label;

protected:
    // Runs in LateUpdate so that a mark switched during the same frame's Update is already seen.
    void LateUpdate() override {
        GameObject* m = mark.Get();
        Text* t = label.Get();
        if (!m || !t) return;
        const bool on = m->ActiveSelf();
        // Repaints only when the mark has changed. m_known forces the first pass through, since
        // m_on starts false and an unselected choice would otherwise never get its colours.
        if (on == m_on && m_known) return;
        m_on = on;
        m_known = true;
        t->SetColor(on ? TextColorOn(kGold) : glm::vec4(1.f));
        t->outlineColor = on ? OutlineColorOn(kGold) : OutlineColorOn(kSlate);
    }

private:
    bool m_on = false;
    bool m_known = false;
};

// Colours the switch by where its knob sits; the controllers move the knob without events.
class SwitchLook : public Component {
public:
    Ref<Scrollbar> bar;
    Ref<Image> handle;
    Ref<Text> caption;

protected:
    void Update() override {
        Scrollbar* b = bar.Get();
        if (!b) return;
        // Exactly 0.5 counts as off.
        const bool on = b->Value() > 0.5f;
        if (Image* h = handle.Get()) h->SetColor(on ? kGreen : kMuted);
        if (Text* t = caption.Get()) {
            t->SetText(on ? "ON" : "OFF");
            t->SetColor(on ? glm::vec4(1.f) : kMuted);
        }
    }
};

// Distance to the bare line from a to b; callers subtract the stroke's radius themselves. The ends
// must differ, or h becomes 0 / 0.
float SdSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h);
}

}  // namespace

// Returns both objects because they have different uses: content goes on the card, while showing
// and hiding is done on the root, which also carries the dimming.
Card MakeCard(GameObject* canvas, const std::string& name, const std::string& title, glm::vec2 size) {
    Card c;
    Image* dim = CreateImage(name, canvas, glm::vec4(0.02f, 0.03f, 0.05f, 0.9f));
    dim->rectTransform()->Stretch();
    c.root = dim->gameObject();
    Image* card = CreatePanel("Card", c.root, kCard, 36);
    card->rectTransform()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, size);
    c.card = card->gameObject();
    Text* t = CreateText("Title", c.card, title, 76.f, kGold);
    t->fontStyle = FontStyle::Bold;
    t->outlineWidth = 4.f;
    t->outlineColor = glm::vec4(0.23f, 0.09f, 0.f, 0.95f);
    t->rectTransform()->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    t->rectTransform()->SetPivot({0.5f, 1.f});
    // With both anchors on the top edge, these offsets put the title from 24 to 130 below it and
    // 120 in from either side. CloseButton reaches 76 into the card, so the two stay 44 apart.
    t->rectTransform()->SetOffsets({120.f, -130.f}, {-120.f, -24.f});
    c.root->SetActive(false);
    return c;
}

Text* Label(GameObject* parent, const std::string& text, float size, glm::vec2 topLeft, glm::vec2 box, bool left) {
    Text* t = CreateText("Label", parent, text, size, glm::vec4(1.f),
                         left ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter);
    t->fontStyle = FontStyle::Bold;
    t->outlineWidth = 2.f;
    t->raycastTarget = false;
    PlaceTopLeft(t->rectTransform(), topLeft, box);
    t->rectTransform()->SetPivot(kTopLeft);
    return t;
}

Button* PlainButton(GameObject* parent, const std::string& name, const std::string& label, glm::vec4 color,
                    glm::vec2 topLeft, glm::vec2 size, std::function<void()> onClick) {
    Button* b = CreateButton(name, parent, label, color);
    PlaceTopLeft(b->rectTransform(), topLeft, size);
    b->rectTransform()->SetPivot(kTopLeft);
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return b;
}

// The mark is a gold panel covering the slate button, and starts hidden. A press does not select
// anything here: whoever handles onClick has to switch the marks of the whole group, reaching them
// through MarkOf.
Button* ChoiceButton(GameObject* parent, const std::string& name, const std::string& label, glm::vec2 topLeft,
                     glm::vec2 size, std::function<void()> onClick) {
    Button* b = PlainButton(parent, name, label, kSlate, topLeft, size, std::move(onClick));
    Image* mark = CreatePanel("Selected", b->gameObject(), kGold);
    mark->rectTransform()->Stretch();
    mark->raycastTarget = false;
    Image* ring = CreateImage("Ring", mark->gameObject(), glm::vec4(1.f, 1.f, 1.f, 0.9f), RoundedRectSprite(28, 5));
    // Sliced, so the ring's corners and line width hold their shape on wide buttons.
    ring->type = ImageType::Sliced;
    ring->rectTransform()->Stretch();
    ring->raycastTarget = false;
    // The first place matters twice: the label is drawn over the gold, and MarkOf finds the mark
    // as child 0.
    mark->transform().SetSiblingIndex(0);
    mark->gameObject()->SetActive(false);
    auto* look = b->gameObject()->AddComponent<LabelOnMark>();
    look->mark = mark->gameObject();
    look->label = b->gameObject()->FindChild("Label")->GetComponent<Text>();
    return b;
}

// Expects a button from ChoiceButton. It returns whatever child comes first, so nothing may be put
// ahead of the mark; null only means that the button has no children.
GameObject* MarkOf(Button* choice) {
    Transform& t = choice->gameObject()->transform();
    return t.ChildCount() > 0 ? t.GetChild(0)->gameObject() : nullptr;
}

Button* CloseButton(GameObject* card, std::function<void()> onClick) {
    Button* b = CreateButton("Close", card, "X", kRed);
    b->GetComponent<Image>()->SetSprite(CircleSprite(128));
    // The circle has to be drawn as a whole image; slicing would distort it.
    b->GetComponent<Image>()->type = ImageType::Simple;
    // Pivoted on its centre, 24 in from the card's corner, the 104 wide button sticks out 28 past
    // both edges.
    b->rectTransform()->Place({1.f, 1.f}, {0.5f, 0.5f}, {-24.f, -24.f}, {104.f, 104.f});
    if (onClick) b->onClick.AddListener(std::move(onClick));
    return b;
}

// A press does not move the knob by itself: onPress must change the value of the returned bar, and
// SwitchLook then sets colour and caption from it.
Scrollbar* Switch(GameObject* parent, const std::string& name, glm::vec2 topLeft, std::function<void()> onPress) {
    // The press goes to a clear button over the bar, so dragging cannot half-set the switch.
    Image* hit = CreateImage(name, parent, glm::vec4(0.f));
    PlaceTopLeft(hit->rectTransform(), topLeft, {330.f, 92.f});
    hit->rectTransform()->SetPivot(kTopLeft);
    auto* button = hit->gameObject()->AddComponent<Button>();
    button->popOnClick = false;
    if (onPress) button->onClick.AddListener(std::move(onPress));
    Scrollbar* bar = CreateScrollbar("Switch", hit->gameObject(), 0.5f, 2);
    bar->rectTransform()->Place({0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.f}, {180.f, 84.f});
    bar->SetInteractable(false);
    // The bar is permanently not interactable, so its disabled tint is made white to keep it from
    // looking greyed out.
    bar->colors.disabled = glm::vec4(1.f);
    // The knob and track would otherwise catch presses before the clear button; true includes
    // inactive children.
    for (Image* img : bar->gameObject()->GetComponentsInChildren<Image>(true)) img->raycastTarget = false;
    Text* caption = CreateText("State", hit->gameObject(), "ON", 46.f);
    caption->fontStyle = FontStyle::Bold;
    caption->outlineWidth = 2.f;
    caption->raycastTarget = false;
    caption->rectTransform()->Place({1.f, 0.5f}, {1.f, 0.5f}, {0.f, 0.f}, {130.f, 84.f});
    auto* look = hit->gameObject()->AddComponent<SwitchLook>();
    look->bar = bar;
    look->handle = bar->HandleRect()->GetComponent<Image>();
    look->caption = caption;
    return bar;
}

engine::Slider* Slider(GameObject* parent, const std::string& name, glm::vec2 topLeft, float width, float value,
                       std::function<void(float)> onChange) {
    // The starting value is passed in before the listener is added, so building the panel does not
    // report a change.
    engine::Slider* s = CreateSlider(name, parent, 0.f, 1.f, value);
    PlaceTopLeft(s->rectTransform(), topLeft, {width, 84.f});
    s->rectTransform()->SetPivot(kTopLeft);
    if (onChange) s->onValueChanged.AddListener(std::move(onChange));
    return s;
}

std::shared_ptr<Sprite> SpeakerSprite(bool on) {
    auto shape = [on](glm::vec2 p) {
        const float box = SdRoundedBox(p, {34.f, 64.f}, {14.f, 18.f}, 3.f);
        // The cone: widening from the box to the right, a loose distance that is fine for AA.
        const float half = 18.f + (p.x - 44.f) * 1.05f;
        // The cone runs from x 44 to 72 while its half-height grows from 18, matching the box, to
        // about 47.
        const float cone = std::max({44.f - p.x, p.x - 72.f, std::fabs(p.y - 64.f) - half});
        float d = std::min(box, cone);
        if (on) {
            for (float r : {22.f, 38.f}) {
                // Each arc is a ring 8 thick, kept only right of x 78 so that it clears the cone.
                // The next line trims its height to 0.78 of the radius, about 17 and 30 either
                // side of the middle.
                const float arc = std::max(std::fabs(SdCircle(p, {70.f, 64.f}, r)) - 4.f, 78.f - p.x);
                d = std::min(d, std::max(arc, std::fabs(p.y - 64.f) - r * 0.78f));
            }
        } else {
            d = std::min(d, SdSegment(p, {86.f, 46.f}, {118.f, 82.f}) - 5.f);
            d = std::min(d, SdSegment(p, {86.f, 82.f}, {118.f, 46.f}) - 5.f);
        }
        return d;
    };
    static std::shared_ptr<Sprite> sprites[2];
    // One cached sprite per state, drawn the first time that state is asked for and shared
    // afterwards.
    std::shared_ptr<Sprite>& s = sprites[on ? 1 : 0];
    if (!s) s = Sprite::Create(RasterizeShape(128, 128, shape));
    return s;
}

}  // namespace content::kit
