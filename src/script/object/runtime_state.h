#pragma once
// The process-wide state of the script-object runtime: the prototypes that every object of a
// built-in class is made with (set while the game's header is read), and the exception state.
// Reset in one step at each pass of the restart loop and by test fixtures.
#include <cstdint>

#include "core/pass_slot.h"
#include "core/value.h"

class QMObjectBase;
struct VMContext;

namespace JSErrorKind {
constexpr int32_t Error = 0;
constexpr int32_t EvalError = 1;
constexpr int32_t RangeError = 2;
constexpr int32_t ReferenceError = 3;
constexpr int32_t SyntaxError = 4;
constexpr int32_t TypeError = 5;
constexpr int32_t URIError = 6;
constexpr int32_t Count = 7;
}  // namespace JSErrorKind

// The names of the error kinds, by JSErrorKind.
extern const char* const kJSErrorKindNames[JSErrorKind::Count];

struct JSRuntimeState {
    // Prototypes of the built-in classes; null until the built-in objects are made (an object made
    // before then has a null prototype).
    QMObjectBase* objectPrototype = nullptr;
    QMObjectBase* functionPrototype = nullptr;
    QMObjectBase* booleanPrototype = nullptr;
    QMObjectBase* numberPrototype = nullptr;
    QMObjectBase* stringPrototype = nullptr;
    QMObjectBase* arrayPrototype = nullptr;
    QMObjectBase* datePrototype = nullptr;
    QMObjectBase* regExpPrototype = nullptr;
    QMObjectBase* errorPrototypes[JSErrorKind::Count] = {};
    // The global side object: the runner's built-in functions, constants and global built-in
    // variables as properties, next in the scope chain after the global object.
    QMObjectBase* globalSideObject = nullptr;

    // The exception state: the pending value (one count owned), set by a throw and cleared when a
    // catch block ends, and the unwinding flag, set while a found handler has not yet taken it.
    ScriptValue pendingException = ScriptValue::MakeUndefined();
    bool thrown = false;
    bool unwinding = false;
    VMContext* catchingRun = nullptr;
    // A run that a throw may not unwind: code run on the side while a script is held (the
    // debugger's watches and reads) looks for handlers only in the runs it started itself.
    VMContext* unwindStop = nullptr;
};
// The pass's member (script/script_pass.h).
extern constinit PassSlot<JSRuntimeState> JSRuntimePass;
inline JSRuntimeState& JSRuntime_Get() { return JSRuntimePass.Get(); }

// Releases the pending exception and forgets the prototypes (the objects themselves belong to the
// collector's table and go with it).
void JSRuntime_Reset();

// Whether an exception is on its way to a handler: native code that sees it returns at once.
inline bool JS_Unwinding() { return JSRuntime_Get().unwinding; }
