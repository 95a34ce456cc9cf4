// call: built-ins, scripts (with script_execute) and extension functions.
#include <alloca.h>

#include <cstring>
#include <new>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/builtin_self.h"
#include "core/current_builtin.h"
#include "core/script_trace.h"
#include "core/value.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/interpreter_host.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vm_call_support.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_error.h"
#include "script/bytecode/vm_execute.h"
#include "script/bytecode/vm_opcode_handlers.h"
#include "script/bytecode/vm_object_ops.h"
#include "script/bytecode/vm_stack.h"
#include "script/object/runtime_state.h"
#include "script/code.h"
#include "script/profiler_service.h"
#include "script/script_table.h"

uint8_t* VM_AlignCallArguments(uint8_t* sp, int32_t argumentCount)
{
    if ((reinterpret_cast<uintptr_t>(sp) & 7u) == 0)
        return sp;
    std::memmove(sp - 4, sp, 16 * static_cast<size_t>(argumentCount));
    return sp - 4;
}

void VM_ReleaseCallArguments(uint8_t* arguments, int32_t argumentCount)
{
    for (int32_t i = 0; i < argumentCount; ++i) {
        ScriptValue value = VM_Load<ScriptValue>(arguments + 16 * i);
        value.Release();
    }
}

uint8_t* VM_ReplaceCallArguments(uint8_t* sp, uint8_t* arguments, int32_t argumentCount, const ScriptValue& result)
{
    VM_ReleaseCallArguments(arguments, argumentCount);
    uint8_t* cell = sp + 16 * (argumentCount - 1);
    VM_Store(cell, result);
    return cell;
}

namespace {

// Arguments that reach above the frame's stack: malformed code, refused before anything is read.
bool ArgumentsUnderflow(uint8_t* sp, VMContext* context, int32_t argumentCount)
{
    if (sp + 16 * static_cast<ptrdiff_t>(argumentCount) <= VM_EmptyStack(context))
        return false;
    VM_ErrorInContext(context, "VM stack underflow in %s", VM_CodeName(context));
    return true;
}

uint8_t* CallBuiltinById(int32_t id, int32_t argumentCount, uint8_t* sp, VMContext* context)
{
    if (ArgumentsUnderflow(sp, context, argumentCount))
        return sp;
    sp = VM_EnsureRoom(sp, context, 20);
    const BuiltinFunction* row = Code_Function_Row(id);
    if (!row || !row->handler) {
        VM_ErrorInContext(context, "Unable to find function with id %d", id);
        return VM_ReplaceCallArguments(sp, sp, argumentCount, ScriptValue::MakeReal(0.0));
    }
    uint8_t* arguments = VM_AlignCallArguments(sp, argumentCount);

    ScriptValue result = ScriptValue::MakeReal(0.0);
    const bool profiling = Profiler_Active();
    if (profiling)
        Profiler().Begin(ProfileCategory::Builtin, id);
    {
        const BuiltinFunction* const previous = RunningCall_Get().builtin;
        RunningCall_Get().builtin = row;
        ScriptTraceScope trace(row->name, -1);
        // A handler may read as many arguments as its row announces: a shorter call (only
        // malformed code makes one) hands it a copy padded with undefined values, so it never
        // reads the stack beyond the arguments; the copy goes back for the usual release.
        auto* values = reinterpret_cast<ScriptValue*>(arguments);
        ScriptValue* padded = nullptr;
        if (row->argumentCount > argumentCount) {
            padded = static_cast<ScriptValue*>(alloca(sizeof(ScriptValue) * static_cast<size_t>(row->argumentCount)));
            std::memcpy(static_cast<void*>(padded), arguments, sizeof(ScriptValue) * static_cast<size_t>(argumentCount));
            for (int32_t i = argumentCount; i < row->argumentCount; ++i)
                new (&padded[i]) ScriptValue(ScriptValue::MakeUndefined());
            values = padded;
        }
        row->handler(result, Builtin_SelfFor(*row, context->self), Builtin_SelfFor(*row, context->other), argumentCount,
                     values);
        if (padded)
            std::memcpy(arguments, static_cast<void*>(padded), sizeof(ScriptValue) * static_cast<size_t>(argumentCount));
        RunningCall_Get().builtin = previous;
    }
    Interpreter_Get().currentContext = context;
    if (profiling)
        Profiler().End();
    if (JS_Unwinding()) {
        // The exception moves the catching run's stack: the arguments go, and no result is left.
        result.Release();
        VM_ReleaseCallArguments(arguments, argumentCount);
        return sp;
    }
    return VM_ReplaceCallArguments(sp, arguments, argumentCount, result);
}

}  // namespace

VM_HANDLER(VM_CallBuiltin)
{
    return CallBuiltinById(static_cast<int32_t>(*operand), static_cast<int32_t>(VM_ImmediateUnsigned(word)), sp, context);
}

VM_HANDLER(VM_DoCallScript)
{
    const int32_t id = static_cast<int32_t>(*operand);
    return VM_CallScript(Script_Get(id - kFunctionIdScriptBase), static_cast<int32_t>(VM_ImmediateUnsigned(word)), sp,
                         context, nullptr, nullptr);
}

VM_HANDLER(VM_DoCall)
{
    int32_t argumentCount = static_cast<int32_t>(VM_ImmediateUnsigned(word));
    const uint32_t calleeType = VM_FirstType(word);
    if (calleeType == VMType::Variable) {
        // A function value is called in the object model and outside it ("@@script_ref@@" makes
        // callable values in either), and a value that is no function throws in both. Outside the
        // object model the error object holds no properties and has no prototype, so a try block
        // catches it as in the object model, and uncaught it is reported without a text.
        return VM_CallFunctionValue(argumentCount, sp, context);
    }
    if (calleeType != VMType::Int || !VM_HasOperand(word)) {
        VM_ErrorInContext(context, "DoCall :: Execution Engine type error");
        return sp;
    }
    const int32_t id = static_cast<int32_t>(*operand);
    if (id == kFunctionIdScriptExecute) {
        // The first argument (on top) names the script; the others are passed on.
        int32_t index = -1;
        if (argumentCount > 0) {
            ScriptValue first = VM_Load<ScriptValue>(sp);
            index = Arg_GetInt32(&first, 0);
            first.Release();   // a script named by a string value would otherwise keep its count
            sp += 16;
            --argumentCount;
        }
        return VM_CallScript(Script_Get(index), argumentCount, sp, context, nullptr, nullptr);
    }
    if (id >= kFunctionIdScriptBase && id <= kFunctionIdExtensionBase)
        return VM_CallScript(Script_Get(id - kFunctionIdScriptBase), argumentCount, sp, context, nullptr, nullptr);
    if (id > kFunctionIdExtensionBase) {
        if (ArgumentsUnderflow(sp, context, argumentCount))
            return sp;
        sp = VM_EnsureRoom(sp, context, 20);
        uint8_t* arguments = VM_AlignCallArguments(sp, argumentCount);
        ScriptValue result = ScriptValue::MakeReal(0.0);
        VM_Host().CallExtension(id - kFunctionIdExtensionBase, argumentCount,
                                reinterpret_cast<ScriptValue*>(arguments), &result);
        Interpreter_Get().currentContext = context;
        return VM_ReplaceCallArguments(sp, arguments, argumentCount, result);
    }
    return CallBuiltinById(id, argumentCount, sp, context);
}
