#include "draw/particle_state.h"

#include "draw/runner_images.h"

void Particle_CreateTextures()
{
    // Each shape's texture is made when it is first drawn, once: a run that draws no shape particle
    // never draws and encodes the fourteen images.
    ParticleState& state = ParticleState_Get();
    for (int32_t shape = 0; shape < kParticleShapeCount; ++shape)
        if (GRTexture_Get(state.shapeTextures[shape]) == nullptr) state.shapeTexturesToMake |= 1u << shape;
}

GRTextureHandle Particle_ShapeTexture(int32_t shape)
{
    if (shape < 0 || shape >= kParticleShapeCount) return kNoTexture;
    ParticleState& state = ParticleState_Get();
    GRTextureHandle& texture = state.shapeTextures[shape];
    if (state.shapeTexturesToMake & (1u << shape)) {
        state.shapeTexturesToMake &= ~(1u << shape);
        texture = RunnerImages_Texture(kRunnerImageFirstParticleShape + shape);
    }
    return GRTexture_Get(texture) != nullptr ? texture : kNoTexture;
}

void Particle_Shutdown()
{
    Particle_ClearAll();
    ParticleState& state = ParticleState_Get();
    for (GRTextureHandle& texture : state.shapeTextures) {
        if (GRTexture_Get(texture) != nullptr) GRTexture_Free(texture);
        texture = kNoTexture;
    }
    state.shapeTexturesToMake = 0;
}
