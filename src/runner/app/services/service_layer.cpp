#include "runner/app/services/service_layer.h"

namespace {

class NoServices final : public ServiceLayer {
public:
    void DebuggerTurn() override {}
};

NoServices g_noServices;
ServiceLayer* g_services = &g_noServices;

}  // namespace

ServiceLayer& Services() { return *g_services; }

void Services_Install(ServiceLayer* service) { g_services = service != nullptr ? service : &g_noServices; }
