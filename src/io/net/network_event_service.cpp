#include "io/net/network_event_service.h"

#include "platform/gs_assert.h"

namespace {

class NullNetworkEvents final : public NetworkEventService {
public:
    void Perform(int32_t) override { GS_UNWIRED("NetworkEvents::Perform"); }
};

NullNetworkEvents g_nullEvents;
NetworkEventService* g_events = &g_nullEvents;

}  // namespace

NetworkEventService& NetworkEvents() { return *g_events; }

void NetworkEvents_Install(NetworkEventService* service) { g_events = service != nullptr ? service : &g_nullEvents; }
