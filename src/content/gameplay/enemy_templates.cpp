#include "content/gameplay/gameplay_content.h"

namespace content {
// Filled in with the gameplay templates.
void RegisterEnemyTemplates(const ContentDb&) {}
}  // namespace content
