#include "script/object/exceptions.h"

#include <new>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/memory_manager.h"
#include "core/runtime_error.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/value_string.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_execute.h"
#include "script/bytecode/vm_stack.h"
#include "script/object/conversions.h"
#include "script/object/object_model.h"
#include "script/object/runtime_state.h"

namespace {

VMFrame* FrameOf(VMContext* context)
{
    return context && context->frame ? std::launder(reinterpret_cast<VMFrame*>(context->frame)) : nullptr;
}

// The innermost record of a frame's chain whose handler has not been chosen yet; null for none.
TryRecord* OpenRecord(void* head)
{
    auto* record = static_cast<TryRecord*>(head);
    while (record && record->spent) record = record->previous;
    return record;
}

void Raise(int32_t kind, const char* message)
{
    ScriptValue text = ScriptValue::MakeUndefined();
    ScriptValue_SetString(text, message);
    ScriptValue error = ScriptValue::MakeUndefined();
    JS_NewErrorObject(kJSErrorKindNames[kind], JSRuntime_Get().errorPrototypes[kind], error, 1, &text);
    JS_Throw(error);
    text.Release();
    error.Release();
}

void TryHook(ScriptValue&, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    VMFrame* frame = FrameOf(Interpreter_Get().currentContext);
    if (!frame || count < 2)
        return;
    auto* record = new (MemAlloc(sizeof(TryRecord))) TryRecord{static_cast<TryRecord*>(frame->tryRecord),
                                                              Arg_GetInt32(arguments, 0), Arg_GetInt32(arguments, 1), false};
    frame->tryRecord = record;
}

void TryUnhook(ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    VMFrame* frame = FrameOf(Interpreter_Get().currentContext);
    if (!frame || !frame->tryRecord)
        return;
    auto* record = static_cast<TryRecord*>(frame->tryRecord);
    frame->tryRecord = record->previous;
    MemFree(record);
}

void Throw(ScriptValue&, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    JS_Throw(count > 0 ? arguments[0] : ScriptValue::MakeUndefined());
}

void FinishCatch(ScriptValue&, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    JSRuntime_Get().thrown = false;
    JSRuntime_Get().catchingRun = nullptr;
}

void FinishFinally(ScriptValue& result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    if (!JSRuntime_Get().thrown)
        return;
    // The exception was not caught by a catch block: it goes on to the next enclosing try block.
    JS_FindExceptionHandler();
    result.Assign(JSRuntime_Get().pendingException);
}

void ReportError(ScriptValue&, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    const char* text = count > 0 ? Arg_GetString(arguments, 0) : "";
    VM_Error("%s", text ? text : "");
}

// Whether the search would find its handler in this run: the first frame from the current one
// outward that has a try record (the frames entered by call are returned from until one has),
// whose catch or finally position starts checked handler code of that frame's own code.
bool RunCatches(VMContext* run)
{
    const uint8_t* record = run->frame;
    const VMBuffer* buffer = run->buffer;
    for (int32_t depth = run->depth; record; --depth) {
        const VMFrame* frame = std::launder(reinterpret_cast<const VMFrame*>(record));
        if (const TryRecord* tried = OpenRecord(frame->tryRecord)) {
            const int32_t target = tried->catchPosition != -1 ? tried->catchPosition : tried->finallyPosition;
            return target != -1 && VM_IsExceptionEntryIn(buffer, target);
        }
        if (depth <= 0 || !frame->caller.codeObject)
            return false;
        buffer = frame->caller.buffer;
        record = run->stackBlock + run->stackSize - frame->callerFrameDistance;
    }
    return false;
}

}  // namespace

void JS_Throw(const ScriptValue& value)
{
    ScriptValue copy;
    copy.InitCopy(value);
    JSRuntime_Get().pendingException.Release();
    JSRuntime_Get().pendingException = copy;
    JSRuntime_Get().thrown = true;
    JS_FindExceptionHandler();
}

void JS_FindExceptionHandler()
{
    ++Interpreter_Get().runEvents;
    // A throw that no run catches returns from no frame: it is reported and the code that threw goes
    // on, its stack in its shape. Frames returned from there would leave the thrower writing its
    // result into a frame that is gone and the caller going on with another's stack.
    bool caught = false;
    for (VMContext* run = Interpreter_Get().currentContext; run && run != JSRuntime_Get().unwindStop && !caught; run = run->outer)
        caught = RunCatches(run);
    for (VMContext* run = Interpreter_Get().currentContext; caught && run && run != JSRuntime_Get().unwindStop; run = run->outer) {
        while (run->depth > 0 && FrameOf(run) && !OpenRecord(FrameOf(run)->tryRecord)) VM_ReturnFromFrame(run);
        JSRuntime_Get().unwinding = true;
        VMFrame* frame = FrameOf(run);
        TryRecord* record = frame ? OpenRecord(frame->tryRecord) : nullptr;
        if (!record)
            continue;
        const int32_t target = record->catchPosition != -1 ? record->catchPosition : record->finallyPosition;
        // Only code checked as the start of a catch or finally block takes a thrown value.
        if (target == -1 || !VM_IsExceptionEntry(run, target))
            continue;
        // The record stays until the compiled code unhooks it, spent: a throw from its catch or
        // finally code goes on to the enclosing block instead of entering the same code again.
        // The spent records above it belong to blocks this throw leaves: they go, so that the
        // handler's unhook takes its own record and not one of theirs.
        while (frame->tryRecord != record) {
            auto* left = static_cast<TryRecord*>(frame->tryRecord);
            frame->tryRecord = left->previous;
            MemFree(left);
        }
        record->spent = true;
        VM_Jump(run, target);
        JSRuntime_Get().catchingRun = run;
        return;
    }
    JSRuntime_Get().unwinding = false;
    JSRuntime_Get().catchingRun = nullptr;
    ScriptValue text = ScriptValue::MakeUndefined();
    JS_ToString(text, JSRuntime_Get().pendingException);
    const char* shown = ScriptValue_GetText(text);
    VM_Error("Unable to find a handler for exception %s", shown ? shown : "");
    text.Release();
}

uint8_t* JS_TakeException(VMContext* context, uint8_t* sp)
{
    if (JSRuntime_Get().catchingRun != context) {
        // The thrower has returned from every frame of this run: it ends here.
        VM_StopRun(context);
        (void)sp;
        return VM_EmptyStack(context);
    }
    JSRuntime_Get().unwinding = false;
    uint8_t* at = VM_EmptyStack(context) - 16;
    ScriptValue copy;
    copy.InitCopy(JSRuntime_Get().pendingException);
    VM_Store(at, copy);
    return at;
}

void JS_FreeTryRecords(void* head)
{
    auto* record = static_cast<TryRecord*>(head);
    while (record) {
        TryRecord* previous = record->previous;
        MemFree(record);
        record = previous;
    }
}

void JS_NewErrorObject(const char* name, QMObjectBase* prototype, ScriptValue& result, int32_t argumentCount,
                       ScriptValue* arguments)
{
    const char* message = argumentCount > 0 ? Arg_GetString(arguments, 0) : "";
    QMObjectBase* error = JS_NewOrdinaryObject();
    result.Release();
    result.SetObject(error);
    if (prototype)
        error->SetPropertyObject("[[Prototype]]", prototype, 0);
    else
        error->SetPropertyNull("[[Prototype]]", 0);
    error->SetPropertyString("[[Class]]", "Error", 0);
    error->SetPropertyBool("[[Extensible]]", true, 0);
    error->SetPropertyString("message", message ? message : "", 0);
    error->SetPropertyString("name", name, 0);
    QMObjectBase* constructorHolder = JS_NewBareObject();
    constructorHolder->SetPropertyObject("constructor", error, 6);
    if (JSRuntime_Get().objectPrototype)
        constructorHolder->SetPropertyObject("[[Prototype]]", JSRuntime_Get().objectPrototype, 0);
    else
        constructorHolder->SetPropertyNull("[[Prototype]]", 0);
    ScriptValue* slot = error->GetSlot(0);
    slot->SetObject(constructorHolder);
    slot->flags = 6;
}

void JS_ThrowTypeError(const char* message) { Raise(JSErrorKind::TypeError, message); }
void JS_ThrowSyntaxError(const char* message) { Raise(JSErrorKind::SyntaxError, message); }
void JS_ThrowRangeError(const char* message) { Raise(JSErrorKind::RangeError, message); }
void JS_ThrowReferenceError(const char* message) { Raise(JSErrorKind::ReferenceError, message); }

std::span<const BuiltinRow> JS_ExceptionBuiltinRows()
{
    static const BuiltinRow kRows[] = {
        {"@@try_hook@@", TryHook, 2},          {"@@try_unhook@@", TryUnhook, 0},
        {"@@throw@@", Throw, 1},               {"@@finish_catch@@", FinishCatch, 0},
        {"@@finish_finally@@", FinishFinally, 0}, {"$ERROR", ReportError, 1},
        {"ERROR", ReportError, 1},             {"testFailed", ReportError, 1},
    };
    return kRows;
}
