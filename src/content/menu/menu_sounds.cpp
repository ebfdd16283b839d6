#include "content/menu/menu_content.h"

namespace content {
// Filled in with the sound managers.
void BuildMenuSounds() {}
}  // namespace content
