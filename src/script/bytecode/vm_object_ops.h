#pragma once
// The interpreter's operations on object-model values: the comparisons of object-model code
// (relational, in, ==, !=, ===, !==), property reads and writes through an object value taken from
// the stack (by a variable's name, or by a key value), and calls of function values. Errors here
// are script exceptions: they unwind to the catching run (the instruction pushes nothing then).
#include <cstdint>

#include "core/crc_hash.h"
#include "core/value.h"

struct VMContext;

// set with an object-model kind (7-15): the two top elements compared, answered as a 4-byte bool.
uint8_t* VM_ObjectCompare(uint32_t word, uint8_t* sp, VMContext* context);

// The reference of a property access, for the messages: instance code, variable id, array index.
struct VMObjectAccess {
    int32_t code;
    int32_t id;
    int32_t index;
};

// result := the property named `name` (an instance variable id's name) of the object value, its
// prototypes and accessors resolved; unset becomes undefined.
void VM_ReadObjectProperty(const VMObjectAccess& access, const ScriptValue& objectValue, const HashedName& name, int32_t slot,
                           ScriptValue& result);
// result := the property or element of the object value named by a key value.
void VM_ReadObjectKeyed(const VMObjectAccess& access, const ScriptValue& objectValue, const ScriptValue& key,
                        ScriptValue& result);
// Stores (or, with deletion, deletes and answers in deleted) a property named `name`.
void VM_WriteObjectProperty(const ScriptValue& objectValue, const HashedName& name, int32_t slot, ScriptValue& value,
                            bool deletion, bool& deleted);
// Stores (or deletes) a property by a key value.
void VM_WriteObjectKeyed(const ScriptValue& objectValue, const ScriptValue& key, ScriptValue& value, bool deletion,
                         bool& deleted);

// call.v: the callee on top, the `this` value under it, then the arguments.
uint8_t* VM_CallFunctionValue(int32_t argumentCount, uint8_t* sp, VMContext* context);
