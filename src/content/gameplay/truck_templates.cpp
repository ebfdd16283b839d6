#include "content/gameplay/gameplay_content.h"

namespace content {
// Filled in with the gameplay templates.
void RegisterTruckTemplates(const ContentDb&) {}
}  // namespace content
