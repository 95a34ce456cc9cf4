// Variables by name: the variable_global_* and variable_local_* built-ins reach a global variable,
// or a variable of the calling instance, through the id that name interning gives its name.
//
// The plain forms (no indices) address the whole variable, so a variable holding a number or a
// string reads and writes as it is. A name that has no slot on the global object (or on the
// instance), such as a name seen for the first time, or the name of a built-in variable in the
// global forms, is refused quietly: exists answers 0, get leaves undefined, set does nothing.
#include <cstdint>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/counted_array.h"
#include "core/error_report.h"
#include "core/global_variables.h"
#include "core/instance.h"
#include "core/variable_access.h"
#include "core/variable_names.h"
#include "runner/misc_library/misc_groups.h"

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
    if (name == nullptr) return false;
    id = Code_Variable_Intern(name);
    const QMObjectBase* global = GlobalVar_Object();
    return global != nullptr && id >= kGameVariableIdBase && HasGameVariable(*global, id);
}

// The id of the name (argument 0) on the calling instance: a built-in variable or one of its slots.
bool LocalId(CInstance* self, const ScriptValue* arguments, int32_t& id)
{
    if (self == nullptr) return false;
    const char* name = Arg_GetString(arguments, 0);
    if (name == nullptr) return false;
    id = Code_Variable_Intern(name);
    return id < kGameVariableIdBase || HasGameVariable(*self, id);
}

// A cell never written reads as unset; a script sees undefined.
void GiveRead(ScriptValue& result)
{
    if (result.Is(ValueKind::Unset)) result.SetUndefined();
}

void GlobalGetAt(ScriptValue& result, const ScriptValue* arguments, int32_t packed)
{
    int32_t id;
    if (!GlobalId(arguments, id)) return;
    GlobalVar_Get(id, packed, &result);
    GiveRead(result);
}

void GlobalSetAt(const ScriptValue* arguments, int32_t packed, const ScriptValue& value)
{
    int32_t id;
    if (!GlobalId(arguments, id)) return;
    GlobalVar_Set(id, packed, &value);
}

void LocalGetAt(ScriptValue& result, CInstance* self, const ScriptValue* arguments, int32_t packed)
{
    int32_t id;
    if (!LocalId(self, arguments, id)) return;
    Variable_GetById(self, id, packed, &result);
    GiveRead(result);
}

void LocalSetAt(CInstance* self, const ScriptValue* arguments, int32_t packed, const ScriptValue& value)
{
    int32_t id;
    if (!LocalId(self, arguments, id)) return;
    Variable_SetById(self, id, packed, &value);
}

// Globals.

void GlobalExists(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 1) return;
    int32_t id;
    bool found = false;
    if (GlobalId(args, id)) {
        ScriptValue temporary = ScriptValue::MakeUndefined();
        found = GlobalVar_Get(id, NoArrayIndex, &temporary) && !temporary.Is(ValueKind::Unset);
        temporary.Release();
    }
    result.SetReal(found ? 1.0 : 0.0);
}

void GlobalGet(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 1) return;
    GlobalGetAt(result, args, NoArrayIndex);
}

void GlobalArrayGet(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    int32_t packed;
    if (argc < 2 || !ReadIndex1(args, 1, packed)) return;
    GlobalGetAt(result, args, packed);
}

void GlobalArray2Get(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    int32_t packed;
    if (argc < 3 || !ReadIndex2(args, 1, packed)) return;
    GlobalGetAt(result, args, packed);
}

void GlobalSet(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    if (argc < 2) return;
    GlobalSetAt(args, NoArrayIndex, args[1]);
}

void GlobalArraySet(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    int32_t packed;
    if (argc < 3 || !ReadIndex1(args, 1, packed)) return;
    GlobalSetAt(args, packed, args[2]);
}

void GlobalArray2Set(ScriptValue&, CInstance*, CInstance*, int32_t argc, Args args)
{
    int32_t packed;
    if (argc < 4 || !ReadIndex2(args, 1, packed)) return;
    GlobalSetAt(args, packed, args[3]);
}

// Instance variables of self.

void LocalExists(ScriptValue& result, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (argc < 1) return;
    int32_t id;
    bool found = false;
    if (LocalId(self, args, id)) {
        ScriptValue temporary = ScriptValue::MakeUndefined();
        found = Variable_GetById(self, id, NoArrayIndex, &temporary) && !temporary.Is(ValueKind::Unset);
        temporary.Release();
    }
    result.SetReal(found ? 1.0 : 0.0);
}

void LocalGet(ScriptValue& result, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (argc < 1) return;
    LocalGetAt(result, self, args, NoArrayIndex);
}

void LocalArrayGet(ScriptValue& result, CInstance* self, CInstance*, int32_t argc, Args args)
{
    int32_t packed;
    if (argc < 2 || !ReadIndex1(args, 1, packed)) return;
    LocalGetAt(result, self, args, packed);
}

void LocalArray2Get(ScriptValue& result, CInstance* self, CInstance*, int32_t argc, Args args)
{
    int32_t packed;
    if (argc < 3 || !ReadIndex2(args, 1, packed)) return;
    LocalGetAt(result, self, args, packed);
}

void LocalSet(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    if (argc < 2) return;
    LocalSetAt(self, args, NoArrayIndex, args[1]);
}

void LocalArraySet(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    int32_t packed;
    if (argc < 3 || !ReadIndex1(args, 1, packed)) return;
    LocalSetAt(self, args, packed, args[2]);
}

void LocalArray2Set(ScriptValue&, CInstance* self, CInstance*, int32_t argc, Args args)
{
    int32_t packed;
    if (argc < 4 || !ReadIndex2(args, 1, packed)) return;
    LocalSetAt(self, args, packed, args[3]);
}

}  // namespace

void Misc_RegisterVariableBuiltins()
{
    Code_Function_Register("variable_global_exists", GlobalExists, 1);
    Code_Function_Register("variable_global_get", GlobalGet, 1);
    Code_Function_Register("variable_global_array_get", GlobalArrayGet, 2);
    Code_Function_Register("variable_global_array2_get", GlobalArray2Get, 3);
    Code_Function_Register("variable_global_set", GlobalSet, 2);
    Code_Function_Register("variable_global_array_set", GlobalArraySet, 3);
    Code_Function_Register("variable_global_array2_set", GlobalArray2Set, 4);
    Code_Function_Register("variable_local_exists", LocalExists, 1);
    Code_Function_Register("variable_local_get", LocalGet, 1);
    Code_Function_Register("variable_local_array_get", LocalArrayGet, 2);
    Code_Function_Register("variable_local_array2_get", LocalArray2Get, 3);
    Code_Function_Register("variable_local_set", LocalSet, 2);
    Code_Function_Register("variable_local_array_set", LocalArraySet, 3);
    Code_Function_Register("variable_local_array2_set", LocalArray2Set, 4);
}
