#include "io/net/network_event_service.h"
#include "platform/service_slot.h"

#include "platform/gs_assert.h"

namespace {

class NullNetworkEvents final : public NetworkEventService {
public:
    void Perform(int32_t) override { GS_UNWIRED("NetworkEvents::Perform"); }
};

NullNetworkEvents g_nullEvents;
constinit ServiceSlot<NetworkEventService> g_events{"NetworkEvents", g_nullEvents};
const ServiceListing g_eventsListed{g_events};

}  // namespace

NetworkEventService& NetworkEvents() { return g_events.Get(); }

void NetworkEvents_Install(NetworkEventService* service) { g_events.Install(service); }
