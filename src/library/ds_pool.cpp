#include "library/ds_state.h"

#include "core/argument_getters.h"
#include "core/error_report.h"
#include "library/ds_grid.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_priority.h"
#include "library/ds_queue.h"
#include "library/ds_stack.h"
#include "library/ds_state.h"
#include "library/ds_value.h"

DataStructureState g_DataStructures;

void DataStructures_ResetState()
{
    g_DataStructures.listPool.DestroyAll();
    g_DataStructures.mapPool.DestroyAll();
    g_DataStructures.stackPool.DestroyAll();
    g_DataStructures.queuePool.DestroyAll();
    g_DataStructures.priorityPool.DestroyAll();
    g_DataStructures.gridPool.DestroyAll();
    g_DataStructures.precision = kDsDefaultPrecision;
}

const char* const kDsMissingIndexMessage = "Data structure with index does not exist.";

bool DsPool_IsLive(int32_t kind, int32_t index)
{
    switch (kind) {
    case DsKind::Map:
        return g_DataStructures.mapPool.IsLive(index);
    case DsKind::List:
        return g_DataStructures.listPool.IsLive(index);
    case DsKind::Stack:
        return g_DataStructures.stackPool.IsLive(index);
    case DsKind::Queue:
        return g_DataStructures.queuePool.IsLive(index);
    case DsKind::Grid:
        return g_DataStructures.gridPool.IsLive(index);
    case DsKind::Priority:
        return g_DataStructures.priorityPool.IsLive(index);
    default:
        return false;
    }
}

void DS_ReportMissingIndex() { Error_ReportRuntime(kDsMissingIndexMessage, false); }

int32_t DS_ArgIndexSlow(const ScriptValue* arguments, int position) { return Arg_GetInt32(arguments, position); }

void DS_ReturnCopySlow(ScriptValue& result, const ScriptValue& stored) { result.Assign(stored); }

void DS_ReturnSlotSlow(ScriptValue& result, const ScriptValue* slot)
{
    if (slot != nullptr)
        result.Assign(*slot);
    else
        result.SetUndefined();
}

bool DS_LegacyFlag(int32_t argumentCount, const ScriptValue* arguments)
{
    return argumentCount == 3 && Arg_GetInt32(arguments, 2) > 0;
}
