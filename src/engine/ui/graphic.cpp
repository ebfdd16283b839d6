/*
 * Finds the sibling RectTransform on first use and caches it, searching again when the reference
 * is empty.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    RectTransform* rt = m_rt.Get();
    if (!rt) {
        rt = GetComponent<RectTransform>();
        m_rt = rt;
    }
    return rt;
}

}  // namespace engine
