/*
 * Lets native code work with the game's script variables as plain doubles and call a few engine
 * functions by id. The readers copy a script value into a temporary, convert it and release it, so
 * callers hold no script value; the writers wrap a double and store it. LevelBuiltins_Resolve must
 * have run before the list and creation helpers are used, because they dispatch through the ids it
 * fills in. The text helpers at the end build section names and read numbers from an ini.
 */
#include "game/level_reader/level_reader_calls.h"

#include <cmath>

#include "core/builtin_registry.h"
#include "core/counted_array.h"
#include "core/global_variables.h"
#include "core/instance.h"
#include "core/value_compare.h"
#include "core/value_convert.h"
#include "core/value_elements.h"
#include "core/value_number_text.h"
#include "core/variable_access.h"
#include "io/ini_builtins.h"

namespace {

// Added to a slot number to get the id of a game global: slot 12 is variable 100012.
constexpr int32_t kGameVariableIdBase = 100000;

// The name must be set beforehand. An unknown name leaves the id at -1, whatever the lookup wrote.
void Resolve(BuiltinFunctionRef& function)
{
    int32_t id = -1;
    function.id = Code_Function_IdFromName(function.name, id) ? id : -1;
}

// Packs a one-dimensional index as row 0 and drops any fraction, so 2.9 addresses element 2.
int32_t Element(double index) { return ArrayIndex_Pack(0, Real_TruncateToInt32(index)); }

int32_t TargetId(double target) { return Real_TruncateToInt32(target); }

}  // namespace

// The order does not matter, but a function added to LevelBuiltins needs its own call here, or its
// id is not looked up.
void LevelBuiltins_Resolve(LevelBuiltins& builtins)
{
    Resolve(builtins.iniOpenFromString);
    Resolve(builtins.iniClose);
    Resolve(builtins.instanceCreate);
    Resolve(builtins.dsListAdd);
}

// A difference of exactly MathEpsilon counts as equal in all three tests, so for ordinary numbers
// just one of equal, less and above holds.
bool Real_IsZero(double value) { return std::fabs(value) <= MathEpsilon; }
bool Real_Less(double left, double right) { return left - right < -MathEpsilon; }
bool Real_Above(double left, double right) { return left - right > MathEpsilon; }

double Self_Real(CInstance* self, int32_t slot) { return ScriptValue_ToReal(self->GetSlot(slot)); }

void Self_SetReal(CInstance* self, int32_t slot, double value) { self->GetSlot(slot)->SetReal(value); }

double Self_ElementReal(CInstance* self, int32_t slot, double index)
{
    // The element may be something other than a number, such as a string, so the temporary is
    // released once its value has been converted.
    ScriptValue element = ScriptValue::MakeUndefined();
    ScriptValue_ReadIndexed(element, *self->GetSlot(slot), Element(index));
    const double value = ScriptValue_ToReal(&element);
    element.Release();
    return value;
}

void Self_SetElementReal(CInstance* self, int32_t slot, double index, double value)
{
    ScriptValue_WriteIndexed(*self->GetSlot(slot), ScriptValue::MakeReal(value), Element(index));
}

double Global_Real(int32_t slot)
{
    // Starts at 0, so a read that leaves the value untouched returns 0. Target_Real does the same.
    ScriptValue value = ScriptValue::MakeReal(0.0);
    GlobalVar_Get(kGameVariableIdBase + slot, NoArrayIndex, &value);
    const double real = ScriptValue_ToReal(&value);
    value.Release();
    return real;
}

void Global_SetReal(int32_t slot, double value)
{
    const ScriptValue real = ScriptValue::MakeReal(value);
    GlobalVar_Set(kGameVariableIdBase + slot, NoArrayIndex, &real);
}

double Target_Real(double target, int32_t slot)
{
    ScriptValue value = ScriptValue::MakeReal(0.0);
    Variable_GetSlotOnTarget(TargetId(target), slot, NoArrayIndex, &value);
    const double real = ScriptValue_ToReal(&value);
    value.Release();
    return real;
}

void Target_SetReal(double target, int32_t slot, double value)
{
    const ScriptValue real = ScriptValue::MakeReal(value);
    Variable_SetSlotOnTarget(TargetId(target), slot, NoArrayIndex, &real);
}

void Target_SetElementReal(double target, int32_t slot, double index, double value)
{
    const ScriptValue real = ScriptValue::MakeReal(value);
    Variable_SetSlotOnTarget(TargetId(target), slot, Element(index), &real);
}

// Reads and then writes in two separate lookups; a negative delta subtracts.
void Target_AddReal(double target, int32_t slot, double delta)
{
    Target_SetReal(target, slot, Target_Real(target, slot) + delta);
}

void List_Add(CInstance* self, const LevelBuiltins& builtins, const ScriptValue& list, double value)
{
    // The dispatcher copies the argument values bitwise and changes none of them.
    ScriptValue real = ScriptValue::MakeReal(value);
    // The count passed to Builtin_Call must match the length of this array, here 2.
    ScriptValue* arguments[] = {const_cast<ScriptValue*>(&list), &real};
    ScriptValue result = ScriptValue::MakeUndefined();
    Builtin_Call(self, self, &result, 2, builtins.dsListAdd, arguments);
    result.Release();
}

// The variable holds the list's id. List_Add merely borrows the value, so it is released here,
// after the call.
void Target_ListAdd(CInstance* self, const LevelBuiltins& builtins, double target, int32_t slot, double value)
{
    ScriptValue list = ScriptValue::MakeUndefined();
    Variable_GetSlotOnTarget(TargetId(target), slot, NoArrayIndex, &list);
    List_Add(self, builtins, list, value);
    list.Release();
}

double Instance_CreateAt(CInstance* self, const LevelBuiltins& builtins, double x, double y, int32_t object)
{
    ScriptValue xValue = ScriptValue::MakeReal(x);
    ScriptValue yValue = ScriptValue::MakeReal(y);
    ScriptValue objectValue = ScriptValue::MakeReal(object);
    ScriptValue* arguments[] = {&xValue, &yValue, &objectValue};
    ScriptValue result = ScriptValue::MakeUndefined();
    Builtin_Call(self, self, &result, 3, builtins.instanceCreate, arguments);
    // The new instance's id is taken out before the result is released.
    const double id = ScriptValue_ToReal(&result);
    result.Release();
    return id;
}

std::string Counter_Text(double value)
{
    char buffer[kNumberTextCapacity];
    // The returned length sets the size of the string, so the buffer needs no terminating zero.
    return std::string(buffer, Number_FormatReal(value, buffer));
}

std::string Pair_Section(const char* prefix, double k, double g)
{
    // The comma has no space around it, so section names in the data must be spelled the same way
    // to be found.
    return prefix + Counter_Text(k) + "," + Counter_Text(g);
}

double Ini_Real(const std::string& section, const std::string& key, double fallback)
{
    // Reads from the ini that is open at the time, so one must be opened first; the fallback comes
    // back when the section or key is absent.
    return ini_read_real_typed(section.c_str(), key.c_str(), fallback);
}
