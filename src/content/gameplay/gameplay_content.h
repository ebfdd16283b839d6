#pragma once
// The gameplay scene's content: world templates built from the data, and the scene itself.
struct PrefabsContainer;
class SoundMangerGP;

namespace content {

struct ContentDb;

// Player trucks, one template per truck (template_names.h).
void RegisterTruckTemplates(const ContentDb& db);
// Enemy cars, one template per enemy kind.
void RegisterEnemyTemplates(const ContentDb& db);
// The enemy indicator (kIndicatorPanelTemplate): health bar over the car, arrow at the edge.
void RegisterIndicatorTemplate();
inline const char* const kIndicatorPanelTemplate = "IndicatorPanel";
// Career, survival and flag levels; instantiating one builds its arena, groups and collectibles.
void RegisterLevelTemplates(const ContentDb& db);
// The flag mode's flag and its opponent cars (one per racer of the flag level).
void RegisterFlagModeTemplates(const ContentDb& db);
// Pickups, items, coins, kill rewards and death effects.
void RegisterPickupTemplates(const ContentDb& db);
// The weapon package's explosion, with a TraumaInducer: every blast (missiles, wrecks) shakes the
// cameras near it as it goes off.
void RegisterShakeTemplates();
// Fills the catalogue: trucks and levels (templates), kill rewards and death effects (pickups),
// clips (sounds).
void FillTruckAndLevelPrefabs(const ContentDb& db, PrefabsContainer& prefabs);
void FillPickupPrefabs(PrefabsContainer& prefabs);
void FillSoundPrefabs(PrefabsContainer& prefabs);
// The gameplay scene's sound player (music, jingles, effects), built into the scene being made.
SoundMangerGP* BuildGameplaySoundManager();
// Builds the "GamePlay" scene into the scene being made; with `freeDrive`, the "FreeDrive" scene:
// the same HUD, panels and loading screen around the free-drive arena.
void BuildGameplayScene(bool freeDrive = false);

}  // namespace content
