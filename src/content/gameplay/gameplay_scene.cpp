#include "content/gameplay/gameplay_content.h"

namespace content {
// Filled in with the gameplay scene.
void BuildGameplayScene() {}
}  // namespace content
