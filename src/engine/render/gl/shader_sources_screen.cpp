// Particle, post-process and UI shaders, and the table of every program.
#include "engine/render/gl/shader_sources.h"

namespace engine::gl {

// One triangle covering the screen, made from gl_VertexID (no vertex buffer needed).
extern const char* const kFullscreenVs = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Builds a quad per particle from gl_VertexID 0 to 3, in triangle strip order, so no corner buffer
// is needed. With a_params.z above 0 the quad stretches along its velocity: size 0.2, speed 10 and
// stretch 0.1 give a half length of 0.1 + 0.5 = 0.6. A particle nearly at rest, or one flying
// straight at the eye, has no usable axis or side, so the camera's vectors stand in for a division
// by zero. Otherwise it faces the camera, turned by a_params.x radians. a_params.y picks one of
// four atlas columns: 2 covers u from 0.5 to 0.75.
const char* const kParticleVs = R"(
layout(location = 0) in vec4 a_centerSize;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec4 a_params;
layout(location = 3) in vec3 a_velocity;
uniform mat4 u_viewProj;
uniform vec3 u_camRight;
uniform vec3 u_camUp;
uniform vec3 u_eye;
out vec2 v_uv;
out vec4 v_color;
out float v_dist;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    float half_size = a_centerSize.w * 0.5;
    vec3 center = a_centerSize.xyz;
    vec3 right;
    vec3 up;
    if (a_params.z > 0.0) {
        float speed = length(a_velocity);
        vec3 axis = speed > 1e-4 ? a_velocity / speed : u_camUp;
        vec3 side = cross(axis, normalize(u_eye - center));
        float sl = length(side);
        side = sl > 1e-4 ? side / sl : u_camRight;
        right = side * half_size;
        up = axis * (half_size + speed * a_params.z * 0.5);
    } else {
        float c = cos(a_params.x), s = sin(a_params.x);
        right = (c * u_camRight + s * u_camUp) * half_size;
        up = (c * u_camUp - s * u_camRight) * half_size;
    }
    vec3 world = center + corner.x * right + corner.y * up;
    v_uv = vec2((corner.x * 0.5 + 0.5 + a_params.y) * 0.25, corner.y * 0.5 + 0.5);
    v_color = a_color;
    v_dist = length(u_eye - world);
    gl_Position = u_viewProj * vec4(world, 1.0);
}
)";

// Fog depends on the blend mode. At u_additive 0 the colour fades towards the fog colour; at 1 it
// fades to black, because adding fog colour to the picture would make distant particles glow.
// Alpha is left alone in both cases.
const char* const kParticleFs = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_dist;
uniform sampler2D u_atlas;
uniform vec3 u_fogColor;
uniform float u_fogDensity;
uniform float u_additive;
out vec4 o_color;
void main() {
    vec4 c = v_color * texture(u_atlas, v_uv);
    float d = u_fogDensity * v_dist;
    float fog = exp(-d * d);
    vec3 rgb = mix(mix(u_fogColor, c.rgb, fog), c.rgb * fog, u_additive);
    o_color = vec4(rgb, c.a);
}
)";

// Edge smoothing for the final copy: where the luma contrast round a pixel marks an edge, blend
// along the edge (across the gradient's normal) from two and four taps; flat or low-contrast areas
// and texture detail below the threshold pass through untouched. Goes in as the smoothed
// programs' defines, ahead of the body that calls it.
const char* const kEdgeSmoothing = R"(
#define EDGE_SMOOTHING 1
uniform vec2 u_texel;
float EdgeLuma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 SmoothEdges(sampler2D src, vec2 uv, vec3 centre) {
    // The four diagonal neighbours unfiltered: a software GL fetches them at a fraction of the
    // cost of a filtered read.
    ivec2 top = textureSize(src, 0) - 1;
    ivec2 at = ivec2(uv * vec2(top + 1));
    float lc = EdgeLuma(centre);
    float l00 = EdgeLuma(texelFetch(src, clamp(at + ivec2(-1, -1), ivec2(0), top), 0).rgb);
    float l10 = EdgeLuma(texelFetch(src, clamp(at + ivec2(1, -1), ivec2(0), top), 0).rgb);
    float l01 = EdgeLuma(texelFetch(src, clamp(at + ivec2(-1, 1), ivec2(0), top), 0).rgb);
    float l11 = EdgeLuma(texelFetch(src, clamp(at + ivec2(1, 1), ivec2(0), top), 0).rgb);
    float lo = min(lc, min(min(l00, l10), min(l01, l11)));
    float hi = max(lc, max(max(l00, l10), max(l01, l11)));
    // Along the edge: the luma gradient turned a quarter.
    vec2 dir = vec2((l01 + l11) - (l00 + l10), (l00 + l01) - (l10 + l11));
    float reduce = max((l00 + l10 + l01 + l11) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * u_texel;
    vec3 a = 0.5 * (texture(src, uv - dir * (1.0 / 6.0)).rgb + texture(src, uv + dir * (1.0 / 6.0)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(src, uv - dir * 0.5).rgb + texture(src, uv + dir * 0.5).rgb);
    float lb = EdgeLuma(b);
    vec3 smoothed = lb < lo || lb > hi ? a : b;
    return hi - lo < max(0.0312, hi * 0.125) ? centre : smoothed;
}
)";

// Serves both copy programs: the smoothed one gets SmoothEdges and its macro from kEdgeSmoothing.
// The pixel comes back unchanged while the luma contrast round it is under an eighth of the
// brightest sample, or under 0.0312 in the dark: a maximum of 0.8 needs a contrast of 0.1. Alpha
// is written as 1, whatever the scene texture holds.
const char* const kCopyFs = R"(
in vec2 v_uv;
uniform sampler2D u_src;
out vec4 o_color;
void main() {
    vec3 c = texture(u_src, v_uv).rgb;
#ifdef EDGE_SMOOTHING
    c = SmoothEdges(u_src, v_uv, c);
#endif
    o_color = vec4(c, 1.0);
}
)";

// Nine-tap Gaussian folded into five bilinear fetches along u_step.
const char* const kBlurFs = R"(
in vec2 v_uv;
uniform sampler2D u_src;
uniform vec2 u_step;
out vec4 o_color;
void main() {
    vec3 c = texture(u_src, v_uv).rgb * 0.2270270270;
    c += texture(u_src, v_uv + u_step * 1.3846153846).rgb * 0.3162162162;
    c += texture(u_src, v_uv - u_step * 1.3846153846).rgb * 0.3162162162;
    c += texture(u_src, v_uv + u_step * 3.2307692308).rgb * 0.0702702703;
    c += texture(u_src, v_uv - u_step * 3.2307692308).rgb * 0.0702702703;
    o_color = vec4(c, 1.0);
}
)";

// Same mask as FocusBlur::BlurAmountAt.
const char* const kFocusFs = R"(
in vec2 v_uv;
uniform sampler2D u_sharp;
uniform sampler2D u_blurred;
uniform vec2 u_center;
uniform float u_aspect;
uniform float u_focusSize;
uniform float u_falloff;
uniform float u_strength;
out vec4 o_color;
void main() {
    vec2 d = (v_uv - u_center) * 2.0;
    d.x *= u_aspect;
    float t = clamp((length(d) - u_focusSize) / max(u_falloff, 1e-4), 0.0, 1.0);
    float amount = t * t * (3.0 - 2.0 * t) * u_strength;
    vec3 sharp = texture(u_sharp, v_uv).rgb;
#ifdef EDGE_SMOOTHING
    sharp = SmoothEdges(u_sharp, v_uv, sharp);
#endif
    vec3 blurred = texture(u_blurred, v_uv).rgb;
    o_color = vec4(mix(sharp, blurred, amount), 1.0);
}
)";

// Maps UI units with the origin at top left to clip space, where y points up: on an 800x600 screen
// (0,0) goes to (-1,1) and (800,600) to (1,-1). Both sides of u_screen must be above zero, which
// UiPass ensures.
const char* const kUiVs = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// The output alpha is straight, not multiplied into the colour, since UiPass blends with
// GL_SRC_ALPHA.
const char* const kUiFs = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() { o_color = v_color * texture(u_tex, v_uv); }
)";

// The array's length is unknown here, so it can be indexed but not measured with sizeof.
extern const ShaderSource kSceneSources[];

// Rows follow ProgramId from Particles onwards, so a new program has to go in at the same place in
// both. The smoothed rows reuse the plain bodies and differ only in what is put ahead of them.
static const ShaderSource kScreenSources[] = {
    {"particles", kParticleVs, kParticleFs, ""},
    {"copy", kFullscreenVs, kCopyFs, ""},
    {"blur", kFullscreenVs, kBlurFs, ""},
    {"focus", kFullscreenVs, kFocusFs, ""},
    {"ui", kUiVs, kUiFs, ""},
    {"copy_smoothed", kFullscreenVs, kCopyFs, kEdgeSmoothing},
    {"focus_smoothed", kFullscreenVs, kFocusFs, kEdgeSmoothing},
};

// Finds a program's row by position alone, without comparing names. The id must be a real program,
// below Count, as the index isn't checked. The reference is to a static table and stays valid.
const ShaderSource& Source(ProgramId id) {
    const int i = static_cast<int>(id);
    // Particles is the first id of the screen table, so its value, 6, is also the number of scene
    // rows.
    constexpr int scene = static_cast<int>(ProgramId::Particles);
    // Sky is 4 and reads scene row 4; Ui is 10 and reads screen row 10 - 6 = 4.
    return i < scene ? kSceneSources[i] : kScreenSources[i - scene];
}

}  // namespace engine::gl
