// Mesh, shadow and sky shaders.
#include "engine/render/gl/shader_sources.h"

namespace engine::gl {

// Defined with the screen shaders. A const at namespace scope is private to its source file by
// default, hence extern on both sides.
extern const char* const kFullscreenVs;

// Places an instanced mesh; the model matrix arrives as four columns in locations 3 to 6.
// Cofactors keep normals perpendicular under uneven scale: stretching x by 2 turns normal (1,1,0)
// into (1,2,0), at right angles to the stretched tangent (2,-1,0). A mirroring matrix would turn
// them inward, which flip undoes. v_normal is not unit length, so users must normalize it.
// u_normalBias moves only the shadow lookup off the surface, not the drawn position.
const char* const kMeshVs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
uniform vec2 u_tiling;
uniform float u_normalBias;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_shadowPos;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // Cofactor matrix: the inverse transpose up to scale, without a per-vertex inverse.
    mat3 m = mat3(model);
    vec3 c0 = cross(m[1], m[2]);
    float flip = dot(m[0], c0) < 0.0 ? -1.0 : 1.0;
    v_normal = (c0 * a_normal.x + cross(m[2], m[0]) * a_normal.y + cross(m[0], m[1]) * a_normal.z) * flip;
    v_worldPos = world.xyz;
    v_uv = a_uv * u_tiling;
    v_shadowPos = u_lightViewProj * vec4(world.xyz + normalize(v_normal) * u_normalBias, 1.0);
    gl_Position = u_viewProj * world;
}
)";

// Lights a surface with sun, ambient and fog. u_sunDir must be a unit vector towards the sun.
// SunVisibility averages four depth comparisons; points outside the map count as lit, and shadows
// fade over its outer 5% so that no border shows. With strength 0.85, full receive and no
// visibility, lit is 0.15 and ambient is untouched. The highlight exponent runs from 2 at gloss 0
// to 1024 at gloss 1. Fog at density 0.006 and 100 units keeps exp(-0.36), about 70% of the
// colour; emission is added afterwards, so fog never dims it.
const char* const kLitFs = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_shadowPos;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_gloss;
uniform float u_specular;
uniform sampler2D u_albedo;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_ambSky;
uniform vec3 u_ambGround;
uniform vec3 u_eye;
uniform vec3 u_fogColor;
uniform float u_fogDensity;
#ifdef SHADOWS
uniform sampler2DShadow u_shadowMap;
uniform vec2 u_shadowTexel;
uniform float u_shadowStrength;
uniform float u_receive;
float SunVisibility() {
    vec3 p = v_shadowPos.xyz / v_shadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float s = texture(u_shadowMap, vec3(p.xy + vec2(-0.6, -0.6) * u_shadowTexel, p.z));
    s += texture(u_shadowMap, vec3(p.xy + vec2(0.6, -0.6) * u_shadowTexel, p.z));
    s += texture(u_shadowMap, vec3(p.xy + vec2(-0.6, 0.6) * u_shadowTexel, p.z));
    s += texture(u_shadowMap, vec3(p.xy + vec2(0.6, 0.6) * u_shadowTexel, p.z));
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = smoothstep(0.0, 0.05, min(edge.x, edge.y));
    return mix(1.0, s * 0.25, fade);
}
#endif
out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    vec4 albedo = u_color * texture(u_albedo, v_uv);
    float ndl = max(dot(n, u_sunDir), 0.0);
    float lit = 1.0;
#ifdef SHADOWS
    lit = mix(1.0, SunVisibility(), u_shadowStrength * u_receive);
#endif
    vec3 ambient = mix(u_ambGround, u_ambSky, n.y * 0.5 + 0.5);
    vec3 toEye = u_eye - v_worldPos;
    float dist = length(toEye);
    vec3 h = normalize(u_sunDir + toEye / max(dist, 1e-4));
    float power = exp2(1.0 + 9.0 * u_gloss);
    float spec = pow(max(dot(n, h), 0.0), power) * u_gloss * u_specular * step(0.0, ndl);
    vec3 col = albedo.rgb * (ambient + u_sunColor * (ndl * lit)) + u_sunColor * (spec * lit);
    float fog = exp(-(u_fogDensity * dist) * (u_fogDensity * dist));
    col = mix(u_fogColor, col, fog) + u_emission;
    o_color = vec4(col, albedo.a);
}
)";

// Colour times texture with the same squared exponential fog as kLitFs, so lit and unlit surfaces
// at one distance fade alike. The inputs must match the types of kMeshVs's outputs, because the
// two are linked together.
const char* const kUnlitFs = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_shadowPos;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform sampler2D u_albedo;
uniform vec3 u_eye;
uniform vec3 u_fogColor;
uniform float u_fogDensity;
out vec4 o_color;
void main() {
    vec4 c = u_color * texture(u_albedo, v_uv);
    float d = u_fogDensity * length(u_eye - v_worldPos);
    o_color = vec4(mix(u_fogColor, c.rgb, exp(-d * d)) + u_emission, c.a);
}
)";

// Position only, for drawing depth. The attribute locations must stay those of kMeshVs, with 1 and
// 2 left unused, so that one vertex layout suits both.
const char* const kDepthVs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
uniform mat4 u_viewProj;
void main() {
    gl_Position = u_viewProj * mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
}
)";

// Depth comes from the rasterizer, as the shader doesn't write gl_FragDepth; the constant white
// carries no information.
const char* const kDepthFs = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// The sky's noise, shared by the sky and the table of its mountain ridges (goes in as their
// defines, ahead of the body).
const char* const kSkyNoise = R"(
float Hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = Hash(i), b = Hash(i + vec2(1.0, 0.0)), c = Hash(i + vec2(0.0, 1.0)), d = Hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}
float Fbm(vec2 p) {
    float v = 0.0;
    float a = 0.5;
    for (int i = 0; i < 5; ++i) {
        v += a * Noise(p);
        p = p * 2.03 + vec2(1.7, 9.2);
        a *= 0.5;
    }
    return v;
}
)";

// The two mountain rings' heights (0..1) by azimuth, one texel per step round the horizon, each
// split over two 8-bit channels (high, low). Drawn once: they depend on nothing but the azimuth.
const char* const kSkyRidgesFs = R"(
in vec2 v_uv;
out vec4 o_color;
// Sampled on a circle so the ring has no seam.
float Ridge(vec2 around, float scale, float seed) {
    return Fbm(around * scale + vec2(seed, seed * 1.3));
}
vec2 Split(float v) {
    float hi = floor(v * 255.0) / 255.0;
    return vec2(hi, (v - hi) * 255.0);
}
void main() {
    float az = (v_uv.x - 0.5) * 6.28318530718;
    vec2 around = vec2(cos(az), sin(az));
    o_color = vec4(Split(Ridge(around, 2.2, 3.0)), Split(Ridge(around, 4.5, 11.0)));
}
)";

// Turns each pixel into a direction by unprojecting its far-plane point, so u_invViewProj must
// come from a view without translation. u_rotation turns clouds and mountains, but the sun uses
// the unrotated view and stays in line with u_sunDir. Adding 0.15 to y keeps cloud coordinates
// finite at the horizon. The ridge lookup inverts the azimuth mapping of kSkyRidgesFs and rejoins
// the two bytes: 0.5 is stored as 127/255 and 0.5, and 0.498 + 0.5/255 gives 0.5 again. The near
// ridge is drawn after the far one to cover it, then ground and haze go over both.
const char* const kSkyFs = R"(
in vec2 v_uv;
uniform mat4 u_invViewProj;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_mountain;
uniform vec3 u_cloud;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform vec3 u_fogColor;
uniform float u_fogAmount;
uniform float u_rotation;
uniform float u_cloudCover;
uniform float u_mountainHeight;
uniform float u_cloudOffset;
uniform sampler2D u_ridges;
out vec4 o_color;
void main() {
    vec4 w = u_invViewProj * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
    vec3 view = normalize(w.xyz / w.w);
    float c = cos(u_rotation), s = sin(u_rotation);
    vec3 dir = vec3(c * view.x - s * view.z, view.y, s * view.x + c * view.z);
    float y = dir.y;
    vec3 col = mix(u_horizon, u_zenith, pow(clamp(y, 0.0, 1.0), 0.5));
    if (y > 0.0) {
        vec2 uv = dir.xz / (y + 0.15) * 1.3 + vec2(u_cloudOffset, 0.0);
        float n = Fbm(uv);
        float edge = 1.0 - u_cloudCover;
        float cover = smoothstep(edge, edge + 0.22, n) * smoothstep(0.0, 0.2, y);
        vec3 cloud = u_cloud * (0.78 + 0.22 * smoothstep(edge, edge + 0.4, Fbm(uv * 1.7 + 3.1)));
        col = mix(col, cloud, cover * 0.92);
    }
    float sd = max(dot(view, u_sunDir), 0.0);
    col += u_sunColor * (pow(sd, 800.0) * 3.0 + pow(sd, 10.0) * 0.18);
    float elev = asin(clamp(y, -1.0, 1.0));
    float az = atan(dir.z, dir.x);
    vec4 ridge = texture(u_ridges, vec2(az * 0.159154943092 + 0.5, 0.5));
    float far = u_mountainHeight * (0.45 + 0.9 * (ridge.x + ridge.y / 255.0));
    float near = u_mountainHeight * (0.1 + 0.7 * (ridge.z + ridge.w / 255.0));
    if (elev < far) col = mix(u_mountain, u_horizon, 0.45 + 0.25 * clamp(elev / max(far, 1e-3), 0.0, 1.0));
    if (elev < near) col = mix(u_mountain * 0.8, u_horizon, 0.2 + 0.2 * clamp(elev / max(near, 1e-3), 0.0, 1.0));
    if (y < 0.0) col = mix(col, u_ground, smoothstep(0.0, 0.1, -y));
    float haze = (1.0 - smoothstep(-0.05, 0.25, y)) * u_fogAmount;
    o_color = vec4(mix(col, u_fogColor, haze * 0.6), 1.0);
}
)";

// Source() indexes this table by the raw enum value, so the rows must keep the order of ProgramId
// from Lit to SkyRidges. The fourth column goes ahead of the body: it switches on the shadow code
// or supplies Fbm. Since kFullscreenVs lives in another source file, the table may be filled only
// at start-up, so other static initializers must not call Source().
extern const ShaderSource kSceneSources[] = {
    {"lit", kMeshVs, kLitFs, ""},
    {"lit_shadowed", kMeshVs, kLitFs, "#define SHADOWS 1\n"},
    {"unlit", kMeshVs, kUnlitFs, ""},
    {"depth", kDepthVs, kDepthFs, ""},
    {"sky", kFullscreenVs, kSkyFs, kSkyNoise},
    {"sky_ridges", kFullscreenVs, kSkyRidgesFs, kSkyNoise},
};

}  // namespace engine::gl
