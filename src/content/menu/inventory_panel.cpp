#include "content/menu/menu_content.h"

namespace content {
// Filled in with the inventory.
engine::GameObject* BuildInventoryPanel(engine::GameObject*, bool) { return nullptr; }
}  // namespace content
