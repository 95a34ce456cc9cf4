#pragma once
// What the level reader's statements do over and over: read and write game variables of the
// level controller, of a wall controller by its id and of the global object, call the built-ins
// the reader uses through the built-in dispatcher, and build section names from counters.
#include <cstdint>
#include <string>

#include "core/value.h"
#include "script/builtin_call.h"

class CInstance;

// The built-ins the reader calls, resolved by name for one run.
struct LevelBuiltins {
    BuiltinFunctionRef iniOpenFromString{"ini_open_from_string", -1};
    BuiltinFunctionRef iniClose{"ini_close", -1};
    BuiltinFunctionRef instanceCreate{"instance_create", -1};
    BuiltinFunctionRef dsListAdd{"ds_list_add", -1};
};
void LevelBuiltins_Resolve(LevelBuiltins& builtins);

// Comparisons through the runtime's equality epsilon.
bool Real_IsZero(double value);
bool Real_Less(double left, double right);
bool Real_Above(double left, double right);
// A truth value: above 0.5.
inline bool Real_IsTrue(double value) { return value > 0.5; }

double Self_Real(CInstance* self, int32_t slot);
void Self_SetReal(CInstance* self, int32_t slot, double value);
double Self_ElementReal(CInstance* self, int32_t slot, double index);
void Self_SetElementReal(CInstance* self, int32_t slot, double index, double value);

double Global_Real(int32_t slot);
void Global_SetReal(int32_t slot, double value);

// Variables of the instance whose id `target` holds; a target that names no instance reads 0.
double Target_Real(double target, int32_t slot);
void Target_SetReal(double target, int32_t slot, double value);
void Target_SetElementReal(double target, int32_t slot, double index, double value);
void Target_AddReal(double target, int32_t slot, double delta);

// ds_list_add(list, value) for the list whose index the target's variable `slot` holds.
void Target_ListAdd(CInstance* self, const LevelBuiltins& builtins, double target, int32_t slot, double value);
// ds_list_add(list, value) for a list given as a value.
void List_Add(CInstance* self, const LevelBuiltins& builtins, const ScriptValue& list, double value);
// instance_create(x, y, object): the new instance's id, -1 when nothing was made.
double Instance_CreateAt(CInstance* self, const LevelBuiltins& builtins, double x, double y, int32_t object);

// string(value) of a counter.
std::string Counter_Text(double value);
// prefix + string(k) + "," + string(g).
std::string Pair_Section(const char* prefix, double k, double g);
double Ini_Real(const std::string& section, const std::string& key, double fallback);
