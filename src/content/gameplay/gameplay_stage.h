#pragma once
// The gameplay scene's 3D set pieces, written into the registry: sky material and environment,
// chase and intro cameras, the end stage, effect objects and the pickup sound source.
class GameObjectsContainer;

namespace content {

void BuildGameplayStage(GameObjectsContainer& reg);

}  // namespace content
