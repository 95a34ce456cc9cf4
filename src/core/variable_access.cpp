#include "core/variable_access.h"

#include "core/builtin_variables_table.h"
#include "core/game_state.h"
#include "core/instance.h"
#include "core/instance_id_map.h"
#include "core/instance_list.h"
#include "core/runtime_error.h"
#include "core/value_elements.h"
#include "core/variable_flags.h"
#include "core/variable_list.h"

VariableTargetSeams g_VariableTargetSeams;

namespace {

constexpr int32_t kGameVariableBase = 100000;
constexpr const char* kUnknownObject = "<unknown_object>";
constexpr const char* kNoInstance = "Unable to find any instance for object index '%d'";
constexpr const char* kNoInstanceNamed = "Unable to find any instance for object index '%d' name '%s'";

CInstance* AsInstance(QMObjectBase* object)
{
    return object != nullptr && object->ObjectKind == ObjectKindCode::Instance ? static_cast<CInstance*>(object)
                                                                               : nullptr;
}


void RefuseId(int32_t id) { VM_Error("Variable id %d names no variable", id); }

ScriptValue* SlotOf(QMObjectBase* object, int32_t slot)
{
    if (object == nullptr) {
        VM_Error("Variable slot %d used without an instance", slot);
        return nullptr;
    }
    return object->GetSlot(slot);
}

bool ReadSlot(CInstance* instance, int32_t slot, int32_t packedIndex, ScriptValue* out)
{
    return ScriptValue_ReadIndexed(*out, *instance->GetSlot(slot), packedIndex);
}

void WriteSlot(CInstance* instance, int32_t slot, int32_t packedIndex, const ScriptValue* value)
{
    ScriptValue_WriteIndexed(*instance->GetSlot(slot), *value, packedIndex);
}

// The current room's active list, or null.
InstanceList* ActiveList()
{
    CGameRoom* room = g_GameState.currentRoom;
    if (room == nullptr || g_InstanceSeams.activeList == nullptr)
        return nullptr;
    return g_InstanceSeams.activeList(room);
}

CInstance* FirstLiveInRoom()
{
    InstanceList* list = ActiveList();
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

bool ObjectIsA(int32_t objectIndex, int32_t ancestorIndex)
{
    if (g_VariableTargetSeams.objectIsA != nullptr)
        return g_VariableTargetSeams.objectIsA(objectIndex, ancestorIndex);
    return objectIndex == ancestorIndex;
}

// How an instance of a pending list is matched against the target object.
enum class PendingMatch { ObjectOrDescendant, OwnObjectOnly };

bool Matches(const CInstance* instance, int32_t target, PendingMatch match)
{
    if (!instance->IsLive())
        return false;
    return match == PendingMatch::OwnObjectOnly ? instance->objectIndex == target : ObjectIsA(instance->objectIndex, target);
}

struct FirstSearch {
    int32_t target;
    PendingMatch match;
    CInstance* found = nullptr;
};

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
    const VariableTargetSeams& seams = g_VariableTargetSeams;
    FirstSearch search{target, match};
    if (seams.forEachObjectInstance != nullptr)
        seams.forEachObjectInstance(target, TakeFirstLive, &search);
    if (search.found == nullptr && seams.forEachRefiledInstance != nullptr)
        seams.forEachRefiledInstance(TakeFirstPending, &search);
    if (search.found == nullptr && seams.forEachActivatedInstance != nullptr)
        seams.forEachActivatedInstance(TakeFirstPending, &search);
    return search.found;
}

// One write applied to every instance a walk reaches.
struct WriteAll {
    int32_t target;
    PendingMatch match;
    int32_t idOrSlot;
    int32_t packedIndex;
    const ScriptValue* value;
    bool bySlot;
    bool result = false;
    int32_t written = 0;

    void Apply(CInstance* instance)
    {
        ++written;
        if (bySlot) {
            WriteSlot(instance, idOrSlot, packedIndex, value);
            result = true;
        } else {
            result = Variable_SetById(instance, idOrSlot, packedIndex, value);
        }
    }
};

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
    const VariableTargetSeams& seams = g_VariableTargetSeams;
    bool exists = false;
    if (seams.forEachObjectInstance != nullptr)
        exists = seams.forEachObjectInstance(write.target, WriteLive, &write);
    if (seams.forEachRefiledInstance != nullptr)
        seams.forEachRefiledInstance(WritePending, &write);
    if (withActivated && seams.forEachActivatedInstance != nullptr)
        seams.forEachActivatedInstance(WritePending, &write);
    return exists;
}

const char* ObjectName(int32_t objectIndex)
{
    if (g_VariableTargetSeams.objectName != nullptr)
        return g_VariableTargetSeams.objectName(objectIndex);
    return "<undefined>";
}

}  // namespace

bool Variable_GetById(QMObjectBase* object, int32_t id, int32_t packedIndex, ScriptValue* out)
{
    using namespace builtin_variables_detail;
    if (static_cast<uint32_t>(id) < static_cast<uint32_t>(g_count)) {
        const BuiltinVariableGetter getter = g_rows[id].getter;
        return getter != nullptr && getter(AsInstance(object), packedIndex, out);
    }
    if (id < kGameVariableBase) {
        RefuseId(id);
        return false;
    }
    if (object != nullptr && object->SlotCount() == 0 && object->m_variables != nullptr)
        return object->m_variables->GetValueById(id, packedIndex, *out);
    ScriptValue* slot = SlotOf(object, id - kGameVariableBase);
    return slot != nullptr && ScriptValue_ReadIndexed(*out, *slot, packedIndex);
}

bool Variable_SetById(QMObjectBase* object, int32_t id, int32_t packedIndex, const ScriptValue* value)
{
    using namespace builtin_variables_detail;
    if (static_cast<uint32_t>(id) < static_cast<uint32_t>(g_count)) {
        const BuiltinVariable& row = g_rows[id];
        if (!row.canSet || row.setter == nullptr)
            return false;
        return row.setter(AsInstance(object), packedIndex, value);
    }
    if (id < kGameVariableBase) {
        RefuseId(id);
        return false;
    }
    if (object != nullptr && object->SlotCount() == 0 && object->m_variables != nullptr) {
        object->m_variables->SetValueById(id, packedIndex, *value);
        return true;
    }
    ScriptValue* slot = SlotOf(object, id - kGameVariableBase);
    if (slot == nullptr)
        return false;
    ScriptValue_WriteIndexed(*slot, *value, packedIndex);
    return true;
}

bool Variable_GetOnObject(int32_t target, int32_t id, int32_t packedIndex, ScriptValue* out)
{
    CInstance* instance = FirstLiveOfObject(target, PendingMatch::ObjectOrDescendant);
    if (instance == nullptr) {
        VariableMissingTarget = true;
        return false;
    }
    return Variable_GetById(instance, id, packedIndex, out);
}

bool Variable_GetOnInstanceId(int32_t target, int32_t id, int32_t packedIndex, ScriptValue* out)
{
    CInstance* instance = InstanceById(target);
    if (instance == nullptr) {
        VariableMissingTarget = true;
        return false;
    }
    return Variable_GetById(instance, id, packedIndex, out);
}

bool Variable_GetOnTarget(int32_t target, int32_t id, int32_t packedIndex, ScriptValue* out)
{
    VariableMissingTarget = false;
    if (target >= kFirstInstanceId)
        return Variable_GetOnInstanceId(target, id, packedIndex, out);
    if (target >= 0)
        return Variable_GetOnObject(target, id, packedIndex, out);
    CInstance* instance = target == kTargetAll ? FirstLiveInRoom() : nullptr;
    if (instance == nullptr) {
        VariableMissingTarget = true;
        return false;
    }
    return Variable_GetById(instance, id, packedIndex, out);
}

bool Variable_GetSlotOnObject(int32_t target, int32_t slot, int32_t packedIndex, ScriptValue* out)
{
    CInstance* instance = FirstLiveOfObject(target, PendingMatch::OwnObjectOnly);
    return instance != nullptr && ReadSlot(instance, slot, packedIndex, out);
}

bool Variable_GetSlotOnInstanceId(int32_t target, int32_t slot, int32_t packedIndex, ScriptValue* out)
{
    CInstance* instance = InstanceById(target);
    return instance != nullptr && ReadSlot(instance, slot, packedIndex, out);
}

bool Variable_GetSlotOnTarget(int32_t target, int32_t slot, int32_t packedIndex, ScriptValue* out)
{
    if (target >= kFirstInstanceId)
        return Variable_GetSlotOnInstanceId(target, slot, packedIndex, out);
    if (target >= 0)
        return Variable_GetSlotOnObject(target, slot, packedIndex, out);
    CInstance* instance = target == kTargetAll ? FirstLiveInRoom() : nullptr;
    return instance != nullptr && ReadSlot(instance, slot, packedIndex, out);
}

bool Variable_SetOnTarget(int32_t target, int32_t id, int32_t packedIndex, const ScriptValue* value)
{
    if (target >= kFirstInstanceId) {
        CInstance* instance = InstanceById(target);
        if (instance == nullptr) {
            VM_Error(kNoInstance, target);
            return false;
        }
        return Variable_SetById(instance, id, packedIndex, value);
    }
    if (target < 0 && target != kTargetAll)
        return false;

    WriteAll write{target, PendingMatch::ObjectOrDescendant, id, packedIndex, value, false};
    if (target == kTargetAll) {
        WriteRoom(write);
        if (write.written == 0)
            VM_Error(kNoInstance, target);
        return write.result;
    }
    const bool exists = WriteObject(write, true);
    if (write.written == 0) {
        if (exists)
            VM_Error(kNoInstanceNamed, target, ObjectName(target));
        else
            VM_Error(kNoInstance, target);
    }
    return write.result;
}

bool Variable_SetSlotOnTarget(int32_t target, int32_t slot, int32_t packedIndex, const ScriptValue* value)
{
    if (target >= kFirstInstanceId) {
        if (CInstance* instance = InstanceById(target))
            WriteSlot(instance, slot, packedIndex, value);
        return true;
    }
    if (target < 0 && target != kTargetAll)
        return false;
    WriteAll write{target, PendingMatch::OwnObjectOnly, slot, packedIndex, value, true};
    if (target == kTargetAll)
        WriteRoom(write);
    else
        WriteObject(write, false);
    return true;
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
    CInstance* instance = FirstLiveInRoom();
    if (instance == nullptr) {
        VariableMissingTarget = true;
        return kUnknownObject;
    }
    return ObjectName(instance->objectIndex);
}
