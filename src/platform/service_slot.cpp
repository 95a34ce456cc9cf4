#include "platform/service_slot.h"

#include <cstring>

namespace {

// Filled during dynamic initialisation, before main; a function-local list is made on first use,
// whichever translation unit's listing comes first.
std::vector<const ServiceSlotBase*>& Listed()
{
    static std::vector<const ServiceSlotBase*> slots;
    return slots;
}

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
