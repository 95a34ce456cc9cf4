// Variables by name: the variable_global_* and variable_local_* built-ins reach a global variable,
// or a variable of the calling instance, through the id its name has there (name interning, or in
// a bytecode game the slot of its scope that carries the name).
//
// The plain forms (no indices) address the whole variable, so a variable holding a number or a
// string reads and writes as it is. A name that has no slot on the global object, such as a name
// seen for the first time, or the name of a built-in variable, is refused quietly by the global
// forms: exists answers 0, get leaves undefined, set does nothing. The local forms make a variable
// of any name: a new name gets an id past every slot the game's code uses, and a set gives the
// calling instance (that one only) a slot for it; until then it reads as absent.
#include <cstdint>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/counted_array.h"
#include "core/error_report.h"
#include "core/global_variables.h"
#include "core/instance.h"
#include "core/variable_access.h"
#include "core/variable_names.h"
#include "runner/builtins/misc_groups.h"

namespace {

constexpr int32_t kArrayIndexLimit = 32000;
constexpr const char* kArrayIndexMessage = "Array index >= 32000";
// Where an index pair that cannot be packed into 32 bits is sent: row -1, which holds no element.
constexpr int32_t kNoElement = ArrayIndex_Pack(-1, 0);

using Args = ScriptValue*;

// The packed index of (row, column), or kNoElement when the pair does not fit a packed index
// (only very negative rows) or would pack to the whole-variable mark.
int32_t PackIndex(int32_t row, int32_t column)
{
    const int64_t packed = static_cast<int64_t>(row) * kArrayRowStride + column;
    if (packed <= static_cast<int64_t>(NoArrayIndex) || packed > INT32_MAX) return kNoElement;
    return static_cast<int32_t>(packed);
}

// The index of a one-dimensional form (argument `at`), reporting an index past the limit.
bool ReadIndex1(const ScriptValue* arguments, int at, int32_t& packed)
{
    const int32_t i = Arg_GetInt32(arguments, at);
    if (i >= kArrayIndexLimit) {
        Error_ReportRuntime(kArrayIndexMessage, false);
        return false;
    }
    packed = PackIndex(0, i);
    return true;
}

bool ReadIndex2(const ScriptValue* arguments, int at, int32_t& packed)
{
    const int32_t i = Arg_GetInt32(arguments, at);
    const int32_t j = Arg_GetInt32(arguments, at + 1);
    if (i > kArrayIndexLimit - 1 || j > kArrayIndexLimit - 1) {
        Error_ReportRuntime(kArrayIndexMessage, false);
        return false;
    }
    packed = PackIndex(i, j);
    return true;
}

// Whether game variable `id` has a cell on the object: an object keeping named variables takes any
// game id; one with slots only the ids of its slots.
bool HasGameVariable(const QMObjectBase& object, int32_t id)
{
    if (object.SlotCount() == 0 && object.m_variables != nullptr) return true;
    return id >= kGameVariableIdBase && static_cast<int64_t>(id) - kGameVariableIdBase < object.SlotCount();
}

// The global id of the name (argument 0), false when it names no slot of the global object.
bool GlobalId(const ScriptValue* arguments, int32_t& id)
{
    const char* name = Arg_GetString(arguments, 0);
    const QMObjectBase* global = GlobalVar_Object();
    if (name == nullptr || global == nullptr) return false;
    id = Code_Variable_IdOfNameOn(*global, name);
    return id >= kGameVariableIdBase && HasGameVariable(*global, id);
}

// The id of the name (argument 0) for the calling instance: a built-in variable's, or an instance
// variable's (made for a new name), whether or not the instance has a slot for it yet.
bool LocalId(CInstance* self, const ScriptValue* arguments, int32_t& id)
{
    if (self == nullptr) return false;
    const char* name = Arg_GetString(arguments, 0);
    if (name == nullptr) return false;
    id = Code_Variable_InternInstanceName(name);
    return id >= 0;
}

// A cell never written reads as unset; a script sees undefined.
void GiveRead(ScriptValue& result)
{
    if (result.Is(ValueKind::Unset)) result.SetUndefined();
}

// Where a family's names lead: the global object, or the calling instance.
struct GlobalScope {
    static bool Id(CInstance*, const ScriptValue* arguments, int32_t& id) { return GlobalId(arguments, id); }
    static AccessResult Get(CInstance*, int32_t id, int32_t packed, ScriptValue* out)
    {
        return GlobalVar_Get(id, packed, out);
    }
    static void Set(CInstance*, int32_t id, int32_t packed, const ScriptValue* value)
    {
        GlobalVar_Set(id, packed, value);
    }
};

struct LocalScope {
    static bool Id(CInstance* self, const ScriptValue* arguments, int32_t& id) { return LocalId(self, arguments, id); }
    // A variable the instance has no slot for is absent: it reads as undefined.
    static AccessResult Get(CInstance* self, int32_t id, int32_t packed, ScriptValue* out)
    {
        if (id >= kGameVariableIdBase && !HasGameVariable(*self, id)) {
            out->SetUndefined();
            return AccessResult::Failed();
        }
        return Variable_GetById(self, id, packed, out);
    }
    static void Set(CInstance* self, int32_t id, int32_t packed, const ScriptValue* value)
    {
        if (id >= kGameVariableIdBase && !HasGameVariable(*self, id))
            self->RaiseMapSlotCount(static_cast<uint32_t>(id - kGameVariableIdBase) + 1);
        Variable_SetById(self, id, packed, value);
    }
};

// The element a form with `Dimensions` indices after the name addresses (none: the whole
// variable); false after the report of an index past the limit.
template <int Dimensions>
bool ReadIndex(const ScriptValue* arguments, int32_t& packed)
{
    if constexpr (Dimensions == 0) {
        packed = NoArrayIndex;
        return true;
    } else if constexpr (Dimensions == 1) {
        return ReadIndex1(arguments, 1, packed);
    } else {
        return ReadIndex2(arguments, 1, packed);
    }
}

template <typename Scope>
void Exists(ScriptValue& result, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (argc < 1) return;
    int32_t id;
    bool found = false;
    if (Scope::Id(self, args, id)) {
        ScriptValue temporary = ScriptValue::MakeUndefined();
        found = Scope::Get(self, id, NoArrayIndex, &temporary).Ok() && !temporary.Is(ValueKind::Unset);
        temporary.Release();
    }
    result.SetReal(found ? 1.0 : 0.0);
}

// The indices are read before the name.
template <typename Scope, int Dimensions>
void Get(ScriptValue& result, CInstance* self, CInstance*, int32_t argc, Args args)
{
    int32_t packed;
    if (argc < 1 + Dimensions || !ReadIndex<Dimensions>(args, packed)) return;
    int32_t id;
    if (!Scope::Id(self, args, id)) {
        result.SetUndefined();   // the interpreter's call would otherwise answer its 0
        return;
    }
    Scope::Get(self, id, packed, &result);
    GiveRead(result);
}

// The value follows the indices.
template <typename Scope, int Dimensions>
void Set(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    int32_t packed;
    if (argc < 2 + Dimensions || !ReadIndex<Dimensions>(args, packed)) return;
    int32_t id;
    if (!Scope::Id(self, args, id)) return;
    Scope::Set(self, id, packed, &args[1 + Dimensions]);
}

}  // namespace

void Misc_RegisterVariableBuiltins()
{
    static constexpr BuiltinRow kRows[] = {
        {"variable_global_exists", Exists<GlobalScope>, 1},
        {"variable_global_get", Get<GlobalScope, 0>, 1},
        {"variable_global_array_get", Get<GlobalScope, 1>, 2},
        {"variable_global_array2_get", Get<GlobalScope, 2>, 3},
        {"variable_global_set", Set<GlobalScope, 0>, 2},
        {"variable_global_array_set", Set<GlobalScope, 1>, 3},
        {"variable_global_array2_set", Set<GlobalScope, 2>, 4},
        {"variable_local_exists", Exists<LocalScope>, 1},
        {"variable_local_get", Get<LocalScope, 0>, 1},
        {"variable_local_array_get", Get<LocalScope, 1>, 2},
        {"variable_local_array2_get", Get<LocalScope, 2>, 3},
        {"variable_local_set", Set<LocalScope, 0>, 2},
        {"variable_local_array_set", Set<LocalScope, 1>, 3},
        {"variable_local_array2_set", Set<LocalScope, 2>, 4},
    };
    Code_Function_RegisterRows(kRows);
}
