/*
 * Turns a code buffer into a table of decoded instructions, each with its handler, and holds the
 * handlers for short pushes, branches, returns and exits. VM_PrepareBuffer lets the verifier judge
 * the code first, then walks it from the entry and asks VM_SelectHandler about each instruction. A
 * handler takes the stack pointer and returns the new one; the stack grows downwards, so popping
 * adds to sp. Control moves through the context, by VM_TakeBranch, VM_Jump or VM_ReturnFromFrame,
 * while the branch count and the used budget live in the shared interpreter state.
 */
#include "script/bytecode/vm_handlers.h"

#include <cstdint>
#include <cstring>


#include "core/builtin_registry.h"
#include "core/memory_manager.h"
#include "core/value.h"
#include "script/bytecode/code_verifier.h"
#include "script/bytecode/interpreter_host.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_dispatch.h"
#include "script/bytecode/vm_execute.h"
#include "script/bytecode/vm_opcode_handlers.h"
#include "script/bytecode/vm_stack.h"
#include "script/bytecode/vm_string_handles.h"

namespace {

// Indexed by opcode number, so the order must follow the VMOp values; a moved entry would give
// another opcode its handler.
const VMInstructionHandler kHandlers[VMOp::Count] = {
    VM_Push,        VM_DoPushLocal, VM_DoPushGlobal,  VM_DoPushBuiltin, VM_DoPushShort, VM_Pop,
    VM_DoDup,       VM_DoConv,    VM_DoMul,         VM_DoDiv,         VM_DoRem,       VM_DoMod,
    VM_DoAdd,       VM_DoSub,     VM_DoAnd,         VM_DoOr,          VM_DoXor,       VM_DoNeg,
    VM_DoNot,       VM_DoShl,     VM_DoShr,         VM_DoSet,         VM_DoBranch,    VM_DoBranchTrue,
    VM_DoBranchFalse, VM_DoCall,  VM_PushEnv,       VM_PopEnv,        VM_DoRet,       VM_DoExit,
    VM_DoPopNull,   VM_DoPopNull,
};

}  // namespace

VMInstructionHandler VM_OpcodeHandler(uint32_t opcode)
{
    return opcode < VMOp::Count ? kHandlers[opcode] : nullptr;
}

VMInstructionHandler VM_SelectHandler(uint32_t word, const uint32_t* operand)
{
    const uint32_t opcode = VM_Opcode(word);
    // VM_HasOperand is tested before the operand is read, because without one the next word is not
    // part of this instruction.
    if (opcode == VMOp::Call && VM_FirstType(word) == VMType::Int && VM_HasOperand(word)) {
        const int32_t id = static_cast<int32_t>(*operand);
        if (id < kFunctionIdScriptBase)
            return VM_CallBuiltin;
        if (id > kFunctionIdExtensionBase || id == kFunctionIdScriptExecute)
            return VM_DoCall;
        return VM_DoCallScript;
    }
    if (opcode == VMOp::Pop && VM_FirstType(word) == VMType::Variable && VM_SecondType(word) == VMType::Variable &&
        VM_Immediate(word) == VMInstance::Local && VM_HasOperand(word))
        return VM_DoPopLocal;
    // Bits 8-11 must be clear: a conv with some of them set can ask for the object mode, which
    // this fast path knows nothing about.
    if (opcode == VMOp::Conv && (word & 0xF00u) == 0 && VM_FirstType(word) == VMType::Int &&
        VM_SecondType(word) == VMType::Variable && !VM_HasOperand(word))
        return VM_DoConvIntToVar;
    return VM_OpcodeHandler(opcode);
}

void VM_PrepareBuffer(VMBuffer& buffer)
{
    if (buffer.instructions)
        return;
    const int32_t size = buffer.size > 0 ? buffer.size : 0;
    const int32_t entry = buffer.entry;
    // Operands are read through uint32_t pointers into the code, so misaligned code is first
    // copied into a block the buffer owns.
    if ((reinterpret_cast<uintptr_t>(buffer.data) & 3u) != 0 && size > 0) {
        buffer.ownedData = static_cast<uint8_t*>(MemAlloc(size_t(size)));
        std::memcpy(buffer.ownedData, buffer.data, size_t(size));
        buffer.data = buffer.ownedData;
    }
    VMVerifiedCode verified;
    // A negative entry goes to the verifier as size + 1, a position past the end of the code. An
    // empty fault text means the code passed.
    const char* fault = VM_VerifyCode(buffer.data, uint32_t(size), uint32_t(entry < 0 ? size + 1 : entry), false, &verified);
    const int32_t count = *fault == '\0' ? verified.instructionCount : 0;
    // The extra zeroed entry closes the table with a null handler. Refused code has a count of 0
    // but still gets its tables, so a later call returns at the first test and the refusal stands.
    buffer.instructions = static_cast<VMDecodedInstruction*>(MemAllocClear(sizeof(VMDecodedInstruction) * (count + 1)));
    buffer.instructionCount = count;
    buffer.instructionIndex = static_cast<int32_t*>(MemAllocClear(sizeof(int32_t) * (size / 4 + 1)));
    buffer.valueOnTop = static_cast<uint8_t*>(MemAllocClear(size_t(count) + 1));
    if (*fault != '\0') {
        // Nothing of it runs.
        buffer.refusal = fault;
        return;
    }
    int32_t at = entry;
    for (int32_t c = 0; c < count; ++c) {
        const uint32_t word = VM_Load<uint32_t>(buffer.data + at);
        const auto* operand = reinterpret_cast<const uint32_t*>(buffer.data + at + 4);
        const int32_t next = at + static_cast<int32_t>(VM_InstructionSize(word));
        // If the first instruction starts at byte 8 and takes 8 bytes, index 2 holds 0 and index 4
        // holds 1. Positions where no instruction starts hold 0 too, so a 0 alone does not prove a
        // start.
        buffer.instructionIndex[at / 4] = c;
        VMDecodedInstruction& decoded = buffer.instructions[c];
        decoded = VMDecodedInstruction{};
        decoded.handler = VM_SelectHandler(word, operand);
        decoded.operand = operand;
        decoded.word = word;
        decoded.pc = at;
        decoded.next = next;
        decoded.nextIndex = c + 1;
        buffer.valueOnTop[c] = verified.valueOnTop[size_t(c)];
        at = next;
    }
    VM_SelectForms(buffer);
}

// push.i: the immediate, sign-extended, as a 4-byte int.
VM_HANDLER(VM_DoPushShort)
{
    (void)operand;
    sp = VM_EnsureRoom(sp, context, 4);
    return VM_PushRaw<int32_t>(sp, VM_Immediate(word));
}

bool VM_CountBranch(VMContext* context)
{
    // The low 12 bits are zero once in 4096 branches, which lets the host handle its messages
    // during a long script loop.
    if ((++Interpreter_Get().branchCount & 0xFFFu) == 0) {
        VM_Host().ProcessMessages();
    }
    return VM_CountAgainstBudget(context);
}

bool VM_CountAgainstBudget(VMContext* context)
{
    // A budget of 0 means no limit, and nothing is counted then. With a budget of 3, three counts
    // pass and the fourth stops the run.
    const uint64_t budget = VM_Budget().branchesAndCalls;
    if (budget == 0 || ++Interpreter_Get().budgetUsed <= budget)
        return true;
    VM_StopRun(context);
    return false;
}

VM_HANDLER(VM_DoBranch)
{
    (void)operand;
    if (VM_CountBranch(context))
        VM_TakeBranch(context, word);
    return sp;
}

VM_HANDLER(VM_DoBranchTrue)
{
    (void)operand;
    const int32_t condition = VM_Load<int32_t>(sp);
    // Counting comes first in the condition so that a branch that is not taken is counted as well.
    if (VM_CountBranch(context) && condition != 0)
        VM_TakeBranch(context, word);
    return sp + 4;
}

VM_HANDLER(VM_DoBranchFalse)
{
    (void)operand;
    const int32_t condition = VM_Load<int32_t>(sp);
    if (VM_CountBranch(context) && condition == 0)
        VM_TakeBranch(context, word);
    return sp + 4;
}

namespace {

// The returned element as a 16-byte value: a call's result is always a variable on the caller's
// stack, so an element of another type is turned into one.
ScriptValue ReturnedValue(uint32_t typeByte, const uint8_t* sp)
{
    ScriptValue value = ScriptValue::MakeUndefined();
    if (typeByte == VMType::Variable)
        return VM_Load<ScriptValue>(sp);
    if (typeByte == VMType::String) {
        value.i64 = 0;
        value.str = VMString_Take(VM_Load<uint32_t>(sp));
        value.flags = 0;
        value.kindWord = ValueKind::String;
        return value;
    }
    if (typeByte < 5) {
        VM_ElementToValue(value, typeByte, sp);
        value.flags = 0;
    }
    return value;
}

}  // namespace

VM_HANDLER(VM_DoRet)
{
    (void)operand;
    // Room is made up front because the result can be larger than the element it replaces: a
    // 4-byte int goes and 16 bytes come, 12 more than before.
    sp = VM_EnsureRoom(sp, context, 16);
    const uint32_t typeByte = VM_TypeByte(word);
    if (typeByte == VMType::Immediate)
        sp = VM_PushValue(sp, ScriptValue::MakeUndefined());
    const int32_t size = typeByte == VMType::Immediate ? 16 : VM_StackElementSize(typeByte);
    const uint32_t type = typeByte == VMType::Immediate ? VMType::Variable : typeByte;
    if (context->depth <= 0) {
        // The run ends with the returned value on top, where the epilogue takes it.
        if (size != 16 && size != 0) {
            const ScriptValue value = ReturnedValue(type, sp);
            sp = VM_PushValue(sp + size, value);
        }
        VM_Jump(context, VM_CodeSize(context));
        return sp;
    }
    // The value has to be read before the frame is left, since sp then becomes the caller's stack
    // pointer.
    ScriptValue value = size == 0 ? ScriptValue::MakeUndefined() : ReturnedValue(type, sp);
    sp = VM_ReturnFromFrame(context);
    return VM_PushValue(sp, value);
}

VM_HANDLER(VM_DoExit)
{
    (void)word;
    (void)operand;
    // At the outermost level the run just ends and nothing is pushed; a called script gives its
    // caller a real 0, as a call must leave a result.
    if (context->depth <= 0) {
        VM_Jump(context, VM_CodeSize(context));
        return sp;
    }
    sp = VM_ReturnFromFrame(context);
    return VM_PushReal(sp, 0.0);
}
