#pragma once
// The look shared by the settings and inventory panels: a dimmed backdrop with a card, bold
// titles, row labels, choice buttons whose selection mark is their first child, switches and a
// speaker icon. Canvas units of the 1920x1080 reference.
#include "engine/core/component.h"
#include "engine/core/math.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Scrollbar;
class Slider;
class Text;
struct Sprite;
}  // namespace engine

namespace content::kit {

inline constexpr glm::vec4 kGold{1.f, 0.776f, 0.161f, 1.f};
inline constexpr glm::vec4 kSlate{0.17f, 0.21f, 0.27f, 1.f};
inline constexpr glm::vec4 kCard{0.07f, 0.09f, 0.13f, 1.f};
inline constexpr glm::vec4 kGreen{0.27f, 0.78f, 0.34f, 1.f};
inline constexpr glm::vec4 kRed{0.91f, 0.26f, 0.17f, 1.f};
inline constexpr glm::vec4 kMuted{0.62f, 0.66f, 0.72f, 1.f};

struct Card {
    engine::GameObject* root = nullptr;  // full-screen, dims and blocks what is behind
    engine::GameObject* card = nullptr;  // the centred card the content goes on
};
// Inactive until opened.
Card MakeCard(engine::GameObject* canvas, const std::string& name, const std::string& title, glm::vec2 size);

// Placed by its top-left corner, in the card's top-left frame (y grows downwards as negative).
engine::Text* Label(engine::GameObject* parent, const std::string& text, float size, glm::vec2 topLeft,
                    glm::vec2 box, bool left = true);
engine::Button* PlainButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                            glm::vec4 color, glm::vec2 topLeft, glm::vec2 size, std::function<void()> onClick);
// A slate button with a gold selection mark as its child 0 (drawn behind the label); the mark
// starts hidden.
engine::Button* ChoiceButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                             glm::vec2 topLeft, glm::vec2 size, std::function<void()> onClick);
engine::GameObject* MarkOf(engine::Button* choice);
// A round close button at the card's top-right corner.
engine::Button* CloseButton(engine::GameObject* card, std::function<void()> onClick);
// An on/off switch drawn as a two-stop scroll bar; a press runs `onPress` (the controller moves
// the knob), the handle goes green and the caption says ON past the middle.
engine::Scrollbar* Switch(engine::GameObject* parent, const std::string& name, glm::vec2 topLeft,
                          std::function<void()> onPress);
engine::Slider* Slider(engine::GameObject* parent, const std::string& name, glm::vec2 topLeft, float width,
                       float value, std::function<void(float)> onChange);

std::shared_ptr<engine::Sprite> SpeakerSprite(bool on);

// Calls `fn` on the component while it lives.
template <class T>
std::function<void()> Call(T* c, void (T::*fn)()) {
    engine::Ref<T> ref(c);
    return [ref, fn] {
        if (T* t = ref.Get()) (t->*fn)();
    };
}

}  // namespace content::kit
