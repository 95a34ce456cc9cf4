/*
 * Serves the script globals from one object with a slot per variable: an id minus 100000 is the
 * slot number, and an object that has no slots but does have a variable list is served by that
 * list instead. The object, the scope chain's head and the declared flags live together in the
 * pass's GlobalVariablesState, and GlobalVar_CreateObject has to run before a read or write can
 * succeed. Saving writes the slot values, then the flags. Loading collects both in temporary
 * storage and replaces the live ones only once everything has been read.
 */
#include "core/global_variables.h"
#include "core/global_variables_state.h"

#include <cstring>
#include <vector>

#include "core/save_record.h"
#include "core/counted_array.h"
#include "core/builtin_registry.h"
#include "core/memory_manager.h"
#include "core/core_settings.h"
#include "core/object_runtime.h"
#include "core/runtime_error.h"
#include "core/script_object.h"
#include "core/value_elements.h"
#include "core/value_serialise.h"
#include "core/variable_list.h"
#include "core/variable_names.h"

namespace {

// The id of slot 0, so id 100003 lives in slot 3.
constexpr int32_t kGameVariableBase = 100000;
constexpr uint32_t kNewGlobalFlags = ValueFlag::Enumerable | ValueFlag::Configurable | ValueFlag::Writable;

GlobalVariablesState& Globals() { return GlobalVariablesPass.Get(); }

// Get and Set both test this before they turn an id into a slot, because an object without slots
// has none to index.
bool UsesNamedList(const QMObjectBase& global) { return global.SlotCount() == 0 && global.m_variables != nullptr; }


// A global read in the object model whose variable is unset: the named list, then a function
// object for the name of a built-in function.
bool ReadNamedGlobal(QMObjectBase& global, int32_t id, ScriptValue* out)
{
    // The list is searched by name here, so the id is first translated back into the name it
    // stands for.
    const char* name = Code_Variable_NameOf(nullptr, kScopeGlobal, id);
    if (const VariableListNode* node = global.m_variables->FindByName(name)) {
        out->Assign(node->value);
        return true;
    }
    return GlobalVar_FunctionObjectOfName(name, out);
}

}  // namespace

// Goes from name to function id to handler. A name without an id, or an id without a handler,
// returns before out is touched.
bool GlobalVar_FunctionObjectOfName(const char* name, ScriptValue* out)
{
    int32_t functionId = -1;
    if (!Code_Function_IdFromName(name, functionId))
        return false;
    const BuiltinFunction* row = nullptr;
    BuiltinHandler handler = nullptr;
    int32_t argumentCount = 0;
    Code_Function_GetInfo(functionId, row, handler, argumentCount);
    if (handler == nullptr)
        return false;
    return ObjectRuntime().MakeFunctionObject(handler, out);
}

QMObjectBase* GlobalVar_Object() { return Globals().globalObject; }

// A second call returns the existing object: it ignores slotCount and leaves the scope chain as it
// is. A negative count becomes 0 before the unsigned cast, which would otherwise turn -1 into
// 4294967295 slots.
QMObjectBase* GlobalVar_CreateObject(int32_t slotCount)
{
    GlobalVariablesState& globals = Globals();
    if (globals.globalObject == nullptr) {
        globals.globalObject = QMObjectBase_Alloc(static_cast<uint32_t>(slotCount > 0 ? slotCount : 0), ValueKind::Unset, true);
        globals.globalObject->m_nextScope = nullptr;
        globals.scopeHead = globals.globalObject;
    }
    return globals.globalObject;
}

void GlobalVar_FreeObject()
{
    GlobalVariablesState& globals = Globals();
    if (globals.globalObject != nullptr)
        QMObjectBase_Free(globals.globalObject);
    globals.globalObject = nullptr;
    globals.scopeHead = nullptr;
}

QMObjectBase* ScopeChain_Head() { return Globals().scopeHead; }

void ScopeChain_SetHead(QMObjectBase* scope) { Globals().scopeHead = scope; }

AccessResult GlobalVar_Get(int32_t id, int32_t packedIndex, ScriptValue* out)
{
    QMObjectBase* global = Globals().globalObject;
    if (global == nullptr) {
        VM_Error("Global variable %d read before the global object exists", id);
        return AccessResult::Failed();
    }
    if (UsesNamedList(*global))
        return global->m_variables->GetValueById(id, packedIndex, *out);
    // The slot is read first, and the lookup by name is tried only when that left out unset. If
    // the name leads nowhere either, the caller gets the result of the slot read.
    const AccessResult read = ScriptValue_ReadIndexed(*out, *global->GetSlot(id - kGameVariableBase), packedIndex);
    if (global->m_variables != nullptr && out->Is(ValueKind::Unset) && ReadNamedGlobal(*global, id, out))
        return AccessResult::Done();
    return read;
}

AccessResult GlobalVar_Set(int32_t id, int32_t packedIndex, const ScriptValue* value)
{
    QMObjectBase* global = Globals().globalObject;
    if (global == nullptr) {
        VM_Error("Global variable %d written before the global object exists", id);
        return AccessResult::Failed();
    }
    if (UsesNamedList(*global))
        return global->m_variables->SetValueById(id, packedIndex, *value);
    ScriptValue* slot = global->GetSlot(id - kGameVariableBase);
    // Flags and unset state are noted before the write, since afterwards the slot's former kind
    // can no longer be told.
    const uint32_t flags = slot->flags;
    const bool wasUnset = slot->kindWord == ValueKind::Unset;
    const AccessResult written = ScriptValue_WriteIndexed(*slot, *value, packedIndex);
    slot->flags = wasUnset ? kNewGlobalFlags : flags;
    return written;
}

bool GlobalVar_IsDeclared(int32_t id)
{
    // The subtraction is done in 64 bits because an id near the lowest int32 would overflow in 32.
    // Id 100005 gives flag 5, and id 7 gives a negative k, which is refused.
    const int64_t k = static_cast<int64_t>(id) - kGameVariableBase;
    const GlobalVariablesState& globals = Globals();
    return k >= 0 && k < globals.declaredCount && globals.declared[k] != 0;
}

// Old flags are dropped, not carried over: the new block starts all clear. A count of 0 or less
// leaves a null pointer and a count of 0.
static void ResizeDeclared(int32_t count)
{
    GlobalVar_FreeDeclared();
    if (count <= 0)
        return;
    GlobalVariablesState& globals = Globals();
    globals.declared = static_cast<uint8_t*>(MemAllocClear(static_cast<size_t>(count)));
    globals.declaredCount = count;
}

void GlobalVar_ResetDeclared() { ResizeDeclared(kGlobalDeclaredFlagCount); }

int32_t GlobalVar_DeclaredCount() { return Globals().declaredCount; }

void GlobalVar_FreeDeclared()
{
    GlobalVariablesState& globals = Globals();
    // Pointer and count are reset together, because GlobalVar_IsDeclared relies on the count alone
    // before it indexes the flags.
    MemFree(globals.declared);
    globals.declared = nullptr;
    globals.declaredCount = 0;
}

void GlobalVar_ResetState()
{
    GlobalVar_FreeObject();
    GlobalVar_FreeDeclared();
}

void GlobalVar_SaveToBuffer(SaveRecordWriter& out)
{
    const GlobalVariablesState& globals = Globals();
    // Without a global object the stretch is still written, with a slot count of 0.
    const int32_t count = globals.globalObject != nullptr ? static_cast<int32_t>(globals.globalObject->SlotCount()) : 0;
    out.PutS32(count);
    for (int32_t i = 0; i < count; ++i) {
        // A slot that yields no cell is written as an unset value, so that the number of values
        // still matches the count already written.
        const ScriptValue* cell = globals.globalObject->PeekSlot(i);
        ScriptValue_WriteToBuffer(cell != nullptr ? *cell : ScriptValue::MakeUnset(), out);
    }
    out.PutS32(globals.declaredCount);
    for (int32_t i = 0; i < globals.declaredCount; ++i)
        out.PutS32(globals.declared[i] != 0 ? 1 : 0);
}

bool GlobalVar_LoadFromBuffer(SaveRecordReader& in)
{
    const int64_t start = in.ReadPlace();
    const int32_t gameCount = Globals().globalObject != nullptr ? static_cast<int32_t>(Globals().globalObject->SlotCount()) : 0;
    int32_t savedCount = 0;
    if (!in.GetS32(savedCount)) {
        in.ReturnTo(start);
        return false;
    }
    if (savedCount != gameCount) {
        in.ReturnTo(start);
        VM_Error("Save game format has changed");
        return false;
    }

    // Everything is read into staging first, so that a damaged stretch changes nothing.
    ScriptValue* staged = static_cast<ScriptValue*>(MemAllocClear(sizeof(ScriptValue) * static_cast<size_t>(gameCount)));
    // The number of staged entries to release on failure. The loop's increment also runs after a
    // failed read, so the half-read entry is included: a failure at index 2 leaves read at 3, and
    // entries 0 to 2 are released.
    int32_t read = 0;
    auto dropStaged = [&] {
        for (int32_t i = 0; i < read; ++i)
            staged[i].Release();
        MemFree(staged);
    };
    bool ok = gameCount <= in.RemainingBytes() / 4;  // every value takes at least its kind word
    for (; ok && read < gameCount; ++read) {
        staged[read] = ScriptValue::MakeReal(0.0);
        if (!ScriptValue_ReadFromBuffer(staged[read], in))
            ok = false;
    }
    int32_t flagCount = 0;
    // Each flag is stored as an s32, so 40 remaining bytes allow at most 10 flags. The bound also
    // keeps a damaged count from growing the vector without limit.
    ok = ok && in.GetS32(flagCount) && flagCount >= 0 && flagCount <= in.RemainingBytes() / 4;
    std::vector<uint8_t> flags;
    for (int32_t i = 0; ok && i < flagCount; ++i) {
        int32_t flag = 0;
        ok = in.GetS32(flag);
        flags.push_back(flag != 0 ? 1 : 0);
    }
    if (!ok) {
        dropStaged();
        in.ReturnTo(start);
        return false;
    }

    // The whole stretch has been read by now, so the live slots can be replaced without having to
    // be restored later.
    for (int32_t i = 0; i < gameCount; ++i) {
        ScriptValue* slot = Globals().globalObject->GetSlot(i);
        slot->Release();
        *slot = staged[i];  // the slot takes over the staged value's counts
        // An array's owner may still be the address of its staged value. That block is freed
        // below, so the owner has to move to the slot or it would dangle.
        if (slot->Is(ValueKind::Array) && slot->arr != nullptr && slot->arr->owner == &staged[i])
            slot->arr->owner = slot;
    }
    // Just the block is freed here. Calling dropStaged instead would release values that the slots
    // now hold.
    MemFree(staged);
    ResizeDeclared(flagCount);
    for (int32_t i = 0; i < flagCount; ++i)
        Globals().declared[i] = flags[size_t(i)];
    return true;
}
