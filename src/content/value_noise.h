#pragma once
// Hashing and tileable value noise for the textures the content paints in code.
namespace content {

// A repeatable value in [0, 1] for a lattice point and a seed.
float LatticeHash(int x, int y, int seed);
// Tileable value noise, `period` cells across (the pattern repeats every `period` cells).
float ValueNoise(float x, float y, int period, int seed);

}  // namespace content
