#include "content/gameplay/gameplay_content.h"

namespace content {
// Filled in with the sound managers.
void FillSoundPrefabs(PrefabsContainer&) {}
SoundMangerGP* BuildGameplaySoundManager() { return nullptr; }
}  // namespace content
