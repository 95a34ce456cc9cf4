#include "library/ds_pool.h"

#include "core/argument_getters.h"
#include "core/error_report.h"
#include "library/ds_value.h"

DsPool<CDS_Stack> DsStackPool;
DsPool<CDS_Queue> DsQueuePool;
DsPool<CDS_List> DsListPool;
DsPool<CDS_Map> DsMapPool;
DsPool<CDS_Priority> DsPriorityPool;
DsPool<CDS_Grid> DsGridPool;

const char* const kDsMissingIndexMessage = "Data structure with index does not exist.";

bool DsPool_IsLive(int32_t kind, int32_t index)
{
    switch (kind) {
    case DsKind::Map:
        return DsMapPool.IsLive(index);
    case DsKind::List:
        return DsListPool.IsLive(index);
    case DsKind::Stack:
        return DsStackPool.IsLive(index);
    case DsKind::Queue:
        return DsQueuePool.IsLive(index);
    case DsKind::Grid:
        return DsGridPool.IsLive(index);
    case DsKind::Priority:
        return DsPriorityPool.IsLive(index);
    default:
        return false;
    }
}

void DS_ReportMissingIndex() { Error_ReportRuntime(kDsMissingIndexMessage, false); }

int32_t DS_ArgIndex(const ScriptValue* arguments, int position) { return Arg_GetInt32(arguments, position); }

void DS_ReturnCopy(ScriptValue& result, const ScriptValue& stored) { result.Assign(stored); }

void DS_ReturnUnmarkedCopy(ScriptValue& result, const ScriptValue& stored)
{
    result.Assign(stored);
    result.kindWord &= ~kDsScriptHiddenBits;
}

bool DS_LegacyFlag(int32_t argumentCount, const ScriptValue* arguments)
{
    return argumentCount == 3 && Arg_GetInt32(arguments, 2) > 0;
}
