#include "library/ds_nested.h"

#include <vector>

#include "core/value_convert.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_state.h"
#include "library/ds_value.h"

namespace {

std::vector<DsCondemned>& Queue() { return DataStructures_Get().condemned; }

template <typename T>
T* TakeFromPool(DsPool<T>& pool, int32_t index)
{
    T* object = pool.Get(index);
    if (object == nullptr || object->IsClearing())
        return nullptr;
    return pool.Detach(index);
}

}  // namespace

void DS_DestroyMarked(const ScriptValue& value)
{
    if (!DS_IsMarked(value))
        return;
    const int32_t index = Real_TruncateToInt32(value.real);
    if ((value.kindWord & kDsMapMark) != 0) {
        if (CDS_Map* map = TakeFromPool(DataStructures_Get().mapPool, index))
            Queue().push_back({map, nullptr});
    } else if (CDS_List* list = TakeFromPool(DataStructures_Get().listPool, index)) {
        Queue().push_back({nullptr, list});
    }
}

void DS_FinishDestroying()
{
    DataStructureState& state = DataStructures_Get();
    if (state.finishingDestruction)
        return;
    state.finishingDestruction = true;
    while (!state.condemned.empty()) {
        const DsCondemned next = state.condemned.back();
        state.condemned.pop_back();
        delete next.map;
        delete next.list;
    }
    state.finishingDestruction = false;
}
