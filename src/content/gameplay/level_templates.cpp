#include "content/gameplay/gameplay_content.h"

namespace content {
// Filled in with the gameplay templates.
void RegisterLevelTemplates(const ContentDb&) {}
void FillTruckAndLevelPrefabs(const ContentDb&, PrefabsContainer&) {}
}  // namespace content
