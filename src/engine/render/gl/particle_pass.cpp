// Particles: packed per camera into one instance buffer, drawn as camera-facing quads.
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl/render_device.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::gl {
namespace {

// Clamps first, so out-of-range colours saturate instead of wrapping: 0.5 gives 128, 1.7 gives
// 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

// A repeatable pseudo-random value in 0..1 for a grid point. The arithmetic is unsigned, so
// overflow simply wraps.
float Hash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h & 0xffff) / 65535.f;
}

// Blends the hashes of the four surrounding grid points. The smoothstep weights flatten the slope
// at the grid lines and so hide the cells: a fraction of 0.25 becomes about 0.156. On a grid point
// the result is that point's own hash.
float ValueNoise(float x, float y) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Hash(ix, iy), b = Hash(ix + 1, iy), c = Hash(ix, iy + 1), d = Hash(ix + 1, iy + 1);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

}  // namespace

// Builds four 64x64 cells side by side, 256x64 in all. PackParticles() passes the look's number as
// the cell, so the order of the cases has to match that enum.
std::shared_ptr<engine::Texture> MakeParticleAtlas() {
    constexpr int kCell = 64;
    auto t = std::make_shared<engine::Texture>();
    t->width = kCell * 4;
    t->height = kCell;
    t->rgba.assign(static_cast<size_t>(t->width) * t->height * 4, 0);
    for (int cell = 0; cell < 4; ++cell) {
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                // Texel centres mapped to -1..1 within the cell. The outermost ones land at about
                // 0.984 either way, never on the edge itself.
                const float u = (x + 0.5f) / kCell * 2.f - 1.f, v = (y + 0.5f) / kCell * 2.f - 1.f;
                const float r = std::sqrt(u * u + v * v);
                float a = 0.f, shade = 1.f;
                switch (cell) {
                    case 0: {  // soft dot
                        // Falls smoothly to zero at the rim: at r = 0.5, k is 0.75 and alpha
                        // 0.5625.
                        const float k = std::max(0.f, 1.f - r * r);
                        a = k * k;
                        break;
                    }
                    case 1: {  // puff: a soft blob broken up by noise
                        // The weights add up to 1, so n stays in 0..1. The coarse layer shapes the
                        // puff and the finer one roughens it.
                        const float n = 0.6f * ValueNoise(u * 3.f + 7.f, v * 3.f + 3.f) +
                                        0.4f * ValueNoise(u * 7.f + 1.f, v * 7.f + 9.f);
                        // Full strength up to r = 0.4, then fading to nothing at r = 1.
                        const float edge = std::clamp((1.f - r) / 0.6f, 0.f, 1.f);
                        a = edge * edge * std::clamp(0.35f + 0.9f * n, 0.f, 1.f);
                        shade = 0.8f + 0.2f * n;
                        break;
                    }
                    case 2: {  // spark: a bright core, long along v
                        // The factor 6 narrows the shape: it ends at about 0.41 along u but
                        // reaches 1 along v.
                        const float k = std::max(0.f, 1.f - std::sqrt(u * u * 6.f + v * v));
                        a = std::min(1.f, k * 1.6f);
                        break;
                    }
                    default: {  // square with a soft rim and a darker border
                        const float m = std::max(std::abs(u), std::abs(v));
                        // Opaque up to 0.90 and gone by 0.96, so the cell's outermost texels stay
                        // clear and nothing leaks into the neighbour.
                        a = std::clamp((0.96f - m) / 0.06f, 0.f, 1.f);
                        shade = m > 0.75f ? 0.82f : 1.f;
                        break;
                    }
                }
                uint8_t* px = &t->rgba[(static_cast<size_t>(y) * t->width + cell * kCell + x) * 4];
                px[0] = px[1] = px[2] = ToByte(shade);
                px[3] = ToByte(a);
            }
        }
    }
    return t;
}

// Appends this camera's visible particles to m_particles and notes them as runs in cf. It clears
// the runs but not m_particles, and DrawParticles() uses the same indices into m_particleVbo, so
// the instances must be in that buffer before drawing.
void RenderDevice::PackParticles(CameraFrame& cf, bool warm) {
    cf.particleRuns.clear();
    struct Visible {
        ParticleSystem* ps;
        float depth;
    };
    std::vector<Visible> visible;
    const Frustum frustum = Frustum::FromMatrix(cf.viewProj);
    for (ParticleSystem* ps : ParticleSystem::All()) {
        if (ps->ParticleCount() == 0) continue;
        // The mask keeps the shift within 0..31, the range defined for a 32-bit value.
        if (!(cf.camera->cullingMask & (1u << (ps->gameObject()->Layer() & 31)))) continue;
        const Bounds& b = ps->ParticleBounds();
        if (!frustum.Intersects(b)) continue;
        visible.push_back({ps, glm::dot(b.Center() - cf.eye, cf.forward)});
    }
    // Far systems come first so that nearer ones blend over them. Equal depths keep their order,
    // which avoids flicker between frames.
    std::stable_sort(visible.begin(), visible.end(), [](const Visible& a, const Visible& b) { return a.depth > b.depth; });
    cf.particleSystems = static_cast<int>(visible.size());

    // Closes the stretch of instances from `first` to the end. An empty stretch adds no run.
    auto addRun = [&](uint32_t first, bool additive) {
        const auto count = static_cast<uint32_t>(m_particles.size()) - first;
        if (count == 0) return;
        if (!cf.particleRuns.empty()) {
            ParticleRun& last = cf.particleRuns.back();
            // Neighbouring stretches with the same blend share a draw call: 10 alpha particles at
            // 0 and 5 more at 10 become one run of 15.
            if (last.additive == additive && last.first + last.count == first) {
                last.count += count;
                return;
            }
        }
        cf.particleRuns.push_back({first, count, additive});
    };

    for (const Visible& v : visible) {
        const ParticleSettings& s = v.ps->settings;
        const bool local = s.simulationSpace == ParticleSpace::Local;
        const glm::mat4 m = v.ps->SimulationToWorld();
        const glm::mat3 rot(m);
        const float cell = static_cast<float>(static_cast<int>(s.look));
        // Zero marks a particle that is not stretched, so a stretched one is kept just above it.
        const float stretch = s.align == ParticleAlign::Stretched ? std::max(1e-3f, s.stretch) : 0.f;
        const auto first = static_cast<uint32_t>(m_particles.size());
        for (const Particle& p : v.ps->Particles()) {
            ParticleInstance inst;
            const glm::vec3 pos = local ? glm::vec3(m * glm::vec4(p.position, 1.f)) : p.position;
            inst.centerSize = glm::vec4(pos, p.size);
            inst.color[0] = ToByte(p.color.r);
            inst.color[1] = ToByte(p.color.g);
            inst.color[2] = ToByte(p.color.b);
            inst.color[3] = ToByte(p.color.a);
            inst.params = glm::vec4(glm::radians(p.rotation), cell, stretch, 0.f);
            // Velocity is a direction, so it takes the matrix's rotation and scale but not its
            // translation.
            inst.velocity = local ? rot * p.velocity : p.velocity;
            m_particles.push_back(inst);
        }
        // Alpha blending depends on order, so particles go far to near within their system.
        // Additive ones sum to the same result in any order and skip the sort.
        if (s.blend == ParticleBlend::Alpha) {
            const glm::vec3 eye = cf.eye, fwd = cf.forward;
            std::sort(m_particles.begin() + first, m_particles.end(), [&](const ParticleInstance& a, const ParticleInstance& b) {
                return glm::dot(glm::vec3(a.centerSize) - eye, fwd) > glm::dot(glm::vec3(b.centerSize) - eye, fwd);
            });
        }
        addRun(first, s.blend == ParticleBlend::Additive);
    }
    if (warm) {
        // Two tiny invisible quads, one per blend, so both pipelines exist before play starts.
        for (int i = 0; i < 2; ++i) {
            const auto first = static_cast<uint32_t>(m_particles.size());
            ParticleInstance inst{};
            inst.centerSize = glm::vec4(cf.eye + cf.forward * 5.f, 0.01f);
            inst.params = glm::vec4(0.f, 0.f, i ? 0.f : 0.05f, 0.f);
            m_particles.push_back(inst);
            // The two quads differ in blend, so they can never merge with each other and each
            // pipeline gets a draw.
            addRun(first, i == 1);
        }
    }
}

// Draws the runs in their stored order, which carries the far-to-near sorting. With no runs it
// returns before touching any GL state.
void RenderDevice::DrawParticles(const CameraFrame& cf, const RenderSettings& rs, RenderStats& stats) {
    if (cf.particleRuns.empty()) return;
    GlProgram& p = Program(ProgramId::Particles);
    p.Use();
    p.Set("u_viewProj", cf.viewProj);
    p.Set("u_camRight", cf.right);
    p.Set("u_camUp", cf.up);
    p.Set("u_eye", cf.eye);
    p.Set("u_fogColor", rs.fogColor);
    p.Set("u_fogDensity", rs.fog ? rs.fogDensity : 0.f);
    p.Set("u_atlas", 0);
    // The unit is chosen first because the cache may bind the texture to upload it, and that would
    // disturb another unit.
    glActiveTexture(GL_TEXTURE0);
    // The Ui use brings no mip chain, whose small levels would mix neighbouring atlas cells.
    glBindTexture(GL_TEXTURE_2D, m_cache->Texture(m_particleAtlas, TextureUse::Ui));
    glEnable(GL_BLEND);
    // Particles write no depth, or a near one would cut holes into those drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_particleVbo);
    const GLsizei stride = sizeof(ParticleInstance);
    for (const ParticleRun& run : cf.particleRuns) {
        // ES 3.0 has no draw call with a base instance, so the attribute pointers are moved to the
        // run's first instance instead. A run starting at 100 begins 100 *
        // sizeof(ParticleInstance) bytes in.
        const size_t base = static_cast<size_t>(run.first) * sizeof(ParticleInstance);
        auto at = [&](size_t off) { return reinterpret_cast<void*>(base + off); };
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, centerSize)));
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(ParticleInstance, color)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, params)));
        glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(ParticleInstance, velocity)));
        // Additive runs add their light to the picture; alpha runs cover what lies behind them.
        glBlendFunc(GL_SRC_ALPHA, run.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        p.Set("u_additive", run.additive ? 1.f : 0.f);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(run.count));
        ++stats.drawCalls;
        stats.particles += static_cast<int>(run.count);
    }
    stats.particleSystems += cf.particleSystems;
    // Puts depth writes, blending and culling back for the passes that follow. With depth writes
    // left off, even a later depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace engine::gl
