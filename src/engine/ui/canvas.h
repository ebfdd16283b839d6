#pragma once
// Canvas: the root of a screen-space UI tree, drawn over the 3D frame. CanvasGroup: alpha and
// interaction switches for a whole panel. RectMask: clips its children to its rectangle.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    // Higher sort orders draw later, on top; equal orders keep the order they were enabled in.
    int sortOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1920.f, 1080.f};
    // 0 matches the width, 1 the height; in between blends the two (logarithmically).
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1.f;  // ConstantPixelSize: pixels per canvas unit

    // Window pixels per canvas unit for a window of `screen` pixels.
    float ScaleFor(glm::ivec2 screen) const;
    // The canvas's size in canvas units for that window.
    glm::vec2 SizeFor(glm::ivec2 screen) const { return glm::vec2(screen) / ScaleFor(screen); }

    // Enabled canvases in the order they were enabled (the UI system sorts them).
    static std::vector<Canvas*> EnabledCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class CanvasGroup : public Component {
public:
    float alpha = 1.f;            // multiplies everything under this object
    bool interactable = true;     // false: selectables under it ignore pointers
    bool blocksRaycasts = true;   // false: pointers pass through everything under it
    bool ignoreParentGroups = false;
};

class RectMask : public Component {};

}  // namespace engine
