#pragma once
// Smooth 2-D gradient noise in [0, 1], 0.5 on every integer lattice point, the same everywhere for
// the same coordinates (no state, no seed): the shake's noise source.
namespace noise {

float Perlin(float x, float y);

}  // namespace noise
