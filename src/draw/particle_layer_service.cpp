#include "draw/particle_layer_service.h"
#include "platform/service_slot.h"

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
constinit ServiceSlot<ParticleLayerService> g_service{"ParticleLayers", g_none};
const ServiceListing g_serviceListed{g_service};

}  // namespace

ParticleLayerService& ParticleLayers() { return g_service.Get(); }

void ParticleLayers_Install(ParticleLayerService* service) { g_service.Install(service); }
