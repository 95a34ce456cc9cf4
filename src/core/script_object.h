#pragma once
// Script objects: every holder of script variables (instances, the global object, the objects of
// the script-object runtime). An object keeps its variables as ScriptValue slots indexed by
// variable id, either in a dense array (one slot per id) or, for objects with many possible ids of
// which few are used, in a SlotMap whose cells come from the shared ScriptValuePool. Ordinary
// objects are recycled through a free list; every live object is registered in the GCObjectTable
// for the collector.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/core_process.h"
#include "core/gc_object_table.h"
#include "core/core_settings.h"
#include "core/slot_map.h"
#include "core/value.h"

class CVariableList;

// The abstract root: a deleting destructor and the slot accessor.
class CInstanceBase {
public:
    virtual ~CInstanceBase() = default;
    // The cell of variable id. An id outside the object's slots is a runtime error.
    virtual ScriptValue* SlotRef(int32_t id) = 0;
};

namespace ObjectKindCode {
constexpr int32_t Ordinary = 0;
constexpr int32_t Instance = 1;      // CInstance
constexpr int32_t AccessorPair = 2;  // getter/setter pair of the object runtime
}  // namespace ObjectKindCode

class QMObjectBase : public CInstanceBase {
public:
    // No dense slots, slot count and capacity `slotCount`, a new empty CVariableList in
    // the object model, stamps 0, not registered, ObjectKind 0, no slot map. Ordinary objects are
    // made with QMObjectBase_Alloc; derived classes (CInstance) register themselves.
    QMObjectBase(uint32_t slotCount, uint32_t initialKind);
    // Releases every slot (map cells go back to the pool), frees the dense array and the slot map,
    // destroys the CVariableList; the slot count becomes 0.
    ~QMObjectBase() override;
    QMObjectBase(const QMObjectBase&) = delete;
    QMObjectBase& operator=(const QMObjectBase&) = delete;

    // Objects live in memory-manager blocks.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    ScriptValue* SlotRef(int32_t id) override { return GetSlot(id); }
    // The same cell as SlotRef, as a plain call. Dense slots: one compare and an indexed access.
    // Otherwise the slot map, creating the cell (of the object's initial kind) on first use.
    ScriptValue* GetSlot(int32_t id)
    {
        if (static_cast<uint32_t>(id) < m_denseLimit)
            return &m_denseSlots[id];
        // A map cell in its home entry or remembered: an object with a map has no dense slots,
        // and only ids below the count are looked up in it.
        if (m_slotMap != nullptr && static_cast<uint32_t>(id) < m_slotCount) [[likely]] {
            if (ScriptValue* cell = m_slotMap->ValueAtHomeOrRemembered(static_cast<uint32_t>(id))) [[likely]]
                return cell;
        }
        return SlotSlow(id);
    }

    // The cell of a named property: the variable slot of that name when the name registry knows
    // one below the slot count, else the object's named variable of that name (created on demand;
    // object-model objects only). Null when neither exists.
    ScriptValue* FindSlotByName(const char* name);
    // False only when the object's "[[Extensible]]" property exists and is 0.
    bool IsExtensible() const;

    // Named property setters of the object runtime. Each does nothing on an object that is not
    // extensible; otherwise it releases the property's old content and stores the value with the
    // given flags word.
    void SetPropertyObject(const char* name, QMObjectBase* object, uint32_t flags);
    void SetPropertyBool(const char* name, bool value, uint32_t flags);
    void SetPropertyInt(const char* name, int32_t value, uint32_t flags);
    void SetPropertyReal(const char* name, double value, uint32_t flags);
    void SetPropertyString(const char* name, const char* text, uint32_t flags);
    void SetPropertyPointer(const char* name, void* pointer, uint32_t flags);
    void SetPropertyNull(const char* name, uint32_t flags);
    void SetPropertyValue(const char* name, const ScriptValue& value, uint32_t flags);

    // Marks the object and everything reachable from it in the collector's current generation
    // (GC_MarkGeneration): mark[collector index] := 1 for each object whose index is below length.
    // Each object is visited once per generation; deep graphs do not deepen the native stack.
    void Mark(uint8_t* mark, int32_t length);

    uint32_t SlotCount() const { return m_slotCount; }
    int32_t SlotCapacity() const { return m_slotCapacity; }
    bool HasDenseSlots() const { return m_denseSlots != nullptr; }
    // The ids below this are dense cells (DenseSlots()): SlotCount() while the object has dense
    // slots, 0 otherwise.
    uint32_t DenseLimit() const { return m_denseLimit; }
    // Whether the dense array is the storage the object was made with (asked for at allocation, or
    // an element store's cells), as opposed to an array an ordinary object kept from an earlier
    // life on the free list. Readers that treat dense slots as variables or elements rather than
    // as properties (scope lookups, the property iterator) ask this, not HasDenseSlots.
    bool HasRequestedDenseSlots() const { return m_denseSlots != nullptr && m_denseRequested; }
    ScriptValue* DenseSlots() const { return m_denseSlots; }
    SlotMap* GetSlotMap() const { return m_slotMap; }
    // Where the fields a slot's lookup reads lie (32 bytes), for a walk over many objects that asks
    // for them ahead.
    const void* SlotLookupFields() const { return &m_denseSlots; }
    // The slot's cell when it exists, without creating it; null otherwise (and for ids outside).
    // Dense slots and a map cell in its home entry or remembered are found inline, as GetSlot's.
    ScriptValue* PeekSlot(int32_t id) const
    {
        if (static_cast<uint32_t>(id) < m_denseLimit)
            return &m_denseSlots[id];
        if (m_slotMap != nullptr && static_cast<uint32_t>(id) < m_slotCount) [[likely]] {
            if (ScriptValue* cell = m_slotMap->ValueAtHomeOrRemembered(static_cast<uint32_t>(id))) [[likely]]
                return cell;
        }
        return PeekSlotSlow(id);
    }
    // The element stores of script arrays keep their cells dense: the cell block becomes
    // `capacity` cells (cells dropped are released, new cells unset) and the slot count is cut to
    // it when larger. The slot map of an object that had one is released first.
    void ResizeDenseCells(uint32_t capacity);
    // The slot count of an object with dense cells, at most its capacity.
    void SetDenseCount(uint32_t count);
    // Lets an object whose slots live in its slot map take every id below `count` (a variable a
    // script makes by name past the slots the object was made with). The ids it had stay where
    // they are; an object with dense cells keeps its count.
    void RaiseMapSlotCount(uint32_t count);

    // Public state, read and set by the runtime, the collector and derived classes.
    CVariableList* m_variables = nullptr;  // named variables; object-model objects only
    uint32_t m_textVisitStamp = 0;         // text-form walks (value_text)
    uint32_t m_markStamp = 0;              // the collector generation that last marked the object
    int32_t m_gcIndex = -1;                // entry in the GCObjectTable, -1 when not registered
    int32_t ObjectKind = ObjectKindCode::Ordinary;
    uint32_t m_initialKind;                // kind word of a slot created on demand
    // The next outer scope of the object model's scope chain (variable reads by name walk it);
    // not owned, cleared when the object is freed.
    QMObjectBase* m_nextScope = nullptr;

private:
    friend QMObjectBase* QMObjectBase_Alloc(uint32_t slotCount, uint32_t initialKind, bool dense);
    friend void QMObjectBase_Free(QMObjectBase* object);
    friend QMObjectBase* QMObjectBase_AllocFrameLocals(uint32_t slotCount);
    friend void QMObjectBase_FreeFrameLocals(QMObjectBase* object);
    friend QMObjectBase* QMObjectBase_TakeWaitingFrameLocals(uint32_t slotCount, bool objectModel);
    friend void QMObjectBase_GiveFrameLocals(QMObjectBase* object);
    friend void QMObjectBase_RegisterWaitingFrameLocalsNow();
    friend void QMObjectBase_DeletePooled();

    ScriptValue* SlotSlow(int32_t id);
    ScriptValue* PeekSlotSlow(int32_t id) const;
    void ReleaseDenseSlots();
    void ReleaseSlotMap();
    void SetDenseSlots(ScriptValue* slots, uint32_t count);
    void MarkValues(uint8_t* mark, int32_t length);

    QMObjectBase* m_poolNext = nullptr;   // next object on the free list while pooled
    void* m_poolLink = nullptr;           // second link word, cleared on entering the pool
    // What a slot's lookup reads lies in one line, the base's last (a walk over many instances
    // asks for it, event_list_walk.h).
    ScriptValue* m_denseSlots = nullptr;  // memory-manager block of m_slotCapacity slots, or null
    uint32_t m_slotCount;
    int32_t m_slotCapacity;
    // m_slotCount while there are dense slots, 0 otherwise: the dense path's one compare.
    uint32_t m_denseLimit = 0;
    bool m_denseRequested = false;        // see HasRequestedDenseSlots
    SlotMap* m_slotMap = nullptr;
};

// Takes an object from the free list (or makes one) with n slots of the initial kind, with a dense
// array when `dense`, and registers it in the GCObjectTable.
QMObjectBase* QMObjectBase_Alloc(uint32_t slotCount, uint32_t initialKind, bool dense);
// Unregisters the object. Instances and accessor pairs are deleted; ordinary objects have every
// slot released and set undefined, their map cells returned, their named variables cleared, and
// go on the free list.
void QMObjectBase_Free(QMObjectBase* object);
// Objects waiting on the free list.
int32_t QMObjectBase_PooledCount();
// A script frame's locals: QMObjectBase_Alloc(slotCount, ValueKind::Unset, true), taken outside the
// object model from a free list of its own, whose objects wait with every dense slot already
// unset, so that a call pays only for the slots its code stored to. QMObjectBase_FreeFrameLocals
// gives one back (or frees it as QMObjectBase_Free does, where it does not qualify).
QMObjectBase* QMObjectBase_AllocFrameLocals(uint32_t slotCount);
void QMObjectBase_FreeFrameLocals(QMObjectBase* object);

// The free list of frames' locals (CoreProcess::frameLocals). Its objects are ordinary, not
// registered, and have a requested dense array whose every slot is unset, unset as their initial
// kind, no slot map, no named variables and no outer scope.
//
// The dispatch loop takes a script call's locals from it inline, and registers them with the
// collector only when anything but its own inline instructions may look: an object so taken waits
// on CoreProcess::waitingFrameLocals (its index kGCIndexWaiting), and the loop calls
// QMObjectBase_RegisterWaitingFrameLocals before every handler, built-in and way out of the loop.
// Until then only the loop's stores to the object's first SlotCount() cells touch it, so giving it
// back clears those cells and nothing else. Frames end in the order they begin, so the newest
// waiting object is the one a return gives back.
constexpr int32_t kGCIndexWaiting = -2;

// Releases the cells from `cell` to `end` and leaves them unset.
void QMObjectBase_UnsetCells(ScriptValue* cell, ScriptValue* end);

// Registers every waiting object (QMObjectBase_RegisterWaitingFrameLocals when there is one).
void QMObjectBase_RegisterWaitingFrameLocalsNow();
inline void QMObjectBase_RegisterWaitingFrameLocals()
{
    if (CoreProcess_Get().waitingFrameLocals != nullptr) [[unlikely]]
        QMObjectBase_RegisterWaitingFrameLocalsNow();
}

// QMObjectBase_AllocFrameLocals for the dispatch loop, inline where the list serves the call as it
// stands (a script call makes and frees one at every call): an object taken from the list waits
// for its registration. objectModel: the settings' objectModelMode, for a caller that has it.
inline QMObjectBase* QMObjectBase_TakeWaitingFrameLocals(uint32_t slotCount, bool objectModel)
{
    CoreProcess& process = CoreProcess_Get();
    QMObjectBase* const object = process.frameLocals;
    if (object == nullptr || slotCount == 0 || object->m_slotCapacity < static_cast<int32_t>(slotCount) || objectModel)
        [[unlikely]]
        return QMObjectBase_AllocFrameLocals(slotCount);
    process.frameLocals = object->m_poolNext;
    object->m_poolNext = process.waitingFrameLocals;
    process.waitingFrameLocals = object;
    // Most often the object comes back to the same code: the counts stand as they are, and the
    // call's stores stay as few as they can be.
    if (object->m_slotCount != slotCount || object->m_denseLimit != slotCount) [[unlikely]] {
        object->m_slotCount = slotCount;
        object->m_denseLimit = slotCount;
    }
    object->m_gcIndex = kGCIndexWaiting;
    return object;
}

inline QMObjectBase* QMObjectBase_TakeWaitingFrameLocals(uint32_t slotCount)
{
    return QMObjectBase_TakeWaitingFrameLocals(slotCount, CoreSettings_Get().objectModelMode);
}

// QMObjectBase_AllocFrameLocals, inline where the list serves the call as it stands.
inline QMObjectBase* QMObjectBase_TakeFrameLocals(uint32_t slotCount)
{
    QMObjectBase* const object = QMObjectBase_TakeWaitingFrameLocals(slotCount);
    QMObjectBase_RegisterWaitingFrameLocals();
    return object;
}

// QMObjectBase_FreeFrameLocals, inline for an object that waits for its registration or that
// qualifies for the list as it stands.
inline void QMObjectBase_GiveFrameLocals(QMObjectBase* object)
{
    CoreProcess& process = CoreProcess_Get();
    // The newest waiting object is the list's head; every object on the list is waiting.
    if (process.waitingFrameLocals == object) [[likely]] {
        process.waitingFrameLocals = object->m_poolNext;
        ScriptValue* const end = object->m_denseSlots + object->m_slotCount;
        // Each cell in one 16-byte store: a call's give-back is most of its stores.
        using Word = long long __attribute__((vector_size(16)));
        const ScriptValue unset = ScriptValue::MakeUnset();
        Word unsetWord;
        std::memcpy(&unsetWord, &unset, sizeof unsetWord);
        for (ScriptValue* cell = object->m_denseSlots; cell < end; ++cell) {
            if (cell->NeedsRelease()) [[unlikely]] {
                QMObjectBase_UnsetCells(cell, end);
                break;
            }
            std::memcpy(static_cast<void*>(cell), &unsetWord, sizeof unsetWord);
        }
        object->m_gcIndex = -1;
        object->m_poolNext = process.frameLocals;
        process.frameLocals = object;
        return;
    }
    QMObjectBase_RegisterWaitingFrameLocals();
    if (CoreSettings_Get().objectModelMode || object->ObjectKind != ObjectKindCode::Ordinary ||
        object->m_denseSlots == nullptr || !object->m_denseRequested || object->m_slotMap != nullptr ||
        object->m_variables != nullptr || object->m_nextScope != nullptr ||
        object->m_initialKind != ValueKind::Unset) [[unlikely]] {
        QMObjectBase_FreeFrameLocals(object);
        return;
    }
    if (GCObjectTable::RemoveEntry(object->m_gcIndex, object))
        object->m_gcIndex = -1;
    ScriptValue* const slots = object->m_denseSlots;
    for (int32_t i = 0; i < object->m_slotCapacity; ++i) {
        if (slots[i].NeedsRelease()) [[unlikely]]
            slots[i].Release();
        slots[i] = ScriptValue::MakeUnset();
    }
    object->m_poolLink = nullptr;
    object->m_poolNext = process.frameLocals;
    process.frameLocals = object;
}

// Deletes every object on both free lists (the end of a pass: the next one starts without them).
void QMObjectBase_DeletePooled();

// Marks the object behind an object value (kind 6) or an accessor reference (kind 11); other kinds
// are ignored.
void ScriptValue_GCMark(const ScriptValue& value, uint8_t* mark, int32_t length);

// The collector's current generation; the collector raises it by one before each collection.
inline uint32_t& GC_MarkGeneration() { return CoreProcess_Get().markGeneration; }

