#pragma once
// The pictures of the built-in particle shapes: 64 x 64 white images whose alpha carries the shape
// (the sphere is shaded in grey), drawn at start-up so that a particle's colour tints them.
#include <cstdint>

constexpr int32_t kParticleShapeSide = 64;

// Writes the shape's 64 x 64 pixels (0xAARRGGBB, rows top-down); false, writing nothing, for a
// shape outside 0..13.
bool ParticleShape_Pixels(int32_t shape, uint32_t* pixels);
