#include "runner/app/services/service_layer.h"
#include "platform/service_slot.h"

namespace {

class NoServices final : public ServiceLayer {
public:
    void DebuggerTurn() override {}
};

NoServices g_noServices;
constinit ServiceSlot<ServiceLayer> g_services{"Services", g_noServices};
const ServiceListing g_servicesListed{g_services};

}  // namespace

ServiceLayer& Services() { return g_services.Get(); }

void Services_Install(ServiceLayer* service) { g_services.Install(service); }
