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

void DataStructures_DestroyAll()
{
    DataStructureState& pools = DataStructures_Get();
    pools.listPool.DestroyAll();
    pools.mapPool.DestroyAll();
    pools.stackPool.DestroyAll();
    pools.queuePool.DestroyAll();
    pools.priorityPool.DestroyAll();
    pools.gridPool.DestroyAll();
}

const char* const kDsMissingIndexMessage = "Data structure with index does not exist.";

bool DsPool_IsLive(int32_t kind, int32_t index)
{
    switch (kind) {
    case DsKind::Map:
        return DataStructures_Get().mapPool.IsLive(index);
    case DsKind::List:
        return DataStructures_Get().listPool.IsLive(index);
    case DsKind::Stack:
        return DataStructures_Get().stackPool.IsLive(index);
    case DsKind::Queue:
        return DataStructures_Get().queuePool.IsLive(index);
    case DsKind::Grid:
        return DataStructures_Get().gridPool.IsLive(index);
    case DsKind::Priority:
        return DataStructures_Get().priorityPool.IsLive(index);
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
