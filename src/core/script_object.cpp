/*
 * Manages the storage, recycling and collector marking of script objects. An id below m_denseLimit
 * is an index into the dense array; other ids in range live in the slot map, whose cells are
 * borrowed from the process-wide value pool. Ordinary objects pass from allocation to a free list
 * and back with their dense array kept, and frame locals have a second list whose cells wait
 * unset. Both lists and the waiting list are chained through m_poolNext, so an object may be on
 * just one of them at a time. Property setters reach their cell by name and write straight into
 * it.
 */
#include "core/script_object.h"

#include <cstring>

#include "core/core_process.h"
#include "core/gc_object_table.h"
#include "core/memory_manager.h"
#include "core/core_settings.h"
#include "core/object_runtime.h"
#include "core/runtime_error.h"
#include "core/script_value_pool.h"
#include "core/slot_map.h"
#include "core/value_string.h"
#include "core/variable_list.h"
#include "core/variable_names.h"

namespace {


void ReleaseToUndefined(ScriptValue& cell)
{
    cell.Release();
    cell = ScriptValue::MakeUndefined();
}

// What a refused slot access hands back: real 0, whatever the previous caller left in it.
ScriptValue* ScratchCell()
{
    // One cell serves the whole process: the next refused access releases and resets it, so a
    // value stored through the returned pointer does not last.
    ScriptValue& scratch = CoreProcess_Get().refusedSlotCell;
    scratch.Release();
    scratch = ScriptValue::MakeReal(0.0);
    return &scratch;
}

}  // namespace

void* QMObjectBase::operator new(size_t size) { return MemAlloc(size); }

void QMObjectBase::operator delete(void* block) { MemFree(block); }

// The capacity starts equal to the slot count although no array exists yet, so m_slotCapacity says
// how many cells are allocated only while m_denseSlots is set.
QMObjectBase::QMObjectBase(uint32_t slotCount, uint32_t initialKind)
    : m_initialKind(initialKind), m_slotCount(slotCount), m_slotCapacity(static_cast<int32_t>(slotCount))
{
    if (CoreSettings_Get().objectModelMode)
        m_variables = new CVariableList();
}

QMObjectBase::~QMObjectBase()
{
    // This also runs for objects that have already left the table, since QMObjectBase_Free and
    // QMObjectBase_DeletePooled delete unregistered ones.
    GCObjectTable::Remove(this);
    ReleaseSlotMap();
    // Cells must be released while their block still exists; ReleaseDenseSlots itself leaves the
    // array allocated.
    ReleaseDenseSlots();
    MemFree(m_denseSlots);
    m_denseSlots = nullptr;
    m_denseLimit = 0;
    delete m_variables;
    m_variables = nullptr;
    m_slotCount = 0;
}

// Reached when GetSlot's inline paths miss. The unsigned compare refuses negative ids too: -1
// becomes 4294967295. An object with dense slots has already had its valid ids served inline, so
// arriving here with an array means the id is out of range.
ScriptValue* QMObjectBase::SlotSlow(int32_t id)
{
    // Ids at or above 0x7FFFFFFF cannot be map keys (their hash would be 0, the empty mark).
    if (static_cast<uint32_t>(id) >= m_slotCount || m_denseSlots != nullptr || id == INT32_MAX) {
        VM_Error("Variable index %d is out of range for an object with %u variables", id, m_slotCount);
        return ScratchCell();
    }
    if (m_slotMap == nullptr)
        m_slotMap = new SlotMap(kSlotMapInitialCapacity);
    // Remembering the entry lets the inline lookup in GetSlot and PeekSlot find it without coming
    // here again.
    if (ScriptValue* found = m_slotMap->FindAndRemember(id))
        return found;
    ScriptValue* cell = CoreProcess_Get().valuePool.Take(m_initialKind);
    m_slotMap->Insert(id, cell);
    return cell;
}

// Unlike SlotSlow, this neither creates a cell nor raises an error: an id in range that was never
// touched gives null.
ScriptValue* QMObjectBase::PeekSlotSlow(int32_t id) const
{
    if (static_cast<uint32_t>(id) < m_denseLimit)
        return &m_denseSlots[id];
    if (m_denseSlots != nullptr || m_slotMap == nullptr || static_cast<uint32_t>(id) >= m_slotCount)
        return nullptr;
    const int32_t at = m_slotMap->Find(id);
    return at >= 0 ? m_slotMap->ValueAt(at) : nullptr;
}

// Values held in the slot map are dropped, not moved into the array. Growing leaves the slot count
// alone, so new cells stay out of reach until SetDenseCount raises it.
void QMObjectBase::ResizeDenseCells(uint32_t capacity)
{
    ReleaseSlotMap();
    // A map object has a capacity but no cells. One made with 5 slots and resized to 8 must count
    // from 0, or cells 0 to 4 would stay uninitialised.
    const uint32_t old = m_denseSlots != nullptr ? static_cast<uint32_t>(m_slotCapacity) : 0;
    // Cells about to be cut off are released before the block shrinks: going from 10 to 4 releases
    // cells 4 to 9.
    for (uint32_t i = capacity; i < old; ++i)
        m_denseSlots[i].Release();
    if (capacity == 0) {
        MemFree(m_denseSlots);
        m_denseSlots = nullptr;
    } else {
        auto* cells = static_cast<ScriptValue*>(m_denseSlots != nullptr ? MemResize(m_denseSlots, sizeof(ScriptValue) * capacity)
                                                                        : MemAlloc(sizeof(ScriptValue) * capacity));
        for (uint32_t i = old; i < capacity; ++i)
            cells[i] = ScriptValue::MakeUnset();
        m_denseSlots = cells;
    }
    m_slotCapacity = static_cast<int32_t>(capacity);
    m_denseRequested = true;
    if (m_slotCount > capacity)
        m_slotCount = capacity;
    m_denseLimit = m_denseSlots != nullptr ? m_slotCount : 0;
}

// Does nothing without a dense array or above its capacity. Lowering the count releases nothing:
// the cells beyond it keep their content until ResizeDenseCells or ReleaseDenseSlots reaches them.
void QMObjectBase::SetDenseCount(uint32_t count)
{
    if (m_denseSlots == nullptr || count > static_cast<uint32_t>(m_slotCapacity))
        return;
    m_slotCount = count;
    m_denseLimit = count;
}

// Only ever raises the count, and makes no cells: SlotSlow creates each one on first use.
void QMObjectBase::RaiseMapSlotCount(uint32_t count)
{
    if (m_denseSlots != nullptr || count <= m_slotCount)
        return;
    m_slotCount = count;
    if (m_slotCapacity < static_cast<int32_t>(count))
        m_slotCapacity = static_cast<int32_t>(count);
}

// Neither frees an earlier block nor touches m_denseLimit. The caller must set the limit
// afterwards, as both allocation functions do.
void QMObjectBase::SetDenseSlots(ScriptValue* slots, uint32_t count)
{
    m_denseSlots = slots;
    m_slotCapacity = static_cast<int32_t>(count);
}

// Walks the capacity, not the slot count, because cells past the count may still hold values. The
// array stays with the object for its next life, and QMObjectBase_Alloc relies on finding its
// cells undefined.
void QMObjectBase::ReleaseDenseSlots()
{
    if (m_denseSlots == nullptr)
        return;
    for (int32_t i = 0; i < m_slotCapacity; ++i)
        ReleaseToUndefined(m_denseSlots[i]);
}

void QMObjectBase::ReleaseSlotMap()
{
    if (m_slotMap == nullptr)
        return;
    int32_t cursor = -1;
    int32_t key = 0;
    while (ScriptValue* cell = m_slotMap->NextEntry(cursor, key)) {
        // The content goes before the cell does: once given back, the cell may serve another
        // object.
        ReleaseToUndefined(*cell);
        CoreProcess_Get().valuePool.Give(cell);
    }
    delete m_slotMap;
    m_slotMap = nullptr;
}

QMObjectBase* QMObjectBase_Alloc(uint32_t slotCount, uint32_t initialKind, bool dense)
{
    QMObjectBase* object;
    CoreProcess& process = CoreProcess_Get();
    if (process.pooledObjects != nullptr) {
        object = process.pooledObjects;
        process.pooledObjects = object->m_poolNext;
        object->m_poolNext = nullptr;
        --process.pooledObjectCount;
        // A kept array of 4 cells asked for 6 gains undefined cells 4 and 5; asked for 2 it keeps
        // its capacity of 4 and only the count and limit drop to 2.
        if (object->m_slotCapacity < static_cast<int32_t>(slotCount)) {
            // A kept dense array always grows with the slot count, asked for or not, so that no
            // slot id below the count lies outside it.
            if (object->m_denseSlots != nullptr) {
                const int32_t old = object->m_slotCapacity;
                auto* slots = static_cast<ScriptValue*>(MemResize(object->m_denseSlots, sizeof(ScriptValue) * slotCount));
                for (uint32_t i = static_cast<uint32_t>(old); i < slotCount; ++i)
                    slots[i] = ScriptValue::MakeUndefined();
                object->m_denseSlots = slots;
            }
            object->m_slotCapacity = static_cast<int32_t>(slotCount);
        }
        object->m_slotCount = slotCount;
        object->m_initialKind = initialKind;
        if (initialKind != ValueKind::Undefined && object->m_denseSlots != nullptr) {
            for (uint32_t i = 0; i < slotCount; ++i)
                object->m_denseSlots[i].kindWord = initialKind;
        }
    } else {
        object = new QMObjectBase(slotCount, initialKind);
    }

    if (dense && object->m_denseSlots == nullptr && slotCount > 0) {
        auto* slots = static_cast<ScriptValue*>(MemAllocClear(sizeof(ScriptValue) * slotCount));
        if (initialKind != ValueKind::Undefined) {
            for (uint32_t i = 0; i < slotCount; ++i)
                slots[i].kindWord = initialKind;
        }
        // This can also lower the capacity. A recycled object without an array but with capacity
        // 8, asked for 3 dense slots, ends at 3, so later walks over the capacity stay inside the
        // new block.
        object->SetDenseSlots(slots, slotCount);
    }
    // A kept array is used even when dense is false; m_denseRequested records the difference for
    // HasRequestedDenseSlots.
    object->m_denseLimit = object->m_denseSlots != nullptr ? slotCount : 0;
    object->m_denseRequested = dense;
    object->m_gcIndex = GCObjectTable::Add(object);
    return object;
}

void QMObjectBase_Free(QMObjectBase* object)
{
    if (object == nullptr)
        return;
    GCObjectTable::Remove(object);
    // Only plain objects may enter the list, because QMObjectBase_Alloc hands its entries out as
    // ordinary ones.
    if (object->ObjectKind != ObjectKindCode::Ordinary) {
        delete object;
        return;
    }
    object->ReleaseDenseSlots();
    object->ReleaseSlotMap();
    // The emptied list object is kept for the next life.
    if (object->m_variables != nullptr && object->m_variables->Count() > 0)
        object->m_variables->Clear();
    object->m_poolLink = nullptr;
    // A stale link would make MarkValues keep an unrelated scope alive after the object is reused.
    object->m_nextScope = nullptr;
    CoreProcess& process = CoreProcess_Get();
    object->m_poolNext = process.pooledObjects;
    process.pooledObjects = object;
    ++process.pooledObjectCount;
}

// Objects on the frame-locals list are not counted.
int32_t QMObjectBase_PooledCount() { return CoreProcess_Get().pooledObjectCount; }

QMObjectBase* QMObjectBase_AllocFrameLocals(uint32_t slotCount)
{
    QMObjectBase* object = CoreProcess_Get().frameLocals;
    // A zero-slot frame takes the general path, since objects on the frame list must have a dense
    // array.
    if (object == nullptr || slotCount == 0 || CoreSettings_Get().objectModelMode)
        return QMObjectBase_Alloc(slotCount, ValueKind::Unset, true);
    CoreProcess_Get().frameLocals = object->m_poolNext;
    object->m_poolNext = nullptr;
    if (object->m_slotCapacity < static_cast<int32_t>(slotCount)) {
        const uint32_t old = static_cast<uint32_t>(object->m_slotCapacity);
        auto* slots = static_cast<ScriptValue*>(MemResize(object->m_denseSlots, sizeof(ScriptValue) * slotCount));
        for (uint32_t i = old; i < slotCount; ++i)
            slots[i] = ScriptValue::MakeUnset();
        object->SetDenseSlots(slots, slotCount);
    }
    // No cell is written here: every cell up to the capacity was left unset when the object joined
    // the list, so a frame of 3 slots can return as one of 6.
    object->m_slotCount = slotCount;
    object->m_denseLimit = slotCount;
    object->m_initialKind = ValueKind::Unset;
    object->m_denseRequested = true;
    object->m_gcIndex = GCObjectTable::Add(object);
    return object;
}

void QMObjectBase_FreeFrameLocals(QMObjectBase* object)
{
    if (object == nullptr)
        return;
    // The object may still be on the waiting list. Relinking its m_poolNext below without taking
    // it off first would break that chain.
    QMObjectBase_RegisterWaitingFrameLocals();
    // An object the shared list recycled from object-model code keeps its emptied named-variable map;
    // frame locals never use one, so it goes and the object can join the frame list.
    if (!CoreSettings_Get().objectModelMode && object->m_variables != nullptr && object->m_variables->Count() == 0) {
        delete object->m_variables;
        object->m_variables = nullptr;
    }
    // Anything that would break the frame list's conditions goes through the general free instead.
    if (CoreSettings_Get().objectModelMode || object->ObjectKind != ObjectKindCode::Ordinary || object->m_denseSlots == nullptr ||
        !object->m_denseRequested || object->m_slotMap != nullptr || object->m_variables != nullptr ||
        object->m_nextScope != nullptr) {
        QMObjectBase_Free(object);
        return;
    }
    GCObjectTable::Remove(object);
    ScriptValue* const slots = object->m_denseSlots;
    // The whole capacity is reset, because an object from the shared list can have undefined cells
    // past its slot count.
    for (int32_t i = 0; i < object->m_slotCapacity; ++i) {
        slots[i].Release();
        slots[i] = ScriptValue::MakeUnset();
    }
    object->m_poolLink = nullptr;
    object->m_initialKind = ValueKind::Unset;
    object->m_poolNext = CoreProcess_Get().frameLocals;
    CoreProcess_Get().frameLocals = object;
}

// Finishes the give-back for QMObjectBase_GiveFrameLocals from the first cell that needs a
// release; end is exclusive.
void QMObjectBase_UnsetCells(ScriptValue* cell, ScriptValue* end)
{
    for (; cell < end; ++cell) {
        cell->Release();
        *cell = ScriptValue::MakeUnset();
    }
}

void QMObjectBase_RegisterWaitingFrameLocalsNow()
{
    CoreProcess& process = CoreProcess_Get();
    while (QMObjectBase* object = process.waitingFrameLocals) {
        // The link is read before it is cleared, since it is the only way to the rest of the list.
        process.waitingFrameLocals = object->m_poolNext;
        object->m_poolNext = nullptr;
        object->m_gcIndex = GCObjectTable::Add(object);
    }
}

// Objects on the waiting list are left alone. Each object is unlinked before its deletion, so the
// list head never points at a freed one.
void QMObjectBase_DeletePooled()
{
    CoreProcess& process = CoreProcess_Get();
    while (QMObjectBase* object = process.frameLocals) {
        process.frameLocals = object->m_poolNext;
        object->m_poolNext = nullptr;
        delete object;
    }
    while (QMObjectBase* object = process.pooledObjects) {
        process.pooledObjects = object->m_poolNext;
        object->m_poolNext = nullptr;
        delete object;
    }
    process.pooledObjectCount = 0;
}

void QMObjectBase::Mark(uint8_t* mark, int32_t length)
{
    if (m_markStamp >= GC_MarkGeneration())
        return;
    // Stamping before the contents are walked ends cycles: if A holds B and B holds A, the second
    // visit to A returns at the test above.
    m_markStamp = GC_MarkGeneration();
    // An unregistered or waiting object has a negative index and gets no mark, yet its contents
    // are still walked.
    if (m_gcIndex >= 0 && m_gcIndex < length)
        mark[m_gcIndex] = 1;
    MarkWorkList& work = CoreProcess_Get().markWork;
    work.Push(this);
    // A call made from within MarkValues only queues its object; the outermost call drains the
    // list, so a long chain of objects uses a loop instead of recursion.
    if (work.draining)
        return;
    work.draining = true;
    while (work.count > 0) {
        // The entry is taken off before its values are walked, because that walk pushes onto the
        // same list.
        QMObjectBase* next = work.items[--work.count];
        next->MarkValues(mark, length);
    }
    work.draining = false;
}

void QMObjectBase::MarkValues(uint8_t* mark, int32_t length)
{
    if (m_slotMap != nullptr) {
        int32_t cursor = -1;
        int32_t key = 0;
        while (const ScriptValue* cell = m_slotMap->NextEntry(cursor, key))
            ScriptValue_GCMark(*cell, mark, length);
    }
    if (m_variables != nullptr) {
        for (int32_t b = 0; b < kVariableListBuckets; ++b) {
            for (const VariableListNode* node = m_variables->Bucket(b); node != nullptr; node = node->bucketNext) {
                ScriptValue_GCMark(node->key, mark, length);
                ScriptValue_GCMark(node->value, mark, length);
            }
        }
    }
    // The limit is 0 without a dense array, so no null test is needed.
    for (uint32_t i = 0; i < m_denseLimit; ++i)
        ScriptValue_GCMark(m_denseSlots[i], mark, length);
    // A scope keeps its outer scopes alive: variable reads walk into them.
    if (m_nextScope != nullptr)
        m_nextScope->Mark(mark, length);
}

void ScriptValue_GCMark(const ScriptValue& value, uint8_t* mark, int32_t length)
{
    const uint32_t kind = value.Kind();
    if ((kind == ValueKind::Object || kind == ValueKind::Accessor) && value.object != nullptr)
        value.object->Mark(mark, length);
}

ScriptValue* QMObjectBase::FindSlotByName(const char* name)
{
    const int32_t slot = Code_Variable_LookupSlot(*this, name);
    // A registered name whose slot lies past the count falls through to the named variables: slot
    // 9 on an object with 4 slots is not used.
    if (slot >= 0 && static_cast<uint32_t>(slot) < m_slotCount)
        return GetSlot(slot);
    if (m_variables == nullptr)
        return nullptr;
    VariableListNode* node = m_variables->FindByName(name);
    // Even a plain lookup adds the missing variable, so a caller cannot tell a new one from an
    // existing one by a null result.
    if (node == nullptr) {
        node = VariableListNode_CreateByName(name);
        m_variables->Add(node);
    }
    return &node->value;
}

bool QMObjectBase::IsExtensible() const
{
    return ObjectRuntime().IsExtensible(*this);
}

namespace {

// The property's cell when the object takes new values, else null.
ScriptValue* WritableProperty(QMObjectBase& object, const char* name)
{
    // The change is announced before the extensible test, so a refused store announces it too.
    NamedList_Changed();
    return object.IsExtensible() ? object.FindSlotByName(name) : nullptr;
}

}  // namespace

void QMObjectBase::SetPropertyObject(const char* name, QMObjectBase* object, uint32_t flags)
{
    if (ScriptValue* cell = WritableProperty(*this, name)) {
        cell->SetObject(object);
        // Flags are written after the value, so the given word stands whatever the value's setter
        // left there.
        cell->flags = flags;
    }
}

void QMObjectBase::SetPropertyBool(const char* name, bool value, uint32_t flags)
{
    if (ScriptValue* cell = WritableProperty(*this, name)) {
        // Booleans are stored as reals, so the property does not remember that it was one.
        cell->SetReal(value ? 1.0 : 0.0);
        cell->flags = flags;
    }
}

void QMObjectBase::SetPropertyInt(const char* name, int32_t value, uint32_t flags)
{
    if (ScriptValue* cell = WritableProperty(*this, name)) {
        // A double holds every 32-bit integer exactly.
        cell->SetReal(static_cast<double>(value));
        cell->flags = flags;
    }
}

void QMObjectBase::SetPropertyReal(const char* name, double value, uint32_t flags)
{
    if (ScriptValue* cell = WritableProperty(*this, name)) {
        cell->SetReal(value);
        cell->flags = flags;
    }
}

void QMObjectBase::SetPropertyString(const char* name, const char* text, uint32_t flags)
{
    if (ScriptValue* cell = WritableProperty(*this, name)) {
        // The old content is released by hand before the cell is initialised afresh with the text.
        cell->Release();
        ScriptValue_InitString(*cell, text);
        cell->flags = flags;
    }
}

void QMObjectBase::SetPropertyPointer(const char* name, void* pointer, uint32_t flags)
{
    if (ScriptValue* cell = WritableProperty(*this, name)) {
        cell->SetPointer(pointer);
        // A plain pointer is never owned: its holder cannot know how to delete it.
        cell->flags = flags & ~ValueFlag::OwnedPointer;
    }
}

void QMObjectBase::SetPropertyNull(const char* name, uint32_t flags)
{
    if (ScriptValue* cell = WritableProperty(*this, name)) {
        cell->SetNull();
        cell->flags = flags;
    }
}

void QMObjectBase::SetPropertyValue(const char* name, const ScriptValue& value, uint32_t flags)
{
    if (ScriptValue* cell = WritableProperty(*this, name)) {
        // The source's own flags do not carry over; the caller's replace them.
        cell->Assign(value);
        // A copy never owns a pointee: the value it came from keeps that.
        cell->flags = flags & ~ValueFlag::OwnedPointer;
    }
}
