#include "draw/particle_layer_service.h"

#include "platform/gs_assert.h"

namespace {

class NoParticleLayers final : public ParticleLayerService {
public:
    int32_t AddSystemElement(int32_t, int32_t) override
    {
        GS_UNWIRED("ParticleLayers::AddSystemElement");
        return -1;
    }
    void RemoveElement(int32_t) override { GS_UNWIRED("ParticleLayers::RemoveElement"); }
};

NoParticleLayers g_none;
ParticleLayerService* g_service = &g_none;

}  // namespace

ParticleLayerService& ParticleLayers() { return *g_service; }

void ParticleLayers_Install(ParticleLayerService* service) { g_service = service ? service : &g_none; }
