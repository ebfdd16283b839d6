#pragma once
// A small arena that shows off the renderer: ground, sky, a monster truck, a ramp, barrels,
// crates, tyre stacks, a sun with shadows (high quality), running explosion, smoke, sparks and
// confetti, and a focus blur that softens the screen's border.
namespace engine {
class GameObject;
}

namespace content {

// Builds into the active scene (an engine must be running). The camera is Camera::main().
void BuildRenderShowcase();

// `meshes` lit props in a grid, particle systems holding `particles` live particles between them,
// a sun, sky and camera: the renderer benchmark's load.
void BuildRenderBenchScene(int meshes, int particles);

// The showcase's truck: a root with body, cab, bumpers and four torus tyres.
engine::GameObject* BuildShowcaseTruck(const char* name, float r, float g, float b);

}  // namespace content
