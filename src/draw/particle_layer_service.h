#pragma once
// Where particle systems go on the current room's layers while cameras are on: each system gets an
// element of its own, drawn with the layer it lies on. The runner installs the room layers; the
// null service places nothing (answers -1) and fails loudly in test builds, since a program
// without it is wired wrongly.
#include <cstdint>

#include "platform/service_slot.h"

class ParticleLayerService {
public:
    virtual ~ParticleLayerService() = default;
    // A particle-system element for system `s` on the current room's dynamic layer at the depth
    // (made when there is none); its id, or -1 without a room.
    virtual int32_t AddSystemElement(int32_t s, int32_t depth) = 0;
    // Takes the element off its layer; a dynamic layer left empty goes too. Nothing for an unknown id.
    virtual void RemoveElement(int32_t elementId) = 0;
};
// Installing null puts back the null service.
extern constinit ServiceSlot<ParticleLayerService> ParticleLayers;
