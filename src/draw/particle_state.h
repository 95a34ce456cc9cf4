#pragma once
// The particle area's state: the type table, the system table and the shape textures.
#include <cstdint>
#include <memory>
#include <vector>

#include "draw/particle_system.h"
#include "draw/particle_types.h"
#include "core/pass_slot.h"
#include "graphics/texture_objects.h"

struct ParticleState {
    std::vector<std::unique_ptr<ParticleType>> types;       // null: a free slot
    std::vector<std::unique_ptr<ParticleSystem>> systems;   // null: a free slot
    // The texture of each built-in shape; none until the shape is first drawn.
    GRTextureHandle shapeTextures[kParticleShapeCount] = {};
    // Bit s: shape s's texture is still to be made when it is first asked for (set at start-up).
    uint32_t shapeTexturesToMake = 0;
};
// The shape textures are not freed with the state: they belong to the texture objects, whose pass
// releases them.
extern constinit PassSlot<ParticleState> ParticlesPass;
inline ParticleState& ParticleState_Get() { return ParticlesPass.Get(); }
