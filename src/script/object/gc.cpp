#include "script/object/gc.h"

#include "core/gc_object_table.h"
#include "core/global_variables.h"
#include "core/memory_manager.h"
#include "core/core_settings.h"
#include "core/script_object.h"
#include "script/object/runtime_state.h"

namespace {

void MarkObject(QMObjectBase* object, uint8_t* mark, int32_t length)
{
    if (object)
        object->Mark(mark, length);
}

// The runtime makes new objects from these prototypes whatever the game has done with the global
// names that lead to them: freeing one that no script value reaches any more would leave the
// next array, function or error pointing at freed memory.
void MarkRuntimeRoots(uint8_t* mark, int32_t length)
{
    const JSRuntimeState& state = JSRuntime_Get();
    MarkObject(state.objectPrototype, mark, length);
    MarkObject(state.functionPrototype, mark, length);
    MarkObject(state.booleanPrototype, mark, length);
    MarkObject(state.numberPrototype, mark, length);
    MarkObject(state.stringPrototype, mark, length);
    MarkObject(state.arrayPrototype, mark, length);
    MarkObject(state.datePrototype, mark, length);
    MarkObject(state.regExpPrototype, mark, length);
    MarkObject(state.globalSideObject, mark, length);
    for (QMObjectBase* prototype : state.errorPrototypes) MarkObject(prototype, mark, length);
    ScriptValue_GCMark(state.pendingException, mark, length);
}

}  // namespace

int32_t GC_Collect(GCRoomRoots& roots)
{
    if (!CoreSettings_Get().objectModelMode)
        return 0;
    ++GC_MarkGeneration();
    const int32_t length = GCObjectTable::Capacity();
    auto* mark = static_cast<uint8_t*>(MemAllocClear(static_cast<size_t>(length > 0 ? length : 1)));
    MarkObject(GlobalVar_Object(), mark, length);
    MarkRuntimeRoots(mark, length);
    if (roots.RoomCurrent())
        roots.MarkRoomRoots(mark, length);
    int32_t freed = 0;
    for (int32_t i = 0; i < length; ++i) {
        QMObjectBase* object = GCObjectTable::At(i);
        if (object && mark[i] == 0) {
            QMObjectBase_Free(object);
            ++freed;
        }
    }
    MemFree(mark);
    return freed;
}
