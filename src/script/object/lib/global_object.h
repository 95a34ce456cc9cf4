#pragma once
// The set-up of the script-object runtime: the compiler-called rows of the built-in registry, and
// the world script objects live in (the global object's own properties, the global side object
// over the runner's built-ins, constants and global variables, and every built-in constructor and
// prototype); the global functions and the new, instanceof and for-in rows.
#include <cstdint>

class CInstance;
struct ScriptValue;

// Registers the 23 compiler-called built-ins, in every mode, once per pass with the other
// registrars.
void JS_RegisterBuiltins();
// Makes the built-in objects; object-model mode only, after the global object exists.
void JS_InitBuiltinObjects();

// "@@instanceof@@": argument 0 the right-hand side, argument 1 the left-hand side; a bool.
void JS_InstanceOf(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount, ScriptValue* arguments);
// "@@ForInIterator@@": an iterator value over the enumerable properties of argument 0 and its
// prototypes; undefined for undefined and null.
void JS_NewForInIterator(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount,
                         ScriptValue* arguments);
void JS_ParseInt(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount, ScriptValue* arguments);
void JS_ParseFloat(ScriptValue& result, CInstance* self, CInstance* other, int32_t argumentCount, ScriptValue* arguments);
