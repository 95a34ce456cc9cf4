#include "draw/particle_state.h"

#include "draw/runner_images.h"

ParticleState& ParticleState_Get()
{
    static ParticleState state;
    return state;
}

void ParticleState_Reset()
{
    ParticleState& state = ParticleState_Get();
    state.types.clear();
    state.types.shrink_to_fit();
    state.systems.clear();
    state.systems.shrink_to_fit();
    for (GRTextureHandle& texture : state.shapeTextures) texture = kNoTexture;
}

void Particle_CreateTextures()
{
    for (int32_t shape = 0; shape < kParticleShapeCount; ++shape) {
        GRTextureHandle& texture = ParticleState_Get().shapeTextures[shape];
        if (GRTexture_Get(texture) != nullptr) continue;
        texture = RunnerImages_Texture(kRunnerImageFirstParticleShape + shape);
    }
}

GRTextureHandle Particle_ShapeTexture(int32_t shape)
{
    if (shape < 0 || shape >= kParticleShapeCount) return kNoTexture;
    const GRTextureHandle texture = ParticleState_Get().shapeTextures[shape];
    return GRTexture_Get(texture) != nullptr ? texture : kNoTexture;
}

void Particle_Shutdown()
{
    Particle_ClearAll();
    for (GRTextureHandle& texture : ParticleState_Get().shapeTextures) {
        if (GRTexture_Get(texture) != nullptr) GRTexture_Free(texture);
        texture = kNoTexture;
    }
}
