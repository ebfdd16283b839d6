/*
 * Builds ready-made widgets as small trees of game objects. The larger builders stack on the
 * smaller ones: a rectangle gets an image, an image becomes a rounded panel, and panels and texts
 * make up buttons, sliders, toggles and scrollbars. Parts are created and sized first, then the
 * controlling component is added and pointed at them. Sizes are in canvas units, default colours
 * come from the shared style, and the returned component is the handle for further changes.
 */
#include "engine/ui/ui_factory.h"

#include "engine/core/game_object.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/sprite_factory.h"

#include <cmath>

namespace engine {

const UiStyle& DefaultUiStyle() {
    static const UiStyle style;
    return style;
}

GameObject* CreateCanvas(const std::string& name, GameObject* parent, int sortOrder) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<RectTransform>();
    g->AddComponent<Canvas>()->sortOrder = sortOrder;
    return g;
}

RectTransform* CreateRect(const std::string& name, GameObject* parent) {
    return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}

Image* CreateImage(const std::string& name, GameObject* parent, glm::vec4 color, std::shared_ptr<Sprite> sprite) {
    RectTransform* rt = CreateRect(name, parent);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->SetColor(color);
    img->SetSprite(std::move(sprite));
    return img;
}

Image* CreatePanel(const std::string& name, GameObject* parent, glm::vec4 color, int radius) {
    // Sprites are made at 2x for smooth corners; the multiplier brings them back to canvas units.
    const int r = radius < 0 ? DefaultUiStyle().radius : radius;
    // A negative radius selects the style's default. Radius 16 asks for a sprite with 32-pixel
    // corners, which the multiplier of 2 draws at 16 units.
    Image* img = CreateImage(name, parent, color, RoundedRectSprite(std::max(1, r * 2)));
    img->type = ImageType::Sliced;
    img->pixelsPerUnitMultiplier = 2.f;
    return img;
}

Text* CreateText(const std::string& name, GameObject* parent, const std::string& text, float fontSize, glm::vec4 color,
                 TextAnchor alignment) {
    RectTransform* rt = CreateRect(name, parent);
    rt->Stretch();
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    // Best fit is capped at the requested size, so turning it on later can only shrink the text,
    // never enlarge it.
    t->maxSize = fontSize;
    t->SetColor(color);
    t->alignment = alignment;
    // The text doesn't catch pointer events, so a click on a label goes to the control behind it.
    t->raycastTarget = false;
    return t;
}

namespace {

// Undoes the sRGB curve before the channels are weighted: a mid grey of 0.5 has a linear value of
// only about 0.21.
float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Relative luminance of an sRGB colour, 0..1.
float Luminance(glm::vec4 c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

// Gold (0.62) and yellow are past it; the game's greens (up to 0.46) and oranges stay under.
constexpr float kLightBackground = 0.5f;

}  // namespace

glm::vec4 TextColorOn(glm::vec4 background) {
    // White has luminance 1 and gets dark text; a 0.5 grey, at about 0.21, gets white text. Alpha
    // plays no part.
    return Luminance(background) > kLightBackground ? HexColor(0x1B1F2A) : glm::vec4(1.f);
}

glm::vec4 OutlineColorOn(glm::vec4 background) {
    // Uses the same threshold as TextColorOn, so text and outline switch together: dark text with
    // a faint white outline, white text with a stronger black one.
    return Luminance(background) > kLightBackground ? glm::vec4(1.f, 1.f, 1.f, 0.25f) : glm::vec4(0.f, 0.f, 0.f, 0.55f);
}

Button* CreateButton(const std::string& name, GameObject* parent, const std::string& label, glm::vec4 color) {
    const UiStyle& st = DefaultUiStyle();
    Image* bg = CreatePanel(name, parent, color);
    bg->rectTransform()->SetSizeDelta({320.f, 110.f});
    auto* b = bg->gameObject()->AddComponent<Button>();
    Text* t = CreateText("Label", bg->gameObject(), label, st.fontSize, TextColorOn(color));
    t->fontStyle = FontStyle::Bold;
    t->outlineWidth = st.labelOutline;
    t->outlineColor = OutlineColorOn(color);
    // A long label shrinks to as little as half the style's font size before it overflows its box,
    // which is 296 by 94 at the default button size.
    t->bestFit = true;
    t->minSize = st.fontSize * 0.5f;
    t->rectTransform()->Stretch({12.f, 8.f, 12.f, 8.f});
    return b;
}

Slider* CreateSlider(const std::string& name, GameObject* parent, float minValue, float maxValue, float value) {
    const UiStyle& st = DefaultUiStyle();
    RectTransform* root = CreateRect(name, parent);
    root->SetSizeDelta({520.f, 64.f});
    GameObject* g = root->gameObject();
    Image* track = CreatePanel("Background", g, st.track, 16);
    // The insets leave 64 - 32 = 32 units of height, so corners of radius 16 make fully round
    // ends.
    track->rectTransform()->Stretch({0.f, 16.f, 0.f, 16.f});
    RectTransform* fillArea = CreateRect("Fill Area", g);
    // The 16 units left free on the right are given back by the fill's offset at the end: the area
    // is 504 wide, and a full slider reaches 504 + 16 = 520, the track's width.
    fillArea->Stretch({0.f, 16.f, 16.f, 16.f});
    Image* fill = CreatePanel("Fill", fillArea->gameObject(), st.fill, 16);
    fill->rectTransform()->Stretch();
    RectTransform* slide = CreateRect("Handle Slide Area", g);
    // The inset of 32 is half the handle's width, so at either end the handle stays within the
    // slider. Its centre travels 520 - 64 = 456 units.
    slide->Stretch({32.f, 0.f, 32.f, 0.f});
    Image* handle = CreateImage("Handle", slide->gameObject(), st.handle, CircleSprite(128));
    // The anchors stretch the handle over the full height while its width is fixed at 64, so it is
    // round only at the default height of 64. Resizing the slider's height needs a matching width
    // here.
    handle->rectTransform()->SetAnchors({0.f, 0.f}, {0.f, 1.f});
    handle->rectTransform()->SetSizeDelta({64.f, 0.f});
    auto* s = g->AddComponent<Slider>();
    s->SetTargetGraphic(handle);
    s->minValue = minValue;
    s->maxValue = maxValue;
    s->SetFillRect(fill->rectTransform());
    s->SetHandleRect(handle->rectTransform());
    s->SetValueWithoutNotify(value);
    // The fill stretches with the value; keep its rounded end from shrinking to nothing.
    fill->rectTransform()->SetOffsets({0.f, 0.f}, {16.f, 0.f});
    return s;
}

Toggle* CreateToggle(const std::string& name, GameObject* parent, const std::string& label, bool isOn) {
    const UiStyle& st = DefaultUiStyle();
    RectTransform* root = CreateRect(name, parent);
    root->SetSizeDelta({420.f, 80.f});
    GameObject* g = root->gameObject();
    Image* box = CreatePanel("Background", g, glm::vec4(1.f), 16);
    box->rectTransform()->Place({0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.f}, {80.f, 80.f});
    Image* check = CreatePanel("Checkmark", box->gameObject(), st.fill, 10);
    check->rectTransform()->Stretch(glm::vec4(14.f));
    check->raycastTarget = false;
    Text* t = CreateText("Label", g, label, st.fontSize, st.text, TextAnchor::MiddleLeft);
    // The label starts at 104: the 80-unit box plus a gap of 24.
    t->rectTransform()->Stretch({104.f, 0.f, 0.f, 0.f});
    t->outlineWidth = st.labelOutline;
    // The whole row takes the tap, not only the box.
    Image* hit = g->AddComponent<Image>();
    hit->SetColor(glm::vec4(0.f));
    auto* tg = g->AddComponent<Toggle>();
    tg->SetTargetGraphic(box);
    // The graphic goes in before the state. A toggle starts on, so setting it to true returns
    // early without a refresh, and the tint then comes from SetGraphic alone.
    tg->SetGraphic(check);
    tg->SetIsOnWithoutNotify(isOn);
    return tg;
}

Scrollbar* CreateScrollbar(const std::string& name, GameObject* parent, float size, int steps) {
    const UiStyle& st = DefaultUiStyle();
    Image* track = CreatePanel(name, parent, st.track, 30);
    track->rectTransform()->SetSizeDelta({200.f, 72.f});
    RectTransform* area = CreateRect("Sliding Area", track->gameObject());
    // The 6-unit inset leaves 188 by 60 for the handle to slide in at the default size.
    area->Stretch(glm::vec4(6.f));
    Image* handle = CreatePanel("Handle", area->gameObject(), st.handle, 26);
    handle->rectTransform()->Stretch();
    auto* sb = track->gameObject()->AddComponent<Scrollbar>();
    sb->SetTargetGraphic(handle);
    sb->numberOfSteps = steps;
    sb->SetSize(size);
    sb->SetHandleRect(handle->rectTransform());
    return sb;
}

// The root holds the scroll component, the viewport below it clips, and the content below that
// holds the items. Add items under the content object, or the layout group won't arrange them.
ScrollRect* CreateScrollView(const std::string& name, GameObject* parent, bool horizontal, float spacing) {
    RectTransform* root = CreateRect(name, parent);
    root->SetSizeDelta({1200.f, 300.f});
    GameObject* g = root->gameObject();
    // Transparent image so drags between the items still reach the scroll view.
    g->AddComponent<Image>()->SetColor(glm::vec4(0.f));
    RectTransform* view = CreateRect("Viewport", g);
    view->Stretch();
    view->gameObject()->AddComponent<RectMask>();
    RectTransform* content = CreateRect("Content", view->gameObject());
    auto* group = content->gameObject()->AddComponent<LayoutGroup>();
    group->axis = horizontal ? LayoutAxis::Horizontal : LayoutAxis::Vertical;
    group->spacing = spacing;
    group->fitContent = true;
    if (horizontal) {
        // Pinned to the left edge at full height, with the pivot on the left, so the content grows
        // to the right as its width increases.
        content->SetAnchors({0.f, 0.f}, {0.f, 1.f});
        content->SetPivot({0.f, 0.5f});
        content->SetSizeDelta({0.f, 0.f});
        group->childAlignment = TextAnchor::MiddleLeft;
    } else {
        // Pinned to the top edge at full width, with the pivot at the top, so the content grows
        // downward.
        content->SetAnchors({0.f, 1.f}, {1.f, 1.f});
        content->SetPivot({0.5f, 1.f});
        content->SetSizeDelta({0.f, 0.f});
        group->childAlignment = TextAnchor::UpperCenter;
    }
    content->SetAnchoredPosition({0.f, 0.f});
    auto* sr = g->AddComponent<ScrollRect>();
    sr->SetContent(content);
    sr->SetViewport(view);
    // Exactly one axis scrolls, the same one the layout group runs along.
    sr->horizontal = horizontal;
    sr->vertical = !horizontal;
    return sr;
}

}  // namespace engine
