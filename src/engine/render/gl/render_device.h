#pragma once
// Everything the renderer keeps on the GPU and the passes that draw a frame. Internal to the
// renderer: only render/ .cpp files include this (it pulls in GL).
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gpu_cache.h"
#include "engine/render/gl/render_targets.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_stats.h"

#include <array>
#include <string>
#include <memory>
#include <vector>

namespace engine {
class Camera;
class Light;
class FocusBlur;
class ParticleSystem;
struct RenderSettings;
struct QualityProfile;
struct UiDrawList;
}  // namespace engine

namespace engine::gl {

struct ParticleInstance {
    glm::vec4 centerSize;
    uint8_t color[4];
    glm::vec4 params;  // rotation (radians), atlas cell, stretch, unused
    glm::vec3 velocity;
};

struct ParticleRun {
    uint32_t first, count;
    bool additive;
};

struct FocusParams {
    glm::vec2 center{0.5f};
    float focusSize = 0.5f;
    float falloff = 0.3f;
    float strength = 1.f;
    float blurRadius = 1.f;
};

// Per-camera values every mesh, sky and particle draw reads.
struct CameraFrame {
    Camera* camera = nullptr;
    glm::mat4 view{1.f}, proj{1.f}, viewProj{1.f};
    glm::vec3 eye{0.f}, forward{0.f, 0.f, 1.f}, right{1.f, 0.f, 0.f}, up{0.f, 1.f, 0.f};
    glm::ivec4 viewport{0};  // in scene-target pixels
    RenderQueue queue;
    uint32_t instanceBase = 0;  // where this queue's matrices start in the frame's instance buffer
    std::vector<ParticleRun> particleRuns;
    int particleSystems = 0;  // visible, with live particles
};

struct SunFrame {
    bool present = false;
    bool shadows = false;
    glm::vec3 toSun{0.f, 1.f, 0.f};
    glm::vec3 color{0.f};
    float shadowStrength = 0.f;
    glm::mat4 lightViewProj{1.f};
    float normalBias = 0.f;
    RenderQueue casters;
    uint32_t instanceBase = 0;
};

class RenderDevice {
public:
    RenderDevice();
    ~RenderDevice();
    // Compiles every program; false with the first error.
    bool Init(Dialect dialect, std::string* error);

    Dialect GetDialect() const { return m_dialect; }
    GpuCache& Cache() { return *m_cache; }
    GLint MaxSamples() const { return m_maxSamples; }

    // One frame into the window's back buffer (or `finalFbo`). `warm` also draws every state the
    // scene might use later (blur, both particle blends, UI) so a software driver compiles them now.
    void DrawFrame(glm::ivec2 windowSize, glm::ivec2 drawableSize, const UiDrawList* ui, GLuint finalFbo,
                   bool warm, RenderStats& stats);

private:
    void Gather(glm::ivec2 windowSize, const QualityProfile& q, bool warm, RenderStats& stats);
    void UploadInstances();
    void ShadowPass(RenderStats& stats);
    void CameraPass(CameraFrame& cf, const RenderSettings& rs, const QualityProfile& q, RenderStats& stats);
    void DrawBatches(CameraFrame& cf, const std::vector<DrawBatch>& batches, bool transparent, RenderStats& stats);
    void SetMeshUniforms(GlProgram& p, const CameraFrame& cf, const RenderSettings& rs, const QualityProfile& q);
    void DrawSky(const CameraFrame& cf, const RenderSettings& rs, RenderStats& stats);
    void BuildSkyRidges();
    void PackParticles(CameraFrame& cf, bool warm);
    void DrawParticles(const CameraFrame& cf, const RenderSettings& rs, RenderStats& stats);
    void PostPass(glm::ivec2 drawableSize, GLuint finalFbo, RenderStats& stats);
    void UiPass(const UiDrawList& ui, glm::ivec2 windowSize, glm::ivec2 drawableSize, RenderStats& stats);
    void BindInstances(uint32_t firstInstance);
    GlProgram& Program(ProgramId id) { return m_programs[static_cast<size_t>(id)]; }

    Dialect m_dialect = Dialect::Desktop330;
    std::array<GlProgram, static_cast<size_t>(ProgramId::Count)> m_programs;
    std::unique_ptr<GpuCache> m_cache;
    SceneTarget m_scene;
    ColorTarget m_blurA, m_blurB;
    ShadowMap m_shadow;
    GLuint m_emptyVao = 0;
    GLuint m_skyRidges = 0;  // the mountain rings' heights by azimuth, drawn once at Init
    GLuint m_instanceVbo = 0;
    GLuint m_particleVao = 0, m_particleVbo = 0;
    GLuint m_uiVao = 0, m_uiVbo = 0, m_uiIbo = 0;
    GLint m_maxSamples = 0;
    std::shared_ptr<engine::Texture> m_particleAtlas;

    std::vector<CameraFrame> m_cameras;
    SunFrame m_sun;
    std::vector<glm::mat4> m_instanceData;
    std::vector<ParticleInstance> m_particles;
    glm::ivec2 m_sceneSize{0};
    glm::ivec2 m_windowSize{1};
    bool m_blurOn = false;
    FocusParams m_blur;
    bool m_warm = false;
    // Viewports shrink to a thumbnail while warming: the same GPU code runs, next to no pixels.
    float m_viewScale = 1.f;
    glm::ivec2 Scaled(glm::ivec2 size) const {
        return glm::max(glm::ivec2(glm::vec2(size) * m_viewScale), glm::ivec2(1));
    }
};

// The 4-cell particle atlas (soft dot, puff, spark, square), made once on the CPU.
std::shared_ptr<engine::Texture> MakeParticleAtlas();

}  // namespace engine::gl
