#include "core/gc_object_table.h"

#include <cstring>

#include "core/memory_manager.h"
#include "core/script_object.h"

namespace {

constexpr int32_t kInitialCapacity = 128;

struct TableState {
    QMObjectBase** entries = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
    int32_t hint = 0;
};

TableState& Table()
{
    static TableState table;
    if (table.entries == nullptr) {
        table.entries = static_cast<QMObjectBase**>(MemAllocClear(sizeof(QMObjectBase*) * kInitialCapacity));
        table.capacity = kInitialCapacity;
    }
    return table;
}

}  // namespace

int32_t GCObjectTable::Add(QMObjectBase* object)
{
    TableState& t = Table();
    if (t.count >= t.capacity) {
        const int32_t grown = t.capacity * 3 / 2;
        t.entries = static_cast<QMObjectBase**>(MemResize(t.entries, sizeof(QMObjectBase*) * static_cast<size_t>(grown)));
        std::memset(t.entries + t.capacity, 0, sizeof(QMObjectBase*) * static_cast<size_t>(grown - t.capacity));
        t.capacity = grown;
    }
    int32_t index = t.hint < t.capacity ? t.hint : 0;
    while (t.entries[index] != nullptr)
        index = (index + 1) % t.capacity;
    t.entries[index] = object;
    ++t.count;
    t.hint = index;
    return index;
}

void GCObjectTable::Remove(QMObjectBase* object)
{
    TableState& t = Table();
    const int32_t index = object->m_gcIndex;
    if (index < 0 || index >= t.capacity || t.entries[index] != object)
        return;
    t.entries[index] = nullptr;
    --t.count;
    t.hint = index;
    object->m_gcIndex = -1;
}

int32_t GCObjectTable::Capacity() { return Table().capacity; }

int32_t GCObjectTable::Count() { return Table().count; }

int32_t GCObjectTable::Hint() { return Table().hint; }

QMObjectBase* GCObjectTable::At(int32_t index)
{
    TableState& t = Table();
    return index >= 0 && index < t.capacity ? t.entries[index] : nullptr;
}
