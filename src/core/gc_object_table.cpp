#include "core/gc_object_table.h"

#include <cstring>

#include "core/memory_manager.h"
#include "core/script_object.h"

GCObjectTableState::~GCObjectTableState() { MemFree(entries); }

namespace {

constexpr int32_t kInitialCapacity = 128;

GCObjectTableState& Table()
{
    GCObjectTableState& table = GCObjectTablePass.Get();
    if (table.entries == nullptr) {
        table.entries = static_cast<QMObjectBase**>(MemAllocClear(sizeof(QMObjectBase*) * kInitialCapacity));
        table.capacity = kInitialCapacity;
    }
    return table;
}

}  // namespace

void GCObjectTable::Grow()
{
    GCObjectTableState& t = GCObjectTablePass.Get();
    if (t.entries == nullptr) {
        Table();
        return;
    }
    const int32_t grown = t.capacity * 3 / 2;
    t.entries = static_cast<QMObjectBase**>(MemResize(t.entries, sizeof(QMObjectBase*) * static_cast<size_t>(grown)));
    std::memset(t.entries + t.capacity, 0, sizeof(QMObjectBase*) * static_cast<size_t>(grown - t.capacity));
    t.capacity = grown;
}

void GCObjectTable::Remove(QMObjectBase* object)
{
    Table();
    if (RemoveEntry(object->m_gcIndex, object))
        object->m_gcIndex = -1;
}

int32_t GCObjectTable::Capacity() { return Table().capacity; }

int32_t GCObjectTable::Count() { return Table().count; }

int32_t GCObjectTable::Hint() { return Table().hint; }

QMObjectBase* GCObjectTable::At(int32_t index)
{
    GCObjectTableState& t = Table();
    return index >= 0 && index < t.capacity ? t.entries[index] : nullptr;
}
