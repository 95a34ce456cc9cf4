/*
 * Drains a ds_queue of flat script-call records on the thread that asks for the delivery. A record
 * is read as script index, argument count and that many values, so 12, 2, "a", 5 runs script 12
 * with two arguments. The process-wide callback lock is held throughout, so a producer that takes
 * it cannot add to the queue while a record is being read.
 */
#include "services/service_callbacks.h"
#include "services/services_process.h"

#include <cmath>
#include <vector>

#include "core/runtime_error.h"
#include "core/value.h"
#include "library/ds_queue.h"
#include "script/bytecode/vm_error.h"
#include "script/script_table.h"

namespace {

// The next value of the queue, owned by the caller.
ScriptValue Take(int32_t queue)
{
    ScriptValue value = ScriptValue::MakeUndefined();
    DsQueue_Dequeue(queue, value);
    return value;
}

int32_t TruncatedCount(const ScriptValue& value)
{
    // Anything but a finite real counts as no arguments; 2.9 gives 2, while 0.9 and -3 give 0.
    if (!value.Is(ValueKind::Real) || !std::isfinite(value.real)) return 0;
    const double whole = std::trunc(value.real);
    return whole < 1.0 ? 0 : whole > 2147483647.0 ? 2147483647 : static_cast<int32_t>(whole);
}

}  // namespace

std::recursive_mutex& ServiceCallbacks_Lock()
{
    return ServicesProcess_Get().callbackLock;
}

void Services_DispatchCallbacks()
{
    std::lock_guard<std::recursive_mutex> lock(ServiceCallbacks_Lock());
    const int32_t queue = ServiceCallbacks_State().queue;
    if (queue < 0) return;
    // The size is read anew each round, so records a script adds while it runs are delivered in
    // this same call.
    while (DsQueue_Size(queue) > 0) {
        ScriptValue index = Take(queue);
        const bool usable = index.Is(ValueKind::Real) && !std::isnan(index.real) && index.real >= 0.0;
        if (!usable) {
            index.Release();
            continue;
        }
        // Clamped before the cast, because converting a double outside the int32 range is
        // undefined.
        const int32_t script = index.real >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(index.real);
        ScriptValue countValue = Take(queue);
        const int32_t count = TruncatedCount(countValue);
        countValue.Release();
        // The script run consumes the arguments taken from the queue.
        std::vector<ScriptValue> arguments;
        arguments.reserve(static_cast<size_t>(count));
        // A queue that runs out early ends the list, and the script is told the number really
        // taken.
        for (int32_t i = 0; i < count && DsQueue_Size(queue) > 0; ++i) arguments.push_back(Take(queue));
        ScriptValue result = ScriptValue::MakeUndefined();
        // An index that names no script runs nothing; its record is consumed all the same.
        Script_Run(script, nullptr, nullptr, static_cast<int32_t>(arguments.size()), &result,
                   arguments.empty() ? nullptr : arguments.data());
        result.Release();
        VM_ReportPendingError();
    }
}
