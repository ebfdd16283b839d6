#pragma once
// What the renderer did in its last frame, for benchmarks, tests and an on-screen overlay.
namespace engine {

struct RenderStats {
    int cameras = 0;
    int visibleMeshes = 0;
    int culledMeshes = 0;
    int shadowCasters = 0;
    int batches = 0;      // instanced mesh draws
    int drawCalls = 0;    // every draw call of the frame (meshes, sky, particles, post, UI)
    int instances = 0;
    int particles = 0;
    int particleSystems = 0;
    int uiBatches = 0;
    int uploads = 0;
    int sceneWidth = 0;   // the 3D scene's resolution (window size times the render scale)
    int sceneHeight = 0;
    int msaaSamples = 0;
    bool edgeSmoothing = false;  // anti-aliased in the final copy instead of by MSAA
    bool shadowMap = false;      // meshes and textures sent to the GPU this frame (0 after Prewarm)
    double gatherMs = 0;  // CPU: culling, sorting, batching, particle packing
    double submitMs = 0;  // CPU: GL calls (with a software GL this includes its vertex work)
    double gpuWaitMs = 0; // glFinish after submission, when RendererOptions::measureGpu is set
};

}  // namespace engine
