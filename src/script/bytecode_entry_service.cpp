#include "script/bytecode_entry_service.h"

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
BytecodeEntrySource* g_source = &g_none;

}  // namespace

BytecodeEntrySource& BytecodeEntries() { return *g_source; }

void BytecodeEntries_Install(BytecodeEntrySource* source) { g_source = source ? source : &g_none; }
