/*
 * Gives the service slot a fallback that answers false and leaves the info untouched, so a reader
 * of BytecodeEntries() has an object to call.
 */
#include "script/bytecode_entry_service.h"
#include "platform/service_slot.h"

#include "platform/gs_assert.h"

namespace {

class NoBytecodeEntries final : public BytecodeEntrySource {
public:
    bool Describe(int32_t, BytecodeEntryInfo&) override
    {
        GS_UNWIRED("BytecodeEntries::Describe");
        return false;
    }
};

NoBytecodeEntries g_none;

}  // namespace

constinit ServiceSlot<BytecodeEntrySource> BytecodeEntries{"BytecodeEntries", g_none};
const ServiceListing g_sourceListed{BytecodeEntries};
