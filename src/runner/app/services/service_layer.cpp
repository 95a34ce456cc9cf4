/*
 * Supplies an empty debugger turn as the slot's fallback, so callers need no check for an
 * installed layer.
 */
#include "runner/app/services/service_layer.h"
#include "platform/service_slot.h"

namespace {

class NoServices final : public ServiceLayer {
public:
    void DebuggerTurn() override {}
};

NoServices g_noServices;

}  // namespace

constinit ServiceSlot<ServiceLayer> Services{"Services", g_noServices};
const ServiceListing g_servicesListed{Services};
