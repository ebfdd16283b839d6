#include "content/menu/menu_content.h"

namespace content {
// Filled in with the settings.
engine::GameObject* BuildSettingsPanel(engine::GameObject*, bool) { return nullptr; }
}  // namespace content
