/*
 * Turns script handles into slots and passes the work to the service host, which holds the keys.
 * Adding answers a handle; deleting, showing and hiding first check the handle through
 * SlotOfHandle and do nothing more when it is refused.
 */
#include "services/virtual_keys.h"

#include "core/argument_getters.h"
#include "core/error_report.h"
#include "core/value.h"
#include "services/service_host.h"

namespace {

// The slot of a script's handle, or -1 after reporting an illegal handle. Any slot of the table
// passes, in use or not.
int32_t SlotOfHandle(const ScriptValue* arguments)
{
    // Handles 1 to 128 give slots 0 to 127. Handle 0 becomes -1 and handle 129 becomes 128, and
    // both are refused.
    const int32_t slot = Arg_GetInt32(arguments, 0) - 1;
    if (slot < 0 || slot >= kVirtualKeySlots) {
        Error_ReportRuntime("Illegal virtual key handle", false);
        return -1;
    }
    return slot;
}

}  // namespace

void F_VirtualKeyAdd(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue* arguments)
{
    const int32_t x = Arg_GetInt32(arguments, 0);
    const int32_t y = Arg_GetInt32(arguments, 1);
    const int32_t width = Arg_GetInt32(arguments, 2);
    const int32_t height = Arg_GetInt32(arguments, 3);
    const int32_t key = Arg_GetInt32(arguments, 4);
    const int32_t slot = ServicesHost().VirtualKeyAdd(x, y, width, height, key);
    // The shift by one keeps 0 from being a valid handle. When the host gives a negative slot, the
    // result stays as it came in.
    if (slot >= 0) result.SetReal(slot + 1);
}

void F_VirtualKeyDelete(ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue* arguments)
{
    const int32_t slot = SlotOfHandle(arguments);
    if (slot >= 0) ServicesHost().VirtualKeyDelete(slot);
}

void F_VirtualKeyShow(ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue* arguments)
{
    const int32_t slot = SlotOfHandle(arguments);
    if (slot >= 0) ServicesHost().VirtualKeySetVisible(slot, true);
}

void F_VirtualKeyHide(ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue* arguments)
{
    const int32_t slot = SlotOfHandle(arguments);
    if (slot >= 0) ServicesHost().VirtualKeySetVisible(slot, false);
}

void F_ClickableIgnored(ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue*) {}
