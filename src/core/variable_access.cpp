/*
 * Finds the variable behind an id or slot number, on one object or on the instances a target
 * number reaches, and reads or writes it. Variable_GetById and Variable_SetById choose between the
 * built-in table, the object's variable list and its slots. The target functions first turn the
 * number into instances, then go through those two or straight to a slot. Reads use the first
 * instance found, while writes carry a WriteAll through the list walks as their context and sum up
 * the results at the end.
 */
#include "core/variable_access.h"

#include "core/builtin_variables_table.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_list.h"
#include "core/room_instances.h"
#include "core/runtime_error.h"
#include "core/value_elements.h"
#include "core/variable_list.h"

namespace {

constexpr int32_t kGameVariableBase = 100000;
constexpr const char* kUnknownObject = "<unknown_object>";
constexpr const char* kNoInstance = "Unable to find any instance for object index '%d'";
constexpr const char* kNoInstanceNamed = "Unable to find any instance for object index '%d' name '%s'";

CInstance* AsInstance(QMObjectBase* object)
{
    // The kind code has to be tested first, because static_cast checks nothing at run time.
    return object != nullptr && object->ObjectKind == ObjectKindCode::Instance ? static_cast<CInstance*>(object)
                                                                               : nullptr;
}


AccessResult RefuseId(int32_t id)
{
    VM_Error("Variable id %d names no variable", id);
    return AccessResult::Failed();
}

// Reports a null object itself, so callers only have to turn a null slot into Failed.
ScriptValue* SlotOf(QMObjectBase* object, int32_t slot)
{
    if (object == nullptr) {
        VM_Error("Variable slot %d used without an instance", slot);
        return nullptr;
    }
    return object->GetSlot(slot);
}

// A null instance is how the lookups say that nothing was reached. It is answered before out is
// touched and without a runtime error.
AccessResult ReadSlot(CInstance* instance, int32_t slot, int32_t packedIndex, ScriptValue* out)
{
    if (instance == nullptr)
        return AccessResult::MissingTarget();
    return ScriptValue_ReadIndexed(*out, *instance->GetSlot(slot), packedIndex);
}

// Unlike ReadSlot this has no null test: callers pass only instances they have already found.
AccessResult WriteSlot(CInstance* instance, int32_t slot, int32_t packedIndex, const ScriptValue* value)
{
    return ScriptValue_WriteIndexed(*instance->GetSlot(slot), *value, packedIndex);
}

AccessResult ReadById(CInstance* instance, int32_t id, int32_t packedIndex, ScriptValue* out)
{
    if (instance == nullptr)
        return AccessResult::MissingTarget();
    return Variable_GetById(instance, id, packedIndex, out);
}

InstanceList* ActiveList() { return RoomInstances_CurrentList(); }

CInstance* FirstLiveInRoom()
{
    InstanceList* list = ActiveList();
    // Without a current list the loop starts at null and the answer is null, the same as for a
    // list with no live instance.
    for (CInstance* instance = list != nullptr ? list->first : nullptr; instance != nullptr; instance = instance->next) {
        if (instance->IsLive())
            return instance;
    }
    return nullptr;
}

// The instance with that id unless it is marked for destruction.
CInstance* InstanceById(int32_t id)
{
    CInstance* instance = Instance_FindById(id);
    return instance != nullptr && !instance->markedForDestruction ? instance : nullptr;
}

// How an instance of a pending list is matched against the target object.
enum class PendingMatch { ObjectOrDescendant, OwnObjectOnly };

// The pending walks are not given a target, so the object has to be compared here as well as the
// live state. For a target 5, an instance whose object descends from 5 passes under
// ObjectOrDescendant but not under OwnObjectOnly.
bool Matches(const CInstance* instance, int32_t target, PendingMatch match)
{
    if (!instance->IsLive())
        return false;
    return match == PendingMatch::OwnObjectOnly ? instance->objectIndex == target
                                                : ObjectInstances().ObjectIsA(instance->objectIndex, target);
}

struct FirstSearch {
    int32_t target;
    PendingMatch match;
    CInstance* found = nullptr;
};

// Answers true to go on to the next instance and false once one is taken, so that a later one does
// not replace it.
bool TakeFirstLive(CInstance* instance, void* context)
{
    auto* search = static_cast<FirstSearch*>(context);
    if (!instance->IsLive())
        return true;
    search->found = instance;
    return false;
}

bool TakeFirstPending(CInstance* instance, void* context)
{
    auto* search = static_cast<FirstSearch*>(context);
    if (!Matches(instance, search->target, search->match))
        return true;
    search->found = instance;
    return false;
}

// The first live instance an object index reaches: its own list, then the re-file list, then the
// activation list.
CInstance* FirstLiveOfObject(int32_t target, PendingMatch match)
{
    ObjectInstanceService& objects = ObjectInstances();
    FirstSearch search{target, match};
    // The match mode is not passed to this walk; it bears only on the two pending lists, which are
    // searched only while nothing has been found.
    objects.ForEachOfObject(target, TakeFirstLive, &search);
    if (search.found == nullptr)
        objects.ForEachObjectChanged(TakeFirstPending, &search);
    if (search.found == nullptr)
        objects.ForEachActivationQueued(TakeFirstPending, &search);
    return search.found;
}

// One write applied to every instance a walk reaches. The answer is the last write's, except that
// an index out of range in any of the writes is the answer (the last such index).
struct WriteAll {
    int32_t target;
    PendingMatch match;
    int32_t idOrSlot;
    int32_t packedIndex;
    // Borrowed for the whole walk and written to each instance in turn, so it must stay valid
    // until the last write is done.
    const ScriptValue* value;
    bool bySlot;
    // Stands as the answer if no write takes place.
    AccessResult last = AccessResult::Failed();
    AccessResult indexFault{};
    // Counts instances reached, whether or not their write succeeded, so that callers can tell an
    // empty target from a failed write.
    int32_t written = 0;

    void Apply(CInstance* instance)
    {
        ++written;
        last = bySlot ? WriteSlot(instance, idOrSlot, packedIndex, value)
                      : Variable_SetById(instance, idOrSlot, packedIndex, value);
        // Kept apart because later writes replace last. If three writes answer done, index out of
        // range and done, last ends as done but Result gives the second answer.
        if (last.Is(AccessFault::IndexOutOfRange))
            indexFault = last;
    }

    AccessResult Result() const { return indexFault.Is(AccessFault::IndexOutOfRange) ? indexFault : last; }
};

// Answers true even for an instance it skips, since a write has to reach the rest of the list too.
bool WriteLive(CInstance* instance, void* context)
{
    if (instance->IsLive())
        static_cast<WriteAll*>(context)->Apply(instance);
    return true;
}

bool WritePending(CInstance* instance, void* context)
{
    auto* write = static_cast<WriteAll*>(context);
    if (Matches(instance, write->target, write->match))
        write->Apply(instance);
    return true;
}

void WriteRoom(WriteAll& write)
{
    InstanceList* list = ActiveList();
    CInstance* instance = list != nullptr ? list->first : nullptr;
    while (instance != nullptr) {
        CInstance* next = instance->next;  // the write may take the instance out of the list
        WriteLive(instance, &write);
        instance = next;
    }
}

// Writes the object's own list and the pending lists; answers whether the object exists.
bool WriteObject(WriteAll& write, bool withActivated)
{
    ObjectInstanceService& objects = ObjectInstances();
    // Only this walk tells whether the object exists; the pending walks add writes but do not
    // change that answer.
    const bool exists = objects.ForEachOfObject(write.target, WriteLive, &write);
    objects.ForEachObjectChanged(WritePending, &write);
    if (withActivated)
        objects.ForEachActivationQueued(WritePending, &write);
    return exists;
}

const char* ObjectName(int32_t objectIndex) { return ObjectInstances().ObjectName(objectIndex); }

}  // namespace

AccessResult Variable_GetById(QMObjectBase* object, int32_t id, int32_t packedIndex, ScriptValue* out)
{
    const BuiltinVariableTable& table = BuiltinVariableTable_Get();
    // The unsigned comparison covers both ends of the range in one test: an id of -1 becomes
    // 4294967295 and falls outside the table.
    if (static_cast<uint32_t>(id) < static_cast<uint32_t>(table.count)) {
        const BuiltinVariableGetter getter = table.rows[id].getter;
        return AccessResult::Of(getter != nullptr && getter(AsInstance(object), packedIndex, out));
    }
    // Negative ids and those between the end of the table and the base stop here, so the
    // subtraction below cannot give a negative slot.
    if (id < kGameVariableBase)
        return RefuseId(id);
    // An object with no slots but with a variable list is looked up by the full id, whereas the
    // slot path takes off the base: 100007 stays 100007 for the list and becomes slot 7 below. A
    // null object falls through to SlotOf, which reports it.
    if (object != nullptr && object->SlotCount() == 0 && object->m_variables != nullptr)
        return object->m_variables->GetValueById(id, packedIndex, *out);
    ScriptValue* slot = SlotOf(object, id - kGameVariableBase);
    if (slot == nullptr)
        return AccessResult::Failed();
    return ScriptValue_ReadIndexed(*out, *slot, packedIndex);
}

AccessResult Variable_SetById(QMObjectBase* object, int32_t id, int32_t packedIndex, const ScriptValue* value)
{
    const BuiltinVariableTable& table = BuiltinVariableTable_Get();
    if (static_cast<uint32_t>(id) < static_cast<uint32_t>(table.count)) {
        const BuiltinVariable& row = table.rows[id];
        // Both conditions are tested before the setter is called, so a read-only row fails without
        // changing anything.
        if (!row.canSet || row.setter == nullptr)
            return AccessResult::Failed();
        return AccessResult::Of(row.setter(AsInstance(object), packedIndex, value));
    }
    if (id < kGameVariableBase)
        return RefuseId(id);
    // Must choose the store by the same test as Variable_GetById, or a value written here would
    // not be found by the next read.
    if (object != nullptr && object->SlotCount() == 0 && object->m_variables != nullptr)
        return object->m_variables->SetValueById(id, packedIndex, *value);
    ScriptValue* slot = SlotOf(object, id - kGameVariableBase);
    if (slot == nullptr)
        return AccessResult::Failed();
    return ScriptValue_WriteIndexed(*slot, *value, packedIndex);
}

AccessResult Variable_GetOnObject(int32_t target, int32_t id, int32_t packedIndex, ScriptValue* out)
{
    // By id, pending instances of descendant objects count as well; the slot read of an object
    // accepts only pending instances of exactly that object.
    return ReadById(FirstLiveOfObject(target, PendingMatch::ObjectOrDescendant), id, packedIndex, out);
}

AccessResult Variable_GetOnInstanceId(int32_t target, int32_t id, int32_t packedIndex, ScriptValue* out)
{
    return ReadById(InstanceById(target), id, packedIndex, out);
}

AccessResult Variable_GetOnTarget(int32_t target, int32_t id, int32_t packedIndex, ScriptValue* out)
{
    // Tested from the highest range down, so each later test can rely on the earlier ones: 100005
    // is an instance id, 12 an object index, and what remains is negative.
    if (target >= kFirstInstanceId)
        return Variable_GetOnInstanceId(target, id, packedIndex, out);
    if (target >= 0)
        return Variable_GetOnObject(target, id, packedIndex, out);
    // Negative targets other than kTargetAll pass null on purpose, which ReadById answers with
    // MissingTarget.
    return ReadById(target == kTargetAll ? FirstLiveInRoom() : nullptr, id, packedIndex, out);
}

AccessResult Variable_GetSlotOnObject(int32_t target, int32_t slot, int32_t packedIndex, ScriptValue* out)
{
    return ReadSlot(FirstLiveOfObject(target, PendingMatch::OwnObjectOnly), slot, packedIndex, out);
}

AccessResult Variable_GetSlotOnInstanceId(int32_t target, int32_t slot, int32_t packedIndex, ScriptValue* out)
{
    return ReadSlot(InstanceById(target), slot, packedIndex, out);
}

AccessResult Variable_GetSlotOnTarget(int32_t target, int32_t slot, int32_t packedIndex, ScriptValue* out)
{
    if (target >= kFirstInstanceId)
        return Variable_GetSlotOnInstanceId(target, slot, packedIndex, out);
    if (target >= 0)
        return Variable_GetSlotOnObject(target, slot, packedIndex, out);
    // The same rule as for reads by id: a negative target other than kTargetAll becomes a null
    // instance and so MissingTarget.
    return ReadSlot(target == kTargetAll ? FirstLiveInRoom() : nullptr, slot, packedIndex, out);
}

AccessResult Variable_SetOnTarget(int32_t target, int32_t id, int32_t packedIndex, const ScriptValue* value)
{
    if (target >= kFirstInstanceId) {
        CInstance* instance = InstanceById(target);
        if (instance == nullptr) {
            VM_Error(kNoInstance, target);
            return AccessResult::MissingTarget();
        }
        return Variable_SetById(instance, id, packedIndex, value);
    }
    // Has to come before the walks, since any other negative number would be taken for an object
    // index there.
    if (target < 0 && target != kTargetAll)
        return AccessResult::Failed();

    // The closing false makes Apply treat the number as a variable id; the result members keep
    // their starting values.
    WriteAll write{target, PendingMatch::ObjectOrDescendant, id, packedIndex, value, false};
    if (target == kTargetAll) {
        WriteRoom(write);
        if (write.written == 0) {
            VM_Error(kNoInstance, target);
            return AccessResult::MissingTarget();
        }
        return write.Result();
    }
    const bool exists = WriteObject(write, true);
    // Decided by the count and not by the result: a write that failed still reached an instance,
    // and its own answer is returned below.
    if (write.written == 0) {
        // The object's name is asked for only when the walk found the object, so an index without
        // an object gets the message without a name.
        if (exists)
            VM_Error(kNoInstanceNamed, target, ObjectName(target));
        else
            VM_Error(kNoInstance, target);
        return AccessResult::MissingTarget();
    }
    return write.Result();
}

AccessResult Variable_SetSlotOnTarget(int32_t target, int32_t slot, int32_t packedIndex, const ScriptValue* value)
{
    if (target >= kFirstInstanceId) {
        if (CInstance* instance = InstanceById(target))
            return WriteSlot(instance, slot, packedIndex, value);
        // An instance that cannot be found counts as done here, while the write by id reports an
        // error for it.
        return AccessResult::Done();
    }
    if (target < 0 && target != kTargetAll)
        return AccessResult::Failed();
    // The closing true makes Apply use the number as a plain slot, with no base to take off.
    WriteAll write{target, PendingMatch::OwnObjectOnly, slot, packedIndex, value, true};
    if (target == kTargetAll)
        WriteRoom(write);
    else
        WriteObject(write, false);
    // Other failures of single writes are dropped, as is the case that no instance was reached.
    // Only an index out of range gets through to the caller.
    return write.indexFault.Is(AccessFault::IndexOutOfRange) ? write.indexFault : AccessResult::Done();
}

const char* Variable_TargetObjectName(int32_t target)
{
    if (target >= kFirstInstanceId) {
        CInstance* instance = InstanceById(target);
        return instance != nullptr ? ObjectName(instance->objectIndex) : kUnknownObject;
    }
    if (target >= 0)
        return ObjectName(target);
    if (target != kTargetAll)
        return kUnknownObject;
    // Names the first live instance's object, the same instance a read with this target would use.
    CInstance* instance = FirstLiveInRoom();
    return instance != nullptr ? ObjectName(instance->objectIndex) : kUnknownObject;
}
