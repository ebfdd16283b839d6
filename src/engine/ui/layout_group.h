#pragma once
// Lines up the active children of its object in a row or a column (level buttons in a scroll
// view), and can grow its own size to fit them. The UI system runs it in every layout pass; it
// drives the children's anchors and anchored positions.
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_layout.h"

namespace engine {

enum class LayoutAxis { Horizontal = 0, Vertical = 1 };

class LayoutGroup : public Component {
public:
    LayoutAxis axis = LayoutAxis::Horizontal;
    float spacing = 0.f;
    glm::vec4 padding{0.f};  // left, bottom, right, top
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool fitContent = false;  // set own size along the axis to the children's extent

    // Sizes this object to its children (when fitContent), given its parent's rectangle.
    void FitSize(const Rect& parentRect);
    // Places the children inside this object's laid-out rectangle (local space).
    void Arrange(const Rect& ownRect);
    // Padding plus children plus spacing along the axis.
    float ContentLength() const;
};

}  // namespace engine
