/*
 * Defines the ParticleLayers slot and the null service behind it, whose AddSystemElement answers
 * -1, the same value a system's layerElement holds while it lies on no layer.
 */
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

}  // namespace

constinit ServiceSlot<ParticleLayerService> ParticleLayers{"ParticleLayers", g_none};
const ServiceListing g_serviceListed{ParticleLayers};
