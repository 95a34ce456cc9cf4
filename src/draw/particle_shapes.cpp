/*
 * Computes the shape pictures from formulas. ParticleShape_Pixels walks the grid and hands each
 * pixel's offset from the centre to ShapeTexel, which answers with alpha and grey for packing.
 * Shapes are mostly tests on the distance from the centre or from a line, and clamping such a
 * distance gives an edge that fades over one pixel. The cloudy shapes add noise from fixed seeds,
 * so they come out the same on every run.
 */
#include "draw/particle_shapes.h"

#include <algorithm>
#include <cmath>

#include "draw/particle_types.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kCentre = kParticleShapeSide / 2.0f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A fixed hash of a lattice point, 0..1.
float LatticeValue(int32_t x, int32_t y, uint32_t seed)
{
    // Unsigned on purpose: the products overflow, and unsigned overflow wraps by definition.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Smooth value noise with a lattice `cell` pixels apart, 0..1.
float Noise(float x, float y, float cell, uint32_t seed)
{
    const float gx = x / cell, gy = y / cell;
    const int32_t ix = int32_t(std::floor(gx)), iy = int32_t(std::floor(gy));
    const float fx = gx - float(ix), fy = gy - float(iy);
    // Eases the blend so that its slope is zero at the lattice points and cells join without
    // creases; a fraction of 0.25 weighs about 0.16.
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = LatticeValue(ix, iy, seed) * (1.0f - sx) + LatticeValue(ix + 1, iy, seed) * sx;
    const float bottom = LatticeValue(ix, iy + 1, seed) * (1.0f - sx) + LatticeValue(ix + 1, iy + 1, seed) * sx;
    return top * (1.0f - sy) + bottom * sy;
}

// Coverage of a line through the centre at `angle` radians, `halfWidth` pixels either side.
float Streak(float dx, float dy, float angle, float halfWidth)
{
    const float across = std::fabs(-std::sin(angle) * dx + std::cos(angle) * dy);
    // With halfWidth 1, coverage is full up to 0.5 pixels from the line, half at 1 and gone at
    // 1.5.
    return Clamp01(halfWidth + 0.5f - across);
}

float Star(float dx, float dy, float d)
{
    // The quarter turn puts angle 0 straight up, where the star has a point.
    const float theta = std::atan2(dy, dx) + kPi / 2.0f;
    const float sector = 2.0f * kPi / 5.0f;
    float t = std::fmod(theta, sector);
    // atan2 plus the quarter turn can be as low as -90 degrees, and fmod keeps the sign.
    if (t < 0.0f) t += sector;
    const float towardsPoint = std::fabs(t / sector - 0.5f) * 2.0f;   // 1 at a point, 0 between
    // The edge lies 12 pixels out between points and 30 at a point; 18 degrees off a point,
    // towardsPoint is 0.5 and the edge 16.5.
    const float edge = 12.0f + (30.0f - 12.0f) * towardsPoint * towardsPoint;
    return Clamp01(edge + 0.5f - d);
}

struct Texel {
    float alpha;
    float grey;   // 1 white
};

Texel ShapeTexel(int32_t shape, float dx, float dy)
{
    const float d = std::sqrt(dx * dx + dy * dy);
    const float r = d / kCentre;
    const float x = dx + kCentre, y = dy + kCentre;
    switch (shape) {
    case kShapePixel: return {(std::fabs(dx) < 2.0f && std::fabs(dy) < 2.0f) ? 1.0f : 0.0f, 1.0f};
    case kShapeDisk: return {Clamp01(31.0f - d), 1.0f};
    case kShapeSquare: return {1.0f, 1.0f};
    case kShapeLine: return {std::fabs(dy) < 2.0f ? 1.0f : 0.0f, 1.0f};
    case kShapeStar: return {Star(dx, dy, d), 1.0f};
    case kShapeCircle: return {Clamp01(1.5f - std::fabs(d - 29.0f)), 1.0f};
    case kShapeRing: {
        // Brightest 24 pixels out, falling to about 0.37 at 19 and 29.
        const float t = (d - 24.0f) / 5.0f;
        return {d < 31.0f ? std::exp(-t * t) : 0.0f, 1.0f};
    }
    case kShapeSphere: return {Clamp01(31.0f - d), 1.0f - 0.6f * Clamp01(r * r)};
    case kShapeFlare: {
        const float glow = std::pow(Clamp01(1.0f - r), 3.0f);
        // The larger streak is taken, not the sum, so the crossing is not counted twice.
        const float rays = std::max(Streak(dx, dy, 0.0f, 1.0f), Streak(dx, dy, kPi / 2.0f, 1.0f)) * Clamp01(1.0f - r);
        return {Clamp01(glow + rays), 1.0f};
    }
    case kShapeSpark: {
        float rays = 0.0f;
        // Four lines through the centre, 45 degrees apart, make eight rays.
        for (int k = 0; k < 4; ++k) rays = std::max(rays, Streak(dx, dy, float(k) * kPi / 4.0f, 0.8f));
        return {rays * std::pow(Clamp01(1.0f - r), 2.0f), 1.0f};
    }
    case kShapeExplosion: {
        // Coarse and fine noise with weights adding up to 1, so n stays in 0..1.
        const float n = 0.6f * Noise(x, y, 8.0f, 1) + 0.4f * Noise(x, y, 4.0f, 2);
        return {Clamp01((1.0f - r) * (0.4f + 1.4f * n)), 1.0f};
    }
    case kShapeCloud: {
        const float n = Noise(x, y, 16.0f, 3);
        return {Clamp01(std::pow(Clamp01(1.0f - r), 1.5f) * (0.5f + n)), 1.0f};
    }
    case kShapeSmoke: {
        const float n = 0.5f * Noise(x, y, 8.0f, 4) + 0.5f * Noise(x, y, 3.0f, 5);
        return {Clamp01((1.0f - r) * 1.6f * n), 1.0f};
    }
    case kShapeSnow: {
        float arms = 0.0f;
        for (int k = 0; k < 3; ++k) arms = std::max(arms, Streak(dx, dy, float(k) * kPi / 3.0f, 1.5f));
        return {std::max(arms * (d < 28.0f ? 1.0f : 0.0f), Clamp01(6.0f - d)), 1.0f};
    }
    default: return {0.0f, 0.0f};
    }
}

}  // namespace

bool ParticleShape_Pixels(int32_t shape, uint32_t* pixels)
{
    if (shape < 0 || shape >= kParticleShapeCount) return false;
    for (int32_t row = 0; row < kParticleShapeSide; ++row) {
        for (int32_t column = 0; column < kParticleShapeSide; ++column) {
            // Measured at pixel centres: columns 31 and 32 lie at -0.5 and 0.5, which keeps the
            // pictures symmetrical.
            const float dx = float(column) + 0.5f - kCentre, dy = float(row) + 0.5f - kCentre;
            const Texel texel = ShapeTexel(shape, dx, dy);
            const uint32_t alpha = uint32_t(std::lround(Clamp01(texel.alpha) * 255.0f));
            const uint32_t grey = uint32_t(std::lround(Clamp01(texel.grey) * 255.0f));
            pixels[row * kParticleShapeSide + column] = alpha << 24 | grey << 16 | grey << 8 | grey;
        }
    }
    return true;
}
