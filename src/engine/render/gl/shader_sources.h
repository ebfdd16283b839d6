#pragma once
// GLSL bodies without a version line; GlProgram prepends "#version 330 core" or "#version 300 es"
// with precision qualifiers, so every body must stay inside the common subset of the two
// (explicit float literals, no implicit int-to-float conversions, no desktop-only built-ins).
namespace engine::gl {

struct ShaderSource {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* defines;  // extra lines after the prelude, may be empty
};

// Every program the renderer uses, for Prewarm and the dialect check.
enum class ProgramId {
    Lit,
    LitShadowed,
    Unlit,
    Depth,
    Sky,
    SkyRidges,
    Particles,
    Copy,
    Blur,
    FocusComposite,
    Ui,
    CopySmoothed,
    FocusCompositeSmoothed,
    Count
};

const ShaderSource& Source(ProgramId id);

}  // namespace engine::gl
