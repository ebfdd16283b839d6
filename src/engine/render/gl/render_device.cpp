/*
 * Draws one frame from start to finish and owns the GL objects that takes. Init builds the
 * programs, vertex layouts and ridge table, and must succeed before DrawFrame is called. Gather
 * then turns the live cameras, sun and meshes into plain per-frame data, UploadInstances copies it
 * to the GPU, and the shadow, camera, post and UI passes read it back. The link between the two
 * halves is one shared matrix array: each queue remembers where its part starts, and BindInstances
 * turns that start into byte offsets. A GL context has to be current throughout, the destructor
 * included.
 */
#include "engine/render/gl/render_device.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/focus_blur.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality.h"

#include <glm/gtc/matrix_transform.hpp>

#include <chrono>
#include <cmath>
#include <cstddef>

namespace engine::gl {
namespace {
double MsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}
}  // namespace

RenderDevice::RenderDevice() = default;

// The targets are released here while their handles are live. Release zeroes them, so the members'
// own destructors find nothing left to delete.
RenderDevice::~RenderDevice() {
    if (!m_cache) return;  // never initialised: no GL objects to free
    for (auto& p : m_programs) p.Release();
    m_scene.Release();
    m_blurA.Release();
    m_blurB.Release();
    m_shadow.Release();
    const GLuint vaos[] = {m_emptyVao, m_particleVao, m_uiVao};
    glDeleteVertexArrays(3, vaos);
    const GLuint bufs[] = {m_instanceVbo, m_particleVbo, m_uiVbo, m_uiIbo};
    glDeleteBuffers(4, bufs);
    if (m_skyRidges) glDeleteTextures(1, &m_skyRidges);
    m_cache.reset();
}

// On false m_cache is still null, so neither Cache() nor DrawFrame may be used. BuildSkyRidges
// comes late because it draws with a finished program and m_emptyVao.
bool RenderDevice::Init(Dialect dialect, std::string* error) {
    m_dialect = dialect;
    for (int i = 0; i < static_cast<int>(ProgramId::Count); ++i)
        if (!m_programs[static_cast<size_t>(i)].Build(Source(static_cast<ProgramId>(i)), dialect, error)) return false;
    m_cache = std::make_unique<GpuCache>();
    glGenVertexArrays(1, &m_emptyVao);
    glGenBuffers(1, &m_instanceVbo);

    glGenVertexArrays(1, &m_particleVao);
    glGenBuffers(1, &m_particleVbo);
    glBindVertexArray(m_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    // Divisor 1 advances these attributes once per particle, not per vertex. No pointers are set
    // here, so they must be set before anything draws from this VAO.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }

    glGenVertexArrays(1, &m_uiVao);
    glGenBuffers(1, &m_uiVbo);
    glGenBuffers(1, &m_uiIbo);
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
    // The index buffer binding is stored in the bound VAO, so this has to happen while m_uiVao is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIbo);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0, so colours need no scaling there.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    // Unbound so that a later index buffer bind can't change the UI layout.
    glBindVertexArray(0);

    glGetIntegerv(GL_MAX_SAMPLES, &m_maxSamples);
    BuildSkyRidges();
    m_particleAtlas = MakeParticleAtlas();
    m_cache->Texture(m_particleAtlas, TextureUse::Ui);
    return true;
}

// Gather must run first, as it decides whether there are shadows and fills the arrays uploaded
// next. The upload must precede both the shadow and camera passes, which draw from the same
// buffer.
void RenderDevice::DrawFrame(glm::ivec2 windowSize, glm::ivec2 drawableSize, const UiDrawList* ui, GLuint finalFbo,
                             bool warm, RenderStats& stats) {
    const auto start = std::chrono::steady_clock::now();
    stats = RenderStats{};
    m_warm = warm;
    // At 1/32 a 1920 pixel wide viewport becomes 60 pixels wide.
    m_viewScale = warm ? 1.f / 32.f : 1.f;
    m_windowSize = glm::max(windowSize, glm::ivec2(1));
    const QualityProfile& q = QualitySettings::Current();
    const glm::ivec2 drawable = glm::max(drawableSize, glm::ivec2(1));
    // A 1920x1080 drawable at a render scale of 0.75 gives a 1440x810 scene. The lower bound of 1
    // keeps a minimised window from asking for an empty texture.
    m_sceneSize = glm::max(glm::ivec2(glm::round(glm::vec2(drawable) * q.renderScale)), glm::ivec2(1));
    int samples = std::min<int>(q.msaaSamples, m_maxSamples);
    // One sample is no multisampling, so it takes the plain path: a request for 4 on a driver
    // limited to 1 ends as 0.
    if (samples < 2) samples = 0;

    stats.sceneWidth = m_sceneSize.x;
    stats.sceneHeight = m_sceneSize.y;
    stats.msaaSamples = samples;
    Gather(windowSize, q, warm, stats);
    stats.shadowMap = m_sun.shadows;
    stats.gatherMs = MsSince(start);
    const auto submit = std::chrono::steady_clock::now();

    m_scene.Ensure(m_sceneSize, samples);
    if (warm) {
        // Touch every full-size target once now, so their first real frame isn't paying for it.
        m_blurA.Ensure(glm::max(m_sceneSize / 4, glm::ivec2(1)), false);
        m_blurB.Ensure(glm::max(m_sceneSize / 4, glm::ivec2(1)), false);
        for (GLuint fbo : {m_scene.DrawFbo(), m_blurA.Fbo(), m_blurB.Fbo()}) {
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            // Both the scissor box and the depth mask limit glClear, so they are reset or part of
            // the target would stay untouched.
            glDisable(GL_SCISSOR_TEST);
            glDepthMask(GL_TRUE);
            glClearColor(0.f, 0.f, 0.f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
    }
    UploadInstances();
    if (m_sun.shadows) ShadowPass(stats);
    // Ensure and ShadowPass may leave another framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, m_scene.DrawFbo());
    // Clearing is otherwise done by each camera, so without one the last frame's picture would go
    // on to the post pass.
    if (m_cameras.empty()) {
        glViewport(0, 0, m_sceneSize.x, m_sceneSize.y);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const RenderSettings& rs = RenderSettings::Get();
    for (CameraFrame& cf : m_cameras) CameraPass(cf, rs, q, stats);
    m_scene.Resolve();
    PostPass(drawable, finalFbo, stats);

    // Built on the first call and kept. Its vertices have alpha 0, so under ordinary alpha
    // blending they leave the picture unchanged.
    static UiDrawList warmList = [] {
        UiDrawList l;
        l.screenSize = {4, 4};
        l.vertices = {{{0, 0}, {0, 0}, {255, 255, 255, 0}}, {{1, 0}, {1, 0}, {255, 255, 255, 0}},
                      {{1, 1}, {1, 1}, {255, 255, 255, 0}}, {{0, 1}, {0, 1}, {255, 255, 255, 0}}};
        l.indices = {0, 1, 2, 0, 2, 3};
        l.batches = {{nullptr, 0, 6, false, {}}, {nullptr, 0, 6, true, {0, 0, 1, 1}}};
        return l;
    }();
    if (ui && !ui->batches.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, finalFbo);
        UiPass(*ui, windowSize, drawable, stats);
    } else if (warm) {
        glBindFramebuffer(GL_FRAMEBUFFER, finalFbo);
        UiPass(warmList, windowSize, drawable, stats);
    }
    stats.uploads = m_cache->TakeUploadCount();
    // Time spent issuing GL calls on the CPU; the GPU may still be working when it is taken.
    stats.submitMs = MsSince(submit);
}

// Fills m_cameras, m_sun and m_instanceData for the frame, without drawing. The sun comes after
// the cameras because its shadow box is fitted to the first of them.
void RenderDevice::Gather(glm::ivec2 windowSize, const QualityProfile& q, bool warm, RenderStats& stats) {
    const std::vector<Camera*> cams = Camera::AllByDepth();
    // Resizing keeps last frame's entries and their allocations, so old values stay until the loop
    // overwrites them.
    m_cameras.resize(cams.size());
    m_particles.clear();
    // Scene pixels per window unit: an 800 wide window with a 1600 wide scene gives 2.
    const glm::vec2 toScene = glm::vec2(m_sceneSize) / glm::vec2(glm::max(windowSize, glm::ivec2(1)));
    m_blurOn = warm;
    m_blur = FocusParams{};
    for (size_t i = 0; i < cams.size(); ++i) {
        Camera* cam = cams[i];
        CameraFrame& cf = m_cameras[i];
        cf.camera = cam;
        cf.view = cam->ViewMatrix();
        cf.proj = cam->ProjectionMatrix();
        cf.viewProj = cf.proj * cf.view;
        const Transform& t = cam->transform();
        cf.eye = t.Position();
        cf.forward = t.Forward();
        cf.right = t.Right();
        cf.up = t.Up();
        const glm::vec4 r = cam->PixelRect();
        cf.viewport = glm::ivec4(glm::round(glm::vec4(r.x * toScene.x, r.y * toScene.y, r.z * toScene.x, r.w * toScene.y) *
                                            m_viewScale));
        // Width and height stay at least 1, even for a tiny rectangle shrunk by the warm scale.
        cf.viewport = glm::max(cf.viewport, glm::ivec4(0, 0, 1, 1));
        BuildQueue(MeshRenderer::All(), Frustum::FromMatrix(cf.viewProj), cf.eye, cf.forward, cam->cullingMask,
                   QueueKind::Camera, cf.queue);
        stats.visibleMeshes += cf.queue.visible;
        stats.culledMeshes += cf.queue.culled;
        PackParticles(cf, warm);
        // There is one blur for the whole frame, so the last camera in the list with an active one
        // wins.
        if (const FocusBlur* fb = cam->GetComponent<FocusBlur>(); fb && fb->Active()) {
            m_blurOn = true;
            m_blur = {fb->center, fb->focusSize, fb->falloff, std::min(1.f, fb->strength), fb->blurRadius};
        }
    }
    stats.cameras = static_cast<int>(cams.size());

    m_sun.present = m_sun.shadows = false;
    // Emptied even when shadows are off, since the casters are appended to the instance data below
    // in either case.
    m_sun.casters.Clear();
    Light* sun = Light::Sun();
    if (sun) {
        m_sun.present = true;
        m_sun.toSun = -sun->Direction();
        m_sun.color = sun->color * sun->intensity;
        m_sun.shadowStrength = sun->shadowStrength;
        m_sun.shadows = q.shadowMaps && sun->shadows != LightShadows::None && !m_cameras.empty();
    }
    if (m_sun.shadows) {
        // Cover the near part of the main view with one orthographic map, snapped to whole texels
        // so the shadows don't crawl as the camera moves.
        const CameraFrame& main = m_cameras.front();
        const Camera& cam = *main.camera;
        const float dist = std::min(RenderSettings::Get().shadowDistance, cam.farClipPlane);
        const float th = std::tan(glm::radians(cam.fieldOfView) * 0.5f);
        const float hh = dist * th, hw = hh * cam.Aspect();
        // Distance from the box centre to a far corner of the covered view, times 0.8, which gives
        // finer texels but can leave far corners outside. With dist 100, a 60 degree view and
        // 16:9, hh is 57.7, hw is 102.6 and the radius about 102.
        const float radius = std::sqrt(dist * dist * 0.25f + hh * hh + hw * hw) * 0.8f;
        const glm::vec3 center = main.eye + main.forward * (dist * 0.5f);
        const glm::vec3 dir = sun->Direction();
        // lookAt breaks down when up is parallel to the view direction, so a sun within about 8
        // degrees of vertical uses Z instead.
        const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::mat4 view = glm::lookAtLH(center - dir * radius * 2.f, center, up);
        const float texel = 2.f * radius / static_cast<float>(q.shadowMapSize);
        const glm::vec2 lc(view * glm::vec4(center, 1.f));
        const glm::vec2 snapped = glm::floor(lc / texel) * texel;
        view = glm::translate(glm::mat4(1.f), glm::vec3(snapped - lc, 0.f)) * view;
        // The eye sits two radii behind the centre, so a depth range of four radii puts the centre
        // halfway.
        const glm::mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.f, radius * 4.f);
        m_sun.lightViewProj = proj * view;
        // Grows with texel size: a radius of 102.4 on a 2048 map gives texels of 0.1 and a bias of
        // 0.15.
        m_sun.normalBias = texel * 1.5f;
        // Culled against the light's box, not the camera's view, so meshes off screen can still
        // throw shadows into it.
        BuildQueue(MeshRenderer::All(), Frustum::FromMatrix(m_sun.lightViewProj), center - dir * radius * 2.f, dir,
                   cam.cullingMask, QueueKind::Shadow, m_sun.casters);
        stats.shadowCasters = m_sun.casters.visible;
    }

    // One instance buffer for the frame: every camera's matrices, then the shadow casters'.
    m_instanceData.clear();
    // Bases count matrices, not bytes. Two cameras with 100 and 40 instances start at 0 and 100,
    // and the casters at 140.
    for (CameraFrame& cf : m_cameras) {
        cf.instanceBase = static_cast<uint32_t>(m_instanceData.size());
        m_instanceData.insert(m_instanceData.end(), cf.queue.instances.begin(), cf.queue.instances.end());
    }
    m_sun.instanceBase = static_cast<uint32_t>(m_instanceData.size());
    m_instanceData.insert(m_instanceData.end(), m_sun.casters.instances.begin(), m_sun.casters.instances.end());
}

void RenderDevice::UploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    // At least one element is allocated, so the buffer has storage even in an empty frame.
    const auto bytes = static_cast<GLsizeiptr>(std::max<size_t>(1, m_instanceData.size()) * sizeof(glm::mat4));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // orphan last frame's copy
    if (!m_instanceData.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_instanceData.size() * sizeof(glm::mat4)),
                        m_instanceData.data());
    glBindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    const auto pbytes = static_cast<GLsizeiptr>(std::max<size_t>(1, m_particles.size()) * sizeof(ParticleInstance));
    glBufferData(GL_ARRAY_BUFFER, pbytes, nullptr, GL_STREAM_DRAW);
    if (!m_particles.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_particles.size() * sizeof(ParticleInstance)),
                        m_particles.data());
}

// Points the four matrix columns at a batch's first instance, because the instanced draw call used
// here takes no base instance. The mesh's VAO must already be bound, as it records these pointers.
// Instance 140 starts at byte 8960, with columns 16 bytes apart.
void RenderDevice::BindInstances(uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
    const size_t base = static_cast<size_t>(firstInstance) * sizeof(glm::mat4);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kInstanceAttrib + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
}

}  // namespace engine::gl
