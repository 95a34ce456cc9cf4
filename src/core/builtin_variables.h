#pragma once
// The built-in variable table: the variables the runner itself implements (x, room_speed, alarm, ...).
// A variable id below 10000 is a row index here; the rows are registered at start-up in a fixed order.
#include <cstdint>

struct ScriptValue;
class CInstance;

// (instance, packed array index, out value) -> handled
using BuiltinVariableGetter = bool (*)(CInstance* instance, int32_t packedIndex, ScriptValue* out);
// (instance, packed array index, value) -> handled
using BuiltinVariableSetter = bool (*)(CInstance* instance, int32_t packedIndex, const ScriptValue* value);

struct BuiltinVariable {
    char* name = nullptr;   // own copy, through the memory manager (kept until the table is emptied)
    BuiltinVariableGetter getter = nullptr;
    BuiltinVariableSetter setter = nullptr;
    bool canSet = false;
};

constexpr int32_t kBuiltinVariableCapacity = 500;

// Appends a row; at capacity shows "INTERNAL ERROR: Adding too many variables" and adds nothing.
void BuiltinVariable_Register(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter);
// The first row with exactly that name, or -1.
int32_t BuiltinVariable_Find(const char* name);
// "<unknown built-in variable>" for an index outside the table.
const char* BuiltinVariable_NameOf(int32_t index);
int32_t BuiltinVariable_Count();
const BuiltinVariable* BuiltinVariable_Row(int32_t index);
void BuiltinVariable_FreeAll();
