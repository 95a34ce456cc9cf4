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
constinit ServiceSlot<BytecodeEntrySource> g_source{"BytecodeEntries", g_none};
const ServiceListing g_sourceListed{g_source};

}  // namespace

BytecodeEntrySource& BytecodeEntries() { return g_source.Get(); }

void BytecodeEntries_Install(BytecodeEntrySource* source) { g_source.Install(source); }
