#pragma once
// Ready-made widgets with a consistent look (rounded panels, bold labels), so menus and HUDs
// are built in a few lines. Each returns its main component; place it with its RectTransform
// (rectTransform()->Place / Stretch). Everything is made under `parent` and wakes as usual.
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

#include <string>

namespace engine {

class GameObject;
class LayoutGroup;

struct UiStyle {
    glm::vec4 panel{0.08f, 0.10f, 0.14f, 0.88f};
    glm::vec4 button{0.98f, 0.62f, 0.10f, 1.f};
    glm::vec4 track{0.f, 0.f, 0.f, 0.45f};
    glm::vec4 fill{0.30f, 0.80f, 0.35f, 1.f};
    glm::vec4 handle{1.f, 1.f, 1.f, 1.f};
    glm::vec4 text{1.f, 1.f, 1.f, 1.f};
    int radius = 28;            // corner radius, canvas units
    float fontSize = 44.f;
    float labelOutline = 2.5f;  // canvas units
};

const UiStyle& DefaultUiStyle();

GameObject* CreateCanvas(const std::string& name, GameObject* parent = nullptr, int sortOrder = 0);
// An object with a RectTransform (100x100, centred).
RectTransform* CreateRect(const std::string& name, GameObject* parent);
// A plain image; with a sprite when given.
Image* CreateImage(const std::string& name, GameObject* parent, glm::vec4 color, std::shared_ptr<Sprite> sprite = nullptr);
// A sliced rounded rectangle (radius < 0: the style's).
Image* CreatePanel(const std::string& name, GameObject* parent, glm::vec4 color, int radius = -1);
// A label stretched over its parent.
Text* CreateText(const std::string& name, GameObject* parent, const std::string& text, float fontSize,
                 glm::vec4 color = glm::vec4(1.f), TextAnchor alignment = TextAnchor::MiddleCenter);
// A rounded button with a bold outlined label child named "Label".
// Text that reads on `background`: near-black on light colours (gold, yellow, white), white on the rest.
glm::vec4 TextColorOn(glm::vec4 background);
// The outline that goes with TextColorOn's text on `background`.
glm::vec4 OutlineColorOn(glm::vec4 background);
// A button whose label colour follows TextColorOn(color).
Button* CreateButton(const std::string& name, GameObject* parent, const std::string& label,
                     glm::vec4 color = DefaultUiStyle().button);
// Track, "Fill Area/Fill" and "Handle Slide Area/Handle".
Slider* CreateSlider(const std::string& name, GameObject* parent, float minValue, float maxValue, float value);
// A box with a "Checkmark" and a "Label" to its right.
Toggle* CreateToggle(const std::string& name, GameObject* parent, const std::string& label, bool isOn);
// A track with "Sliding Area/Handle".
Scrollbar* CreateScrollbar(const std::string& name, GameObject* parent, float size, int steps = 0);
// A masked "Viewport" with a "Content" that a LayoutGroup sizes to its children.
ScrollRect* CreateScrollView(const std::string& name, GameObject* parent, bool horizontal, float spacing = 20.f);

}  // namespace engine
