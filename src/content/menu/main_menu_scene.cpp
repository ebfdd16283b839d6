#include "content/menu/menu_content.h"

namespace content {
// Filled in with the menu scene.
void BuildMainMenuScene() {}
}  // namespace content
