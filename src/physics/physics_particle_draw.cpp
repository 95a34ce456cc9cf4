// Particles drawn as quads of one sprite frame, two triangles each, in particle order.
#include <cmath>

#include "draw/sprite.h"
#include "graphics/primitive_batcher.h"
#include "graphics/texture_drawing.h"
#include "graphics/texture_table.h"
#include "graphics/transform_stack.h"
#include "physics/physics_units.h"
#include "physics/physics_world.h"

namespace {

// Quads per batch request: the batcher takes at most kBatchMaxVertices at a time.
constexpr int32_t kQuadsPerRequest = kBatchMaxVertices / 6;
// In radians; below this the quads are drawn upright and the sine and cosine are skipped.
constexpr float kTurnThreshold = 0.001f;

struct Corner {
    float x, y;
};

// The frame of a bitmap sprite that names one of its frames, with its texture; false otherwise.
bool FrameOf(const CSprite& sprite, int32_t subImage, TexturePageEntry& frame, const TextureTableEntry*& texture)
{
    if (sprite.type != kSpriteTypeBitmap || subImage < 0 || subImage >= sprite.frameCount) return false;
    // The page entries are checked on their own, as the list may be shorter than the frame count.
    if (static_cast<size_t>(subImage) >= sprite.pageEntries.size()) return false;
    frame = sprite.pageEntries[static_cast<size_t>(subImage)];
    if (!Texture_Exists(frame.texture)) return false;
    texture = Texture_Entry(frame.texture);
    // Only the caller's copy of the entry changes; a zero size would collapse the quad to nothing.
    if (frame.targetWidth == 0) frame.targetWidth = 1;
    if (frame.targetHeight == 0) frame.targetHeight = 1;
    return texture != nullptr;
}

// A particle without flags passes any mask, and category 0 accepts every category. With mask 4,
// flags 6 pass and flags 2 do not.
bool Passes(const PhysicsParticleSystem& particles, int32_t i, uint32_t typeMask, int32_t category)
{
    const uint32_t flags = particles.Flags(i);
    return (flags == 0 || (flags & typeMask) != 0) && (category == 0 || particles.Category(i) == category);
}

// Packs alpha into the top byte, then red, green and blue: r 255, g 128, b 0, a 255 gives
// 0xFFFF8000.
uint32_t DeviceColour(const ParticleColour& c)
{
    return static_cast<uint32_t>(c.a) << 24 | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

// Writes the quads of every passing particle; `place` gives a particle's four corners (top-left,
// top-right, bottom-right, bottom-left) and its colour.
template <typename Place>
void DrawQuads(const PhysicsParticleSystem& particles, uint32_t typeMask, int32_t category,
               const TexturePageEntry& frame, const TextureTableEntry& texture, Place place)
{
    // Counted first because each batch request needs its exact number of vertices. The loop below
    // repeats the same test and relies on this count instead of checking `next` against the end.
    int32_t passing = 0;
    for (int32_t i = 0; i < particles.Count(); ++i)
        if (Passes(particles, i, typeMask, category)) ++passing;
    if (passing == 0) return;

    // Texels become texture fractions: on a 256 wide texture, a source at 64 that is 32 wide runs
    // from 0.25 to 0.375.
    const float ul = static_cast<float>(frame.sourceX) * texture.inverseWidth;
    const float vt = static_cast<float>(frame.sourceY) * texture.inverseHeight;
    const float ur = static_cast<float>(frame.sourceX + frame.sourceWidth) * texture.inverseWidth;
    const float vb = static_cast<float>(frame.sourceY + frame.sourceHeight) * texture.inverseHeight;
    const float z = Transform_State().depth;

    int32_t next = 0;
    while (passing > 0) {
        // Large systems are split: if a request held 1000 quads, 2500 particles would go out as
        // 1000, 1000 and 500.
        const int32_t quads = passing < kQuadsPerRequest ? passing : kQuadsPerRequest;
        auto* v = static_cast<BatchVertex24*>(Batch_AllocVerts(kBatchTriangles, texture.texture, 24, quads * 6));
        // Quads already written in earlier requests stay; the rest are skipped.
        if (v == nullptr) return;
        // `next` moves past rejected particles too and carries over to the following request,
        // while `written` counts only quads stored, so every allocated vertex gets filled.
        for (int32_t written = 0; written < quads; ++next) {
            if (!Passes(particles, next, typeMask, category)) continue;
            Corner c[4];
            uint32_t colour = 0;
            place(next, c, colour);
            // Two triangles, corners 0-1-2 and 2-3-0, sharing the diagonal from top-left to
            // bottom-right.
            v[0] = {c[0].x, c[0].y, z, colour, ul, vt};
            v[1] = {c[1].x, c[1].y, z, colour, ur, vt};
            v[2] = {c[2].x, c[2].y, z, colour, ur, vb};
            v[3] = {c[2].x, c[2].y, z, colour, ur, vb};
            v[4] = {c[3].x, c[3].y, z, colour, ul, vb};
            v[5] = {c[0].x, c[0].y, z, colour, ul, vt};
            v += 6;
            ++written;
        }
        passing -= quads;
    }
}

}  // namespace

void CPhysicsWorld::DrawParticles(uint32_t typeMask, int32_t category, const CSprite& sprite, int32_t subImage) const
{
    TexturePageEntry frame;
    const TextureTableEntry* texture = nullptr;
    if (!FrameOf(sprite, subImage, frame, texture)) return;
    // The offset from the particle to the quad's top-left corner puts the sprite origin on the
    // particle, allowing for where the frame sits within the sprite.
    const float left = static_cast<float>(frame.targetX - sprite.originX);
    const float top = static_cast<float>(frame.targetY - sprite.originY);
    const float width = frame.targetWidth;
    const float height = frame.targetHeight;
    const PhysicsParticleSystem& particles = *m_particles;
    DrawQuads(particles, typeMask, category, frame, *texture, [&](int32_t i, Corner (&c)[4], uint32_t& colour) {
        const float x = ToPixels(particles.Position(i).x) + left;
        const float y = ToPixels(particles.Position(i).y) + top;
        c[0] = {x, y};
        c[1] = {x + width, y};
        c[2] = {x + width, y + height};
        c[3] = {x, y + height};
        colour = DeviceColour(particles.Colour(i));
    });
}

// Scales and turns each quad about the sprite origin, and gives all of them one colour and alpha
// in place of the particles' own.
void CPhysicsWorld::DrawParticlesExt(uint32_t typeMask, int32_t category, const CSprite& sprite, int32_t subImage,
                                     float xScale, float yScale, float angle, int32_t colour, float alpha) const
{
    TexturePageEntry frame;
    const TextureTableEntry* texture = nullptr;
    if (!FrameOf(sprite, subImage, frame, texture)) return;
    // The offsets are the same for every particle, so they are scaled once here. With target 2,
    // origin 10, width 16 and scale 2, l is -16 and r is 16; a negative scale swaps the sides and
    // mirrors the sprite.
    const float l = static_cast<float>(frame.targetX - sprite.originX) * xScale;
    const float r = l + static_cast<float>(frame.targetWidth) * xScale;
    const float t = static_cast<float>(frame.targetY - sprite.originY) * yScale;
    const float b = t + static_cast<float>(frame.targetHeight) * yScale;
    const Corner offsets[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
    const bool turned = !(std::fabs(angle) < kTurnThreshold);
    const float s = turned ? std::sin(angle) : 0.0f;
    const float co = turned ? std::cos(angle) : 1.0f;
    const uint32_t shared = Colour_PackARGBFloat(static_cast<uint32_t>(colour), alpha);
    const PhysicsParticleSystem& particles = *m_particles;
    DrawQuads(particles, typeMask, category, frame, *texture, [&](int32_t i, Corner (&c)[4], uint32_t& out) {
        const float x = ToPixels(particles.Position(i).x);
        const float y = ToPixels(particles.Position(i).y);
        for (int k = 0; k < 4; ++k) {
            const Corner& d = offsets[k];
            // With y pointing down, a positive angle turns counter-clockwise: at a quarter turn
            // the offset (1, 0) becomes (0, -1).
            c[k] = turned ? Corner{x + d.x * co + d.y * s, y - d.x * s + d.y * co} : Corner{x + d.x, y + d.y};
        }
        out = shared;
    });
}
