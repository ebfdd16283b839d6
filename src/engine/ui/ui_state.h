#pragma once
// The UI's share of the running engine: the enabled canvases, the font files and the glyph atlas
// made from them. The engine owns one, so a new engine starts with the default fonts and no canvas.
#include "engine/core/context.h"
#include "engine/core/object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class FontLibrary;

struct UiState {
    UiState();
    ~UiState();
    UiState(const UiState&) = delete;
    UiState& operator=(const UiState&) = delete;

    std::vector<Ref<Canvas>> canvases;  // handles: the world tears objects down without hooks at shutdown
    std::string regularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::unique_ptr<FontLibrary> fonts;  // made on first use

    // The running engine's; Current throws when none runs.
    static UiState& Current() { return Context::Get().Slot<UiState>(); }
    static UiState* TryCurrent() {
        Context* c = Context::TryGet();
        return c ? &c->Slot<UiState>() : nullptr;
    }
};

}  // namespace engine
