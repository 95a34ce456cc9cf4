/*
 * Defines the slot through which the network stage raises its event, with a fallback whose Perform
 * only reports that nothing was installed.
 */
#include "io/net/network_event_service.h"
#include "platform/service_slot.h"

#include "platform/gs_assert.h"

namespace {

class NullNetworkEvents final : public NetworkEventService {
public:
    void Perform(int32_t) override { GS_UNWIRED("NetworkEvents::Perform"); }
};

NullNetworkEvents g_nullEvents;

}  // namespace

constinit ServiceSlot<NetworkEventService> NetworkEvents{"NetworkEvents", g_nullEvents};
const ServiceListing g_eventsListed{NetworkEvents};
