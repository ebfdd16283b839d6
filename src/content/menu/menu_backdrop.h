#pragma once
// The menu scene's stand-in 3D set: camera, sun, sky and a truck on a turntable.
namespace engine {
class GameObject;
}

namespace content {
engine::GameObject* BuildMenuBackdrop();
}
