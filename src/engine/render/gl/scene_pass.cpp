// Shadow map, meshes and sky for each camera.
#include "engine/core/context.h"
#include "engine/render/camera.h"
#include "engine/render/gl/render_device.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality.h"

#include <algorithm>

namespace engine::gl {

// Draws the casters' depth as seen from the sun, using the matrix and queue from Gather and the
// matrices already uploaded. It leaves the shadow framebuffer and viewport set, so the caller has
// to rebind its own.
void RenderDevice::ShadowPass(RenderStats& stats) {
    const int size = m_shadow.Size() ? m_shadow.Size() : 0;
    const int want = QualitySettings::Current().shadowMapSize;
    if (size != want) m_shadow.Ensure(want);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadow.Fbo());
    glViewport(0, 0, want, want);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // glClear skips depth while the mask is off, which would leave the last map's depths in place.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Back faces into the map: lit faces then never shadow themselves; a little offset for the rest.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depth away from the light by a slope part (1.5) and a constant part (2 units).
    glPolygonOffset(1.5f, 2.f);
    GlProgram& p = Program(ProgramId::Depth);
    p.Use();
    p.Set("u_viewProj", m_sun.lightViewProj);
    // Only the opaque list is drawn, so nothing in a transparent list would cast a shadow.
    for (const DrawBatch& b : m_sun.casters.opaque) {
        const MeshGpu& g = m_cache->Mesh(b.first->mesh);
        // A mirroring transform reverses triangle winding, so the front face is flipped to match;
        // otherwise culling would remove the wrong side.
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        glBindVertexArray(g.vao);
        BindInstances(m_sun.instanceBase + b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
}

void RenderDevice::SetMeshUniforms(GlProgram& p, const CameraFrame& cf, const RenderSettings& rs,
                                   const QualityProfile& q) {
    p.Set("u_viewProj", cf.viewProj);
    p.Set("u_eye", cf.eye);
    // With no sun the colour is black, so the light adds nothing, while the direction stays a
    // valid unit vector.
    p.Set("u_sunDir", m_sun.present ? m_sun.toSun : glm::vec3(0, 1, 0));
    p.Set("u_sunColor", m_sun.present ? m_sun.color : glm::vec3(0.f));
    p.Set("u_ambSky", rs.ambientSkyColor * rs.ambientIntensity);
    p.Set("u_ambGround", rs.ambientGroundColor * rs.ambientIntensity);
    p.Set("u_fogColor", rs.fogColor);
    // Fog is switched off by a density of 0, so the same program serves both cases.
    p.Set("u_fogDensity", rs.fog ? rs.fogDensity : 0.f);
    p.Set("u_specular", q.specular ? 1.f : 0.f);
    p.Set("u_lightViewProj", m_sun.lightViewProj);
    p.Set("u_normalBias", m_sun.shadows ? m_sun.normalBias : 0.f);
    p.Set("u_albedo", 0);
    if (m_sun.shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m_shadow.Texture());
        // Back to unit 0, because DrawBatches binds the albedo texture without choosing a unit.
        glActiveTexture(GL_TEXTURE0);
        p.Set("u_shadowMap", 1);
        p.Set("u_shadowTexel", glm::vec2(1.f / static_cast<float>(m_shadow.Size())));
        p.Set("u_shadowStrength", m_sun.shadowStrength);
    }
}

// Draws the batches in the order given and switches program only when the shader kind changes.
// Uniforms belong to a program, so the camera-wide ones are sent again after each switch, while
// material values are sent for every batch.
void RenderDevice::DrawBatches(CameraFrame& cf, const std::vector<DrawBatch>& batches, bool transparent,
                               RenderStats& stats) {
    const RenderSettings& rs = RenderSettings::Get();
    const QualityProfile& q = QualitySettings::Current();
    GlProgram* current = nullptr;
    for (const DrawBatch& b : batches) {
        const Material& m = *b.material;
        // The choice between the two lit programs depends on the whole frame's shadows; a batch
        // that receives none still uses the shadowed one, with u_receive at 0.
        const ProgramId id = m.shader == ShaderKind::Unlit ? ProgramId::Unlit
                             : m_sun.shadows              ? ProgramId::LitShadowed
                                                          : ProgramId::Lit;
        GlProgram& p = Program(id);
        if (&p != current) {
            current = &p;
            p.Use();
            SetMeshUniforms(p, cf, rs, q);
        }
        glBindTexture(GL_TEXTURE_2D, m.texture ? m_cache->Texture(m.texture, TextureUse::Material) : m_cache->White());
        p.Set("u_color", m.color);
        p.Set("u_emission", m.emission);
        p.Set("u_gloss", m.glossiness);
        p.Set("u_tiling", m.textureTiling);
        if (id == ProgramId::LitShadowed) p.Set("u_receive", b.receiveShadows ? 1.f : 0.f);
        if (transparent)
            glBlendFunc(GL_SRC_ALPHA, m.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        const MeshGpu& g = m_cache->Mesh(b.first->mesh);
        glBindVertexArray(g.vao);
        // Both offsets count matrices: a camera starting at 100 with a batch at 3 reads from
        // matrix 103.
        BindInstances(cf.instanceBase + b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
        ++stats.batches;
        stats.instances += static_cast<int>(b.count);
    }
}

// Draws one camera into the bound scene target: clear, opaque meshes, sky, transparent meshes,
// then particles. Cameras share that target, so each clears only its own rectangle.
void RenderDevice::CameraPass(CameraFrame& cf, const RenderSettings& rs, const QualityProfile& /*q*/,
                              RenderStats& stats) {
    const Camera& cam = *cf.camera;
    glViewport(cf.viewport.x, cf.viewport.y, cf.viewport.z, cf.viewport.w);
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport but obeys the scissor box, which keeps this clear off other
    // cameras' areas.
    glScissor(cf.viewport.x, cf.viewport.y, cf.viewport.z, cf.viewport.w);
    glDepthMask(GL_TRUE);
    const bool sky = cam.clearFlags == CameraClear::Skybox && rs.skybox && rs.skybox->shader == ShaderKind::Sky;
    GLbitfield clear = 0;
    if (cam.clearFlags == CameraClear::Skybox || cam.clearFlags == CameraClear::SolidColor) {
        // Under a skybox with fog on, the clear uses the fog colour; in the other cases it is the
        // camera's background.
        const glm::vec4 c = cam.clearFlags == CameraClear::Skybox && rs.fog ? glm::vec4(rs.fogColor, 1.f) : cam.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        clear |= GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
    } else if (cam.clearFlags == CameraClear::Depth) {
        // Colour is kept, so this camera draws on top of what earlier ones left. Any other flag
        // clears nothing.
        clear |= GL_DEPTH_BUFFER_BIT;
    }
    if (clear) glClear(clear);
    glDisable(GL_SCISSOR_TEST);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    DrawBatches(cf, cf.queue.opaque, false, stats);
    // The sky goes after opaque meshes: the depth test then skips every pixel they already cover.
    if (sky) DrawSky(cf, rs, stats);
    if (!cf.queue.transparent.empty()) {
        glEnable(GL_BLEND);
        // Transparent surfaces are still hidden by opaque ones but write no depth, so they can't
        // cut each other out.
        glDepthMask(GL_FALSE);
        DrawBatches(cf, cf.queue.transparent, true, stats);
        glDepthMask(GL_TRUE);
    }
    DrawParticles(cf, rs, stats);
    // A mirrored batch may have left this at counter-clockwise.
    glFrontFace(GL_CW);
}

// Renders a one pixel high table through a temporary framebuffer. It needs the built programs and
// m_emptyVao, and leaves framebuffer 0 bound with a changed viewport.
void RenderDevice::BuildSkyRidges() {
    // The mountains' outline costs two noise sums a pixel; as a table it is one texture read, and
    // the same GPU computes it, so the outline stays as it was.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Width is kept between 1024 and 4096: a limit of 16384 gives 4096, and one of 2048 gives
    // 2048.
    const int width = std::min(4096, std::max(1024, static_cast<int>(maxSize)));
    glGenTextures(1, &m_skyRidges);
    glBindTexture(GL_TEXTURE_2D, m_skyRidges);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);  // round the horizon
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_skyRidges, 0);
    glViewport(0, 0, width, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    Program(ProgramId::SkyRidges).Use();
    glBindVertexArray(m_emptyVao);
    // Three vertices with no attributes: the vertex shader has to make the positions itself. A
    // core profile still wants a VAO bound.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Deletes only the framebuffer; the texture it drew into lives on in m_skyRidges.
    glDeleteFramebuffers(1, &fbo);
}

void RenderDevice::DrawSky(const CameraFrame& cf, const RenderSettings& rs, RenderStats& stats) {
    const Material& m = *rs.skybox;
    GlProgram& p = Program(ProgramId::Sky);
    p.Use();
    // Dropping the translation leaves only the camera's rotation, so the sky stays put however far
    // the camera moves.
    const glm::mat4 rotOnly = glm::mat4(glm::mat3(cf.view));
    p.Set("u_invViewProj", glm::inverse(cf.proj * rotOnly));
    auto color = [&](const char* uniform, const char* prop, glm::vec3 fallback) {
        p.Set(uniform, glm::vec3(m.GetColor(prop, glm::vec4(fallback, 1.f))));
    };
    color("u_zenith", "_ZenithColor", {0.2f, 0.42f, 0.78f});
    color("u_horizon", "_HorizonColor", {0.72f, 0.82f, 0.92f});
    color("u_ground", "_GroundColor", {0.42f, 0.4f, 0.37f});
    color("u_mountain", "_MountainColor", {0.4f, 0.48f, 0.58f});
    color("u_cloud", "_CloudColor", {1.f, 1.f, 1.f});
    p.Set("u_sunDir", m_sun.present ? m_sun.toSun : glm::vec3(0, 1, 0));
    p.Set("u_sunColor", m_sun.present ? m_sun.color : glm::vec3(0.f));
    p.Set("u_fogColor", rs.fogColor);
    p.Set("u_fogAmount", rs.fog ? 1.f : 0.f);
    p.Set("u_rotation", glm::radians(m.GetFloat("_Rotation", 0.f)));
    p.Set("u_cloudCover", m.GetFloat("_CloudCover", 0.45f));
    p.Set("u_mountainHeight", glm::radians(m.GetFloat("_MountainHeight", 4.f)));
    Context* c = Context::TryGet();
    // Without a context the time is 0 and the clouds stand still.
    const double t = c ? c->GetClock().GameTime() : 0.0;
    // Wrapped in double before narrowing, so the float stays precise in long sessions: 123456
    // seconds at 0.01 gives 1234.56, sent as 234.56.
    p.Set("u_cloudOffset", static_cast<float>(std::fmod(t * m.GetFloat("_CloudSpeed", 0.01f), 1000.0)));
    p.Set("u_ridges", 2);
    // Unit 0 holds albedo and unit 1 the shadow map, so the table gets unit 2.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, m_skyRidges);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    // Lets a sky fragment at exactly the cleared depth of 1 pass, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    // The state CameraPass set up is put back, because transparent meshes and the next camera's
    // clear rely on it.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

}  // namespace engine::gl
