#pragma once
// The UI service: each frame it lays out every enabled canvas, sends pointer events (mouse and
// every finger on its own) to the elements under them, and builds the UiDrawList the renderer
// draws over the 3D frame. A frame with no pointer to hit-test puts its layout off until
// something needs it (drawing, a read of a layout result, a hit test), so headless frames and
// frames nobody touches lay out at most once, and not at all when nothing asks.
//
// Draw order: canvases by sort order; inside a canvas, hierarchy order (a parent before its
// children, earlier siblings before later ones). Hit testing walks the same list backwards, so
// the top-most active raycast target under a pointer wins; CanvasGroup.blocksRaycasts = false
// lets pointers through a panel. A non-interactable button still stops the pointer.
#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/rect_transform.h"

#include <map>
#include <optional>
#include <vector>

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class InputState;
struct PointerState;

class UiSystem : public System, public UiRenderSource {
public:
    // Reads pointers from `input` (the running engine's Input state when null).
    explicit UiSystem(InputState* input = nullptr);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The running engine's most recently made live UI system, or null.
    static UiSystem* Current();

    // The window size the UI lays out for (drawable pixels). BuildDrawList also sets it; until
    // either is called the input state's screen size is used.
    void SetScreenSize(glm::ivec2 size) { m_screen = size; }
    glm::ivec2 ScreenSize() const;

    // Drag starts once a pointer is this far from where it pressed (window pixels).
    float dragThreshold = 12.f;

    // System hooks: pointers are handled at frame start, before any game update.
    void FrameStart() override;

    // UiRenderSource.
    const UiDrawList& BuildDrawList(glm::ivec2 screenSizePx) override;
    const UiDrawList& DrawList() const { return m_list; }

    // Lays every canvas out for the current screen size (done by FrameStart or on demand, and by
    // BuildDrawList; tests call it after changing a layout).
    void Layout();
    // Whether this frame's layout is still to be done.
    bool LayoutPending() const;
    // Handles these pointers as they are this frame (what FrameStart does with the input state).
    void ProcessPointers(const std::vector<PointerState>& pointers, glm::vec2 wheel = glm::vec2(0.f),
                         glm::vec2 mousePosition = glm::vec2(0.f));

    // The top-most raycast target under a window position (top-left origin), or null. Uses the
    // last layout.
    Graphic* Raycast(glm::vec2 screenPos) const;
    // Whether a pointer is held on, or the position is over, any UI raycast target (so the game
    // can ignore taps the UI took).
    bool IsPointerOverUi(glm::vec2 screenPos) const { return Raycast(screenPos) != nullptr; }
    bool IsPointerCaptured(int pointerId) const;

    struct Element {
        Graphic* graphic;
        RectTransform* rt;  // null: the graphic's object has none (fills its parent)
        glm::mat3 toScreen;
        Rect rect;
        float alpha;
        bool raycast;
        std::optional<glm::ivec4> clip;
    };
    // The drawable elements of this frame's layout, in draw order.
    const std::vector<Element>& Elements() const {
        LayOutPendingUi();
        return m_elements;
    }

private:
    struct Track {
        bool down = false;
        glm::vec2 position{0.f}, pressPosition{0.f};
        Ref<Component> press, drag;
        bool dragging = false;
        bool seen = false;
    };
    void Visit(GameObject* g, const Rect& parentRect, const glm::mat3& parentToCanvas, float alpha, bool blocks,
               std::optional<glm::ivec4> clip, bool isRoot);
    void Press(int id, Track& t, glm::vec2 pos);
    void Move(int id, Track& t, glm::vec2 pos);
    void Release(int id, Track& t, glm::vec2 pos);
    Component* FindHandler(GameObject* from, int kind) const;

    InputState* m_input;
    std::optional<glm::ivec2> m_screen;
    UiDrawList m_list;
    std::vector<Element> m_elements;
    std::map<int, Track> m_tracks;
    glm::mat3 m_canvasToScreen{1.f};
    float m_scale = 1.f;
    float m_screenH = 0.f;
};

}  // namespace engine
