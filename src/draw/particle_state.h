#pragma once
// The particle area's state: the type table, the system table and the shape textures.
#include <cstdint>
#include <memory>
#include <vector>

#include "draw/particle_system.h"
#include "draw/particle_types.h"
#include "graphics/texture_objects.h"

struct ParticleState {
    std::vector<std::unique_ptr<ParticleType>> types;       // null: a free slot
    std::vector<std::unique_ptr<ParticleSystem>> systems;   // null: a free slot
    // The texture of each built-in shape; none until the shape is first drawn.
    GRTextureHandle shapeTextures[kParticleShapeCount] = {};
    // Bit s: shape s's texture is still to be made when it is first asked for (set at start-up).
    uint32_t shapeTexturesToMake = 0;
};
ParticleState& ParticleState_Get();
// Frees every type and system. The shape textures are forgotten, not freed: they belong to the
// texture objects, whose own reset releases them.
void ParticleState_Reset();
