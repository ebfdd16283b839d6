#include "content/gameplay/gameplay_content.h"

namespace content {
// Filled in with the pickups.
void RegisterPickupTemplates(const ContentDb&) {}
void FillPickupPrefabs(PrefabsContainer&) {}
}  // namespace content
