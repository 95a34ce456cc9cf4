// Drawing a particle system: each particle a sprite frame or its shape's texture on a quad, in
// draw order, additive types blended additively.
#include <cmath>

#include "draw/particle_state.h"
#include "draw/sprite.h"
#include "draw/sprite_table.h"
#include "graphics/gpu_state_setters.h"
#include "graphics/matrix.h"
#include "graphics/texture_drawing.h"

namespace {

// Half of the 64-pixel texture side, so scale 1 and size 1 draw a shape at its own size.
constexpr float kShapeHalfSide = 32.0f;

int32_t SpriteFrame(const Particle& p, const ParticleType& type, const CSprite& sprite)
{
    if (!type.animate) return p.frameOffset;
    // Multiplied before dividing, since age / life in whole numbers would be 0 for a living
    // particle: 10 frames at age 15 of 60 give 150 / 60, frame 2.
    if (type.stretch) return sprite.frameCount * p.age / p.life + p.frameOffset;
    return p.frameOffset + p.age;
}

void DrawShape(const ParticleSystem& system, const Particle& p, const ParticleType& type, float angle, float size)
{
    const GRTextureHandle texture = Particle_ShapeTexture(type.shape);
    if (texture == kNoTexture) return;
    // The centre is cut to whole pixels; the corner offsets keep their fractions.
    const float cx = std::trunc(system.x + p.x), cy = std::trunc(system.y + p.y);
    const float hw = kShapeHalfSide * type.xScale * size, hh = kShapeHalfSide * type.yScale * size;
    float ox[4] = {-hw, hw, hw, -hw};
    float oy[4] = {-hh, -hh, hh, hh};
    // The corners run clockwise from the top left. As y grows downwards, this turn is
    // counter-clockwise on screen: at 90 degrees (1, 0) becomes (0, -1), straight up.
    if (std::fabs(angle) >= 0.01f) {
        const float a = angle * kDegreesToRadians, c = std::cos(a), s = std::sin(a);
        for (int i = 0; i < 4; ++i) {
            const float x = ox[i], y = oy[i];
            ox[i] = c * x + s * y;
            oy[i] = -s * x + c * y;
        }
    }
    const uint32_t colour = Colour_PackARGBFloat(p.colour, p.alpha);
    Texture_AddQuad(texture, cx + ox[0], cy + oy[0], cx + ox[1], cy + oy[1], cx + ox[2], cy + oy[2], cx + ox[3],
                    cy + oy[3], 0.0f, 0.0f, 1.0f, 1.0f, colour, colour, colour, colour);
}

// Draws one particle; false when the drawing of its system ends here.
bool DrawParticle(const ParticleSystem& system, const Particle& p, const ParticleType& type, bool& additive)
{
    CSprite* sprite = Sprite_Get(type.sprite);
    // The life test also protects SpriteFrame, which divides by life.
    if (p.life <= 0 || (sprite != nullptr && sprite->frameCount <= 0) ||
        (sprite == nullptr && (type.shape < 0 || type.shape >= kParticleShapeCount)))
        return false;
    // A wiggle repeats every 16 steps. The doubled phase keeps the turning out of step with the
    // size wiggle below.
    float angle = p.angle + type.orientationWiggle * Particle_Triangle(p.age + 2 * p.phase, 16);
    if (type.orientationRelative) angle += p.direction;
    const float size = p.size + type.sizeWiggle * Particle_Triangle(p.phase + p.age, 16);
    // The flag carries over from the previous particle, so the blend mode is set just where
    // additive and normal types meet.
    if (type.additive != additive) {
        additive = type.additive;
        GR_D3D_SetBlendMode(additive ? 1 : 0);
    }
    if (sprite != nullptr)
        sprite->Draw(SpriteFrame(p, type, *sprite), system.x + p.x, system.y + p.y, type.xScale * size,
                     type.yScale * size, angle, p.colour, p.alpha);
    else
        DrawShape(system, p, type, angle, size);
    return true;
}

}  // namespace

void ParticleSystem_Draw(int32_t s)
{
    const ParticleSystem* system = ParticleSystem_Get(s);
    if (system == nullptr) return;
    const bool interpolation = GR_D3D_GetTextureInterpolation();
    bool additive = false;
    const int32_t count = system->count;
    for (int32_t k = 0; k < count; ++k) {
        // Records lie oldest first, so counting back from the end draws the newest first.
        const Particle& p = system->particles[size_t(system->oldToNew ? k : count - 1 - k)];
        const ParticleType* type = ParticleType_Get(p.type);
        if (type == nullptr) continue;
        if (!DrawParticle(*system, p, *type, additive)) break;
    }
    // Reached after an early break too, so an additive particle drawn last does not leave its
    // blending on.
    GR_D3D_SetBlendMode(0);
    GR_D3D_SetTextureInterpolation(interpolation);
}
