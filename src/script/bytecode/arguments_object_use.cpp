#include "script/bytecode/arguments_object_use.h"

#include <cstdint>

#include "core/builtin_registry.h"
#include "core/variable_access.h"
#include "script/bytecode/interpreter_host.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_handlers.h"
#include "script/code.h"
#include "script/vm_buffer.h"

namespace {

// Where the arguments object lies: local slot 0.
constexpr int32_t kArgumentsSlotId = kVMScriptVariableBase;

// A by-depth argument id of depth 0 (the code's own arguments).
bool OwnArgumentId(int32_t id) { return ((id >> 8) & 0xFF) == 0; }

// Whether a variable reference (its operand and the instance code in the word) can reach the
// arguments object of the code's own call.
bool ReferenceReachesArguments(uint32_t word, uint32_t operand)
{
    const int32_t id = static_cast<int32_t>(operand & kVMVarIdMask);
    if (!(operand & kVMVarInstanceInWord)) {
        // The instance is taken from the stack: any scope could be named there.
        return id == kArgumentsSlotId || OwnArgumentId(id);
    }
    const int32_t scope = VM_Immediate(word) + ((operand & kVMVarInstanceIdBias) ? kFirstInstanceId : 0);
    switch (scope) {
    case VMInstance::Local:
    case VMInstance::LocalOrSelf:
    case VMInstance::ScopeWalk:
        return id == kArgumentsSlotId;
    case VMInstance::OuterArgument:
        return OwnArgumentId(id);
    default:
        return false;
    }
}

bool InstructionSeesArguments(const VMDecodedInstruction& instruction, int32_t scriptRefId)
{
    const uint32_t word = instruction.word;
    if (!VM_HasOperand(word) || !instruction.operand)
        return false;
    const uint32_t operand = *instruction.operand;
    const uint32_t type = VM_FirstType(word);
    switch (VM_Opcode(word)) {
    case VMOp::Call:
        return type == VMType::Int && static_cast<int32_t>(operand) == scriptRefId;
    case VMOp::PushLocal:
        return static_cast<int32_t>(operand & kVMVarIdMask) == kArgumentsSlotId;
    case VMOp::Push:
        return type == VMType::Variable && ReferenceReachesArguments(word, operand);
    case VMOp::Pop:
        return (type == VMType::Variable || type == VMType::Int) && ReferenceReachesArguments(word, operand);
    default:
        return false;
    }
}

}  // namespace

bool VM_CodeSeesArgumentsObject(CCode& code)
{
    VMBuffer* buffer = code.bytecode;
    if (!buffer)
        return false;
    if (buffer->argumentsObjectUse >= 0)
        return buffer->argumentsObjectUse != 0;
    if (!buffer->instructions)
        VM_PrepareBuffer(*buffer);
    int32_t scriptRefId = -1;
    Code_Function_IdFromName("@@script_ref@@", scriptRefId);
    bool sees = false;
    for (int32_t i = 0; i < buffer->instructionCount && !sees; ++i)
        sees = InstructionSeesArguments(buffer->instructions[i], scriptRefId);
    buffer->argumentsObjectUse = sees ? 1 : 0;
    return sees;
}

bool VM_CallMakesArgumentsObject(CCode* code)
{
    if (!code)
        return true;
    // The code's own answer, once known, costs no call.
    const VMBuffer* buffer = code->bytecode;
    const int8_t known = buffer ? buffer->argumentsObjectUse : 0;
    if (known > 0)
        return true;
    if (VM_Host().DebuggerConnected())
        return true;
    return known == 0 ? false : VM_CodeSeesArgumentsObject(*code);
}
