#include "platform/service_slot.h"

#include <cstring>

#include "platform/platform_process.h"

namespace {

// Filled during dynamic initialisation, before main: the process state is constant-initialised, so
// the list is there whichever translation unit's listing comes first.
std::vector<const ServiceSlotBase*>& Listed() { return PlatformProcess_Get().serviceSlots; }

}  // namespace

ServiceListing::ServiceListing(const ServiceSlotBase& slot) { Listed().push_back(&slot); }

std::vector<const ServiceSlotBase*> ServiceSlots_List() { return Listed(); }

const ServiceSlotBase* ServiceSlots_Find(const char* name)
{
    for (const ServiceSlotBase* slot : Listed()) {
        if (std::strcmp(slot->Name(), name) == 0) return slot;
    }
    return nullptr;
}
