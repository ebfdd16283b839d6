/*
 * Lays the canvases out into a flat list of elements, paints that list and routes pointers through
 * it. Layout walks each outermost canvas with Visit, which appends graphics in draw order;
 * BuildDrawList paints them in that order and Raycast searches it from the end. FrameStart either
 * lays out and handles pointers at once or records the layout as pending in the ui_detail globals,
 * for LayOutPending to settle. A held pointer has a Track that carries the handlers found by Press
 * on to Move and Release.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/sprite_factory.h"
#include "engine/ui/ui_painter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace ui_detail {
// The one UI whose layout is put off, or null. It is a plain pointer, so the UiSystem destructor
// has to clear it.
UiSystem* g_layoutPending = nullptr;
namespace {
long long g_pendingFrame = -1;  // the frame that put it off: a UI taken out of the loop lays out no more
long long FrameNow() {
    Context* c = Context::TryGet();
    return c ? c->GetClock().FrameCount() : -1;
}
}  // namespace
// Runs the put-off layout only within the frame that asked for it; an older request is dropped.
// Layout clears the pointer itself.
void LayOutPending() {
    UiSystem* ui = g_layoutPending;
    if (!ui) return;
    if (FrameNow() == g_pendingFrame)
        ui->Layout();
    else
        g_layoutPending = nullptr;
}
}  // namespace ui_detail

namespace {

// FindHandler takes these as a plain int, since the enum is visible in this file alone.
enum HandlerKind { kPress = 0, kDrag = 1, kScroll = 2 };

// Rectangles are x, y, width, height: (0, 0, 100, 100) with (80, 50, 40, 20) gives (80, 50, 20,
// 20). Without overlap the size is zero, never negative, and BuildDrawList skips such elements.
std::optional<glm::ivec4> Intersect(const std::optional<glm::ivec4>& clip, glm::ivec4 r) {
    if (!clip) return r;
    const glm::ivec4& c = *clip;
    const int x0 = std::max(c.x, r.x), y0 = std::max(c.y, r.y);
    const int x1 = std::min(c.x + c.z, r.x + r.z), y1 = std::min(c.y + c.w, r.y + r.w);
    return glm::ivec4(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

}  // namespace

UiSystem::UiSystem(InputState* input) : m_input(input ? input : &Input::State()) {
    if (Context* e = Context::TryGet()) e->Provide<UiSystem>(this);
}

UiSystem::~UiSystem() {
    if (ui_detail::g_layoutPending == this) ui_detail::g_layoutPending = nullptr;
    // Its engine may be gone already (then so is everything it would unhook from).
    if (Context* e = Context::TryGet()) {
        // A newer UI may have registered since, and its registration must stay.
        if (e->Find<UiSystem>() == this) e->Provide<UiSystem>(nullptr);
        e->RemoveSystem(this);
    }
    // Cached textures outlive this UI; a later renderer must upload them again.
    ForgetGpuCopies();
}

UiSystem* UiSystem::Current() {
    Context* e = Context::TryGet();
    return e ? e->Find<UiSystem>() : nullptr;
}

bool UiSystem::LayoutPending() const {
    // The frame is compared as well, because the pointer can be left over from an earlier frame.
    return ui_detail::g_layoutPending == this && ui_detail::FrameNow() == ui_detail::g_pendingFrame;
}

glm::ivec2 UiSystem::ScreenSize() const { return m_screen ? *m_screen : m_input->ScreenSize(); }

// --- layout ---

void UiSystem::Layout() {
    // Cleared before the walk, so that reading a layout result during it doesn't start Layout
    // again.
    if (ui_detail::g_layoutPending == this) ui_detail::g_layoutPending = nullptr;
    m_elements.clear();
    const glm::ivec2 screen = ScreenSize();
    m_screenH = float(screen.y);
    std::vector<Canvas*> canvases = Canvas::EnabledCanvases();
    // Nested canvases are drawn as part of the canvas above them.
    std::erase_if(canvases, [](Canvas* c) {
        // Visit reaches a nested canvas through its ancestor, so keeping it here would list its
        // elements twice. Only an enabled ancestor canvas counts; under a disabled one this canvas
        // is a root of its own.
        GameObject* p = c->gameObject()->Parent();
        for (; p; p = p->Parent())
            if (auto* pc = p->GetComponent<Canvas>(); pc && pc->IsActiveAndEnabled()) return true;
        return false;
    });
    // The sort is stable, so canvases with equal sortOrder keep their order from EnabledCanvases.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* c : canvases) {
        if (!c->IsActiveAndEnabled()) continue;
        m_scale = c->ScaleFor(screen);
        // Canvas space starts at the bottom left with y up, while window pixels run downwards.
        // With scale 2 and a window 1000 high, canvas point (10, 20) lands on (20, 960).
        m_canvasToScreen = glm::mat3(1.f);
        m_canvasToScreen[0][0] = m_scale;
        m_canvasToScreen[1][1] = -m_scale;
        m_canvasToScreen[2] = glm::vec3(0.f, m_screenH, 1.f);
        const Rect root{glm::vec2(0.f), c->SizeFor(screen)};
        Visit(c->gameObject(), root, glm::mat3(1.f), 1.f, true, std::nullopt, true);
    }
}

// Goes depth first, adding an object's graphics before its children's. The alpha, blocks and clip
// parameters are copies, so what an object changes reaches its descendants but not its siblings.
void UiSystem::Visit(GameObject* g, const Rect& parentRect, const glm::mat3& parentToCanvas, float alpha, bool blocks,
                     std::optional<glm::ivec4> clip, bool isRoot) {
    if (!g->ActiveInHierarchy() || g->IsDestroyed()) return;
    if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->Enabled()) {
        // A group that ignores its parents starts again from full alpha and from blocking:
        // inherited 0.5 with its own 0.4 gives 0.2, or 0.4 when ignoring.
        alpha = (cg->ignoreParentGroups ? 1.f : alpha) * cg->alpha;
        blocks = (cg->ignoreParentGroups || blocks) && cg->blocksRaycasts;
    }
    RectTransform* rt = g->GetComponent<RectTransform>();
    LayoutGroup* group = g->GetComponent<LayoutGroup>();
    if (group && !group->Enabled()) group = nullptr;
    Rect rect = parentRect;
    glm::mat3 toCanvas = parentToCanvas;
    if (isRoot) {
        // The root's rectangle comes from the window size, so its own anchors and size are not
        // read here.
        if (rt) rt->SetLayoutResult(rect, toCanvas, m_scale, m_screenH);
    } else if (rt) {
        // Runs before SizeDelta is read below, so a size set by the group counts in this same
        // pass.
        if (group) group->FitSize(parentRect);
        glm::vec2 pivotPos;
        const Rect inParent = RectTransform::ComputeInParent(parentRect, rt->AnchorMin(), rt->AnchorMax(), rt->Pivot(),
                                                             rt->SizeDelta(), rt->AnchoredPosition(), &pivotPos);
        // The rectangle is kept relative to the pivot, so that rotation and scale act around it:
        // 100 to 200 with the pivot at 150 becomes -50 to 50.
        rect = Rect{inParent.min - pivotPos, inParent.max - pivotPos};
        const UiVisual fx = rt->Effect();
        alpha *= fx.alpha;
        const Transform& t = g->transform();
        const glm::quat& q = t.LocalRotation();
        const float rot = (q.x == 0.f && q.y == 0.f && q.z == 0.f) ? 0.f : t.LocalEulerAngles().z;
        // Read from right to left: scale, rotate, then move to the pivot's place in the parent.
        // The effect's offset and scale enter the matrix alone, so the rectangle the children are
        // laid out in keeps its size.
        toCanvas = parentToCanvas * UiTranslate(pivotPos + fx.offset) * (rot != 0.f ? UiRotate(rot) : glm::mat3(1.f)) *
                   UiScale(glm::vec2(t.LocalScale()) * fx.scale);
        rt->SetLayoutResult(rect, toCanvas, m_scale, m_screenH);
    }
    // The group needs its final rectangle, and the children must be arranged before the loop below
    // visits them.
    if (group) group->Arrange(rect);
    const glm::mat3 toScreen = m_canvasToScreen * toCanvas;
    if (auto* mask = g->GetComponent<RectMask>(); mask && mask->Enabled()) {
        // All four corners are mapped because the y flip and any rotation change which ones are
        // outermost. A rotated mask therefore clips to its bounding box.
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (glm::vec2 c : {rect.min, rect.max, glm::vec2(rect.min.x, rect.max.y), glm::vec2(rect.max.x, rect.min.y)}) {
            const glm::vec2 s = UiApply(toScreen, c);
            lo = glm::min(lo, s);
            hi = glm::max(hi, s);
        }
        // Rounds outwards to keep partly covered pixels: 10.3 to 20.2 becomes 10 to 21, a width of
        // 11. The clip is set before the elements are added, so it also applies to the mask's own
        // graphics.
        const glm::ivec2 a(glm::floor(lo)), b(glm::ceil(hi));
        clip = Intersect(clip, glm::ivec4(a, b - a));
    }
    for (const auto& comp : g->Components()) {
        auto* gr = dynamic_cast<Graphic*>(comp.get());
        if (!gr || !gr->IsActiveAndEnabled()) continue;
        m_elements.push_back({gr, rt, toScreen, rect, alpha, blocks && gr->raycastTarget, clip});
    }
    // Index loop: a child list that changes under us only ends this pass early.
    const auto& kids = g->transform().Children();
    for (size_t i = 0; i < kids.size(); ++i) Visit(kids[i]->gameObject(), rect, toCanvas, alpha, blocks, clip, false);
}

// --- drawing ---

const UiDrawList& UiSystem::BuildDrawList(glm::ivec2 screenSizePx) {
    m_screen = screenSizePx;
    FontLibrary& fonts = FontLibrary::Get();
    // A glyph added mid-build can grow the atlas and move every texture coordinate written
    // before it; build once more when that happens.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Read before Layout, so atlas growth during layout as well as painting causes another
        // build. After the third build the list is returned without a further try.
        const uint32_t generation = fonts.AtlasGeneration();
        Layout();
        m_list.Clear();
        m_list.screenSize = screenSizePx;
        UiPainter painter(m_list);
        for (const Element& e : m_elements) {
            if (e.alpha <= 0.f) continue;
            if (e.clip && (e.clip->z <= 0 || e.clip->w <= 0)) continue;
            painter.BeginElement(e.toScreen, e.alpha, e.clip);
            e.graphic->Populate(painter, e.rect);
        }
        std::erase_if(m_list.batches, [](const UiBatch& b) { return b.indexCount == 0; });
        if (fonts.AtlasGeneration() == generation) break;
    }
    return m_list;
}

// --- pointers ---

Graphic* UiSystem::Raycast(glm::vec2 screenPos) const {
    LayOutPendingUi();
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) {
        const Element& e = *it;
        if (!e.raycast) continue;
        if (e.clip) {
            const glm::ivec4& c = *e.clip;
            if (screenPos.x < float(c.x) || screenPos.y < float(c.y) || screenPos.x > float(c.x + c.z) ||
                screenPos.y > float(c.y + c.w))
                continue;
        }
        // An element scaled to zero has no inverse matrix and can't be hit.
        if (std::fabs(glm::determinant(e.toScreen)) < 1e-12f) continue;
        // Taking the point back to local space lets rotated and scaled elements be tested against
        // their plain rectangle.
        const glm::vec2 local = UiApply(glm::inverse(e.toScreen), screenPos);
        if (e.graphic->HitTestLocal(local, e.rect)) return e.graphic;
    }
    return nullptr;
}

// Walks up from the hit object and returns the first enabled component that wants this kind of
// event. Whatever it returns is a PointerHandler, which is why callers use their dynamic_cast
// without a null check.
Component* UiSystem::FindHandler(GameObject* from, int kind) const {
    for (GameObject* g = from; g; g = g->Parent()) {
        for (const auto& c : g->Components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (!h || !c->IsActiveAndEnabled()) continue;
            const bool wants = kind == kPress ? h->HandlesPress() : kind == kDrag ? h->HandlesDrag() : h->HandlesScroll();
            if (wants) return c.get();
        }
        // Events bubble through nested canvases but not out of the outermost one.
        if (g->GetComponent<Canvas>()) {
            bool nested = false;
            for (GameObject* p = g->Parent(); p && !nested; p = p->Parent()) nested = p->GetComponent<Canvas>() != nullptr;
            if (!nested) break;
        }
    }
    return nullptr;
}

bool UiSystem::IsPointerCaptured(int pointerId) const {
    // Uses find, because operator[] would add a track for an unknown pointer.
    auto it = m_tracks.find(pointerId);
    return it != m_tracks.end() && it->second.down && (it->second.press || it->second.drag);
}

void UiSystem::FrameStart() {
    const std::vector<PointerState>& pointers = m_input->Pointers();
    const glm::vec2 wheel = m_input->MouseScrollDelta();
    // Leftover tracks count too: a pointer that vanished while held still needs ProcessPointers to
    // release it.
    if (pointers.empty() && m_tracks.empty() && wheel == glm::vec2(0.f)) {
        // Nothing to hit-test: whoever reads a layout result first this frame lays it out.
        if (ui_detail::g_layoutPending && ui_detail::g_layoutPending != this) ui_detail::LayOutPending();
        // There is room for one pending UI, so another one's request is settled first, just above,
        // before it is overwritten.
        ui_detail::g_layoutPending = this;
        ui_detail::g_pendingFrame = ui_detail::FrameNow();
        return;
    }
    // Must come before the pointers, so they are tested against this frame's positions.
    Layout();
    ProcessPointers(pointers, wheel, m_input->MousePosition());
}

void UiSystem::ProcessPointers(const std::vector<PointerState>& pointers, glm::vec2 wheel, glm::vec2 mousePos) {
    for (auto& [id, t] : m_tracks) t.seen = false;
    for (const PointerState& p : pointers) {
        // An unknown id gets a fresh track that isn't down, so its first touch goes to Press.
        Track& t = m_tracks[p.id];
        t.seen = true;
        if (p.down && !t.down)
            Press(p.id, t, p.position);
        else if (p.down && t.down)
            Move(p.id, t, p.position);
        else if (!p.down && t.down)
            Release(p.id, t, p.position);
        // Updated only after the handlers ran, since Move and Release compute their delta from the
        // previous position.
        t.position = p.position;
    }
    // Pointers that vanished without an up (a finger lost with its window focus) release too.
    for (auto& [id, t] : m_tracks)
        if (!t.seen && t.down) Release(id, t, t.position);
    // Only held pointers keep a track, so a hovering mouse leaves nothing behind.
    std::erase_if(m_tracks, [](const auto& kv) { return !kv.second.down; });

    if (wheel != glm::vec2(0.f)) {
        if (Graphic* hit = Raycast(mousePos)) {
            if (Component* c = FindHandler(hit->gameObject(), kScroll)) {
                PointerEvent ev;
                ev.pointerId = kMousePointerId;
                ev.position = mousePos;
                dynamic_cast<PointerHandler*>(c)->OnScroll(ev, wheel);
            }
        }
    }
}

void UiSystem::Press(int id, Track& t, glm::vec2 pos) {
    t.down = true;
    t.dragging = false;
    t.pressPosition = pos;
    t.position = pos;
    Graphic* hit = Raycast(pos);
    // The two searches are separate and may find different objects, such as a button and the
    // scroll view around it. A press on nothing still leaves the track down without handlers, so
    // sliding onto a button later doesn't press it.
    t.press = hit ? FindHandler(hit->gameObject(), kPress) : nullptr;
    t.drag = hit ? FindHandler(hit->gameObject(), kDrag) : nullptr;
    if (Component* c = t.press.Get()) {
        PointerEvent ev{id, pos, glm::vec2(0.f), pos};
        dynamic_cast<PointerHandler*>(c)->OnPointerDown(ev);
    }
}

void UiSystem::Move(int id, Track& t, glm::vec2 pos) {
    const glm::vec2 delta = pos - t.position;
    // A pointer held still sends no events.
    if (delta == glm::vec2(0.f)) return;
    PointerEvent ev{id, pos, delta, t.pressPosition, t.dragging};
    Component* drag = t.drag.Get();
    if (drag && !drag->IsActiveAndEnabled()) drag = nullptr;
    auto* dh = drag ? dynamic_cast<PointerHandler*>(drag) : nullptr;
    // Measured from the press position, not the last step, so slow movement adds up: two steps of
    // 7 pixels in one direction make 14 and pass a threshold of 12.
    if (!t.dragging && dh && (!dh->UseDragThreshold() || glm::length(pos - t.pressPosition) >= dragThreshold)) {
        t.dragging = true;
        ev.dragging = true;
        // A drag taken by someone else (a scroll view behind a button) cancels the press.
        if (Component* press = t.press.Get(); press && press != drag) {
            PointerEvent up = ev;
            up.canceled = true;
            if (press->IsActiveAndEnabled()) dynamic_cast<PointerHandler*>(press)->OnPointerUp(up);
            // Forgotten here so that Release sends neither a second up nor a click.
            t.press.Reset();
        }
        dh->OnBeginDrag(ev);
    }
    // Runs in the same call as OnBeginDrag, so the movement that starts a drag is delivered as its
    // first OnDrag.
    if (t.dragging && dh) dh->OnDrag(ev);
}

void UiSystem::Release(int id, Track& t, glm::vec2 pos) {
    t.down = false;
    PointerEvent ev{id, pos, pos - t.position, t.pressPosition, t.dragging};
    // The drag ends before the press handler gets its up event.
    if (t.dragging) {
        if (Component* d = t.drag.Get(); d && d->IsActiveAndEnabled()) dynamic_cast<PointerHandler*>(d)->OnEndDrag(ev);
    }
    if (Component* press = t.press.Get(); press && press->IsActiveAndEnabled()) {
        Graphic* hit = Raycast(pos);
        Component* under = hit ? FindHandler(hit->gameObject(), kPress) : nullptr;
        // A click needs the release to find the same handler as the press. Letting go elsewhere
        // still sends OnPointerUp, marked as canceled.
        ev.canceled = under != press;
        auto* h = dynamic_cast<PointerHandler*>(press);
        h->OnPointerUp(ev);
        // OnPointerUp may run code that removes or disables the handler, so the reference is read
        // again before the click. That comparison comes first, so press is not used once the
        // reference no longer yields it.
        if (!ev.canceled && t.press.Get() == press && press->IsActiveAndEnabled()) h->OnPointerClick(ev);
    }
    t.press.Reset();
    t.drag.Reset();
    t.dragging = false;
}

}  // namespace engine
