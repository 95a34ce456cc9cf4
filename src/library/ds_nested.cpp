#include "library/ds_nested.h"

#include <vector>

#include "core/value_convert.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_state.h"
#include "library/ds_value.h"

namespace {

struct Condemned {
    CDS_Map* map;
    CDS_List* list;
};

// Structures taken out of their pools and waiting to be deleted; reused, so a warm clear
// allocates nothing.
std::vector<Condemned>& Queue()
{
    static std::vector<Condemned> queue;
    return queue;
}

bool g_finishing = false;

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
    if (g_finishing)
        return;
    g_finishing = true;
    std::vector<Condemned>& queue = Queue();
    while (!queue.empty()) {
        const Condemned next = queue.back();
        queue.pop_back();
        delete next.map;
        delete next.list;
    }
    g_finishing = false;
}
