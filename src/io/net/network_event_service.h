#pragma once
// How the network stage runs the "Networking" event (other event 68) at once: with the map as
// async_load, on every instance whose object has the event, then async_load back to -1. The
// runner installs the real one; the null one runs nothing and, since the runner must always
// install it, reports a wiring mistake.
#include <cstdint>

#include "platform/service_slot.h"

class NetworkEventService {
public:
    virtual ~NetworkEventService() = default;
    virtual void Perform(int32_t map) = 0;
};

// The installed service, or the null one.
// Installing null puts back the null service.
extern constinit ServiceSlot<NetworkEventService> NetworkEvents;
