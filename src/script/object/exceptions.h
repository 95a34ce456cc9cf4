#pragma once
// Exceptions of the object model. A throw stores the value as the pending exception, finds the try
// block that will catch it and returns: the native stack is never unwound. Native code that sees
// JS_Unwinding() returns at once; the interpreter, after the instruction that raised, moves the
// catching run to its catch (or finally) code with the value on its stack and ends the runs in
// between (JS_TakeException).
#include <cstdint>
#include <span>

#include "core/builtin_registry.h"

class QMObjectBase;
struct ScriptValue;
struct VMContext;

// One active try block of a frame: code positions of its catch and finally code, -1 for none.
// A record is spent once its handler has been chosen: it stays in the frame's chain until the
// compiled code unhooks it, but a throw from its own catch or finally code passes it by.
struct TryRecord {
    TryRecord* previous;
    int32_t catchPosition;
    int32_t finallyPosition;
    bool spent;
};

// Throws a value (a copy is kept as the pending exception) and searches for its handler.
void JS_Throw(const ScriptValue& value);
void JS_FindExceptionHandler();
// result := a new error object of that name and prototype, its message the text of argument 0.
void JS_NewErrorObject(const char* name, QMObjectBase* prototype, ScriptValue& result, int32_t argumentCount,
                       ScriptValue* arguments);
void JS_ThrowTypeError(const char* message);
void JS_ThrowSyntaxError(const char* message);
void JS_ThrowRangeError(const char* message);
void JS_ThrowReferenceError(const char* message);

// Frees a frame's chain of try records (when the frame returns).
void JS_FreeTryRecords(void* head);
// After an instruction that left an exception unwinding: the catching run gets the thrown value on
// its catch frame's stack and answers that stack position; any other run is ended.
uint8_t* JS_TakeException(VMContext* context, uint8_t* sp);

// The rows of "@@try_hook@@", "@@try_unhook@@", "@@throw@@", "@@finish_catch@@",
// "@@finish_finally@@" and the three error reporters "$ERROR", "ERROR" and "testFailed" (the
// object runtime's registrar puts them in their places among the compiler-called rows).
std::span<const BuiltinRow> JS_ExceptionBuiltinRows();
