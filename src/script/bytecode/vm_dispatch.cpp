#include "script/bytecode/vm_dispatch.h"

#include <cstring>

#include "core/builtin_variables.h"
#include "core/current_arguments.h"
#include "core/script_object.h"
#include "core/value.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_fast_paths.h"
#include "script/bytecode/vm_opcode_handlers.h"
#include "script/bytecode/vm_stack.h"

namespace {

constexpr int32_t kNamedArguments = 16;

// The number of the argument row (argument0 to argument15) a built-in variable index names, or -1.
// Rows are registered once at start-up in a fixed order, before any code is prepared.
int32_t ArgumentNumber(int32_t index)
{
    if (index < 0 || index >= BuiltinVariable_Count())
        return -1;
    const BuiltinVariable* row = BuiltinVariable_Row(index);
    if (!row || !row->name || std::strncmp(row->name, "argument", 8) != 0)
        return -1;
    const char* digits = row->name + 8;
    if (digits[0] < '0' || digits[0] > '9' || (digits[0] == '0' && digits[1] != '\0'))
        return -1;
    int32_t number = 0;
    for (const char* c = digits; *c; ++c) {
        if (*c < '0' || *c > '9' || number >= kNamedArguments)
            return -1;
        number = number * 10 + (*c - '0');
    }
    return number < kNamedArguments ? number : -1;
}

// The instruction a branch lands on, as VM_Jump finds it: the end entry for a target outside.
int32_t BranchTarget(const VMBuffer& buffer, const VMDecodedInstruction& instruction)
{
    const int64_t target = int64_t(instruction.pc) + 4 * int64_t(VM_BranchOffset(instruction.word));
    if (target < 0 || target >= buffer.size || (target & 3) != 0)
        return buffer.instructionCount;
    return buffer.instructionIndex[target / 4];
}

bool IsVariableOrInt(uint32_t type) { return type == VMType::Variable || type == VMType::Int; }

void SelectForm(const VMBuffer& buffer, VMDecodedInstruction& instruction)
{
    const VMInstructionHandler handler = instruction.handler;
    const uint32_t word = instruction.word;
    const auto slotOf = [&] { return static_cast<int32_t>(*instruction.operand & kVMVarIdMask) - kVMScriptVariableBase; };
    instruction.form = VMForm::Handler;
    instruction.detail = 0;
    if (handler == VM_DoPushShort) {
        instruction.form = VMForm::PushShort;
    } else if (handler == VM_Push) {
        const uint32_t type = VM_FirstType(word);
        if (type == VMType::Int || type == VMType::Float || type == VMType::Bool)
            instruction.form = VMForm::PushWord;
        else if (type == VMType::Double || type == VMType::Long)
            instruction.form = VMForm::PushDouble;
    } else if (handler == VM_DoPushLocal) {
        instruction.form = VMForm::PushLocal;
        instruction.detail = slotOf();
    } else if (handler == VM_DoPushBuiltin) {
        const int32_t number = ArgumentNumber(static_cast<int32_t>(*instruction.operand & kVMVarIdMask));
        if (number >= 0) {
            instruction.form = VMForm::PushArgument;
            instruction.detail = number;
        }
    } else if (handler == VM_DoPopLocal) {
        const uint32_t bits = *instruction.operand;
        if ((bits & kVMVarNoArrayIndex) && (bits & kVMVarInstanceInWord)) {
            instruction.form = VMForm::PopLocal;
            instruction.detail = slotOf();
        }
    } else if (handler == VM_DoAdd || handler == VM_DoSub || handler == VM_DoMul || handler == VM_DoSet) {
        if (VM_SecondType(word) == VMType::Variable && IsVariableOrInt(VM_FirstType(word)))
            instruction.form = handler == VM_DoSet ? VMForm::Compare : VMForm::Arithmetic;
    } else if (handler == VM_DoBranch || handler == VM_DoBranchTrue || handler == VM_DoBranchFalse) {
        instruction.form = handler == VM_DoBranch       ? VMForm::Branch
                           : handler == VM_DoBranchTrue ? VMForm::BranchTrue
                                                        : VMForm::BranchFalse;
        instruction.detail = BranchTarget(buffer, instruction);
    }
}

// A dense local cell of the frame's locals object, or null.
ScriptValue* DenseLocal(const VMContext* context, int32_t slot)
{
    QMObjectBase* const locals = context->locals;
    if (!locals || !locals->HasDenseSlots() || static_cast<uint32_t>(slot) >= locals->SlotCount())
        return nullptr;
    return locals->DenseSlots() + slot;
}

bool IsPlain(const ScriptValue& value) { return !value.NeedsRelease() && !value.Is(ValueKind::Unset); }

}  // namespace

void VM_SelectForms(VMBuffer& buffer)
{
    for (int32_t i = 0; i < buffer.instructionCount; ++i) SelectForm(buffer, buffer.instructions[i]);
}

uint8_t* VM_RunInstructions(VMContext* context, uint8_t* sp)
{
    static const void* const kForms[] = {&&end,          &&handler,   &&pushShort, &&pushWord,  &&pushDouble,
                                         &&pushLocal,    &&pushArgument, &&popLocal, &&arithmetic, &&compare,
                                         &&branch,       &&branchTrue, &&branchFalse};
    static_assert(sizeof(kForms) / sizeof(kForms[0]) == VMForm::BranchFalse + 1);
    const uint64_t& budget = VM_Budget().branchesAndCalls;
    const VMDecodedInstruction* ip = context->instructions + context->handlerIndex;
    // The last instruction run inline (null after a handler, which keeps the context's mark and pc).
    const VMDecodedInstruction* inlineRun = nullptr;

    // Room below sp for a push, as VM_EnsureRoom wants it (the handler grows the stack otherwise).
#define VM_ROOM_FOR(bytes) (sp - context->stackBlock - (bytes) >= kVMStackHeadroom)
#define VM_NEXT()         \
    do {                  \
        inlineRun = ip++; \
        goto* kForms[ip->form]; \
    } while (0)
#define VM_JUMP_TO(index)                         \
    do {                                          \
        inlineRun = ip;                           \
        ip = context->instructions + (index);     \
        goto* kForms[ip->form];                   \
    } while (0)

    goto* kForms[ip->form];

handler:
    context->handlerIndex = static_cast<int32_t>(ip - context->instructions) + 1;
    context->mark = ip->pc;
    context->pc = ip->next;
    sp = ip->handler(ip->word, sp, ip->operand, context);
    ip = context->instructions + context->handlerIndex;
    inlineRun = nullptr;
    goto* kForms[ip->form];

pushShort:
    if (!VM_ROOM_FOR(4)) goto handler;
    sp = VM_PushRaw<int32_t>(sp, VM_Immediate(ip->word));
    VM_NEXT();

pushWord:
    if (!VM_ROOM_FOR(16)) goto handler;
    sp = VM_PushRaw(sp, *ip->operand);
    VM_NEXT();

pushDouble:
    if (!VM_ROOM_FOR(16)) goto handler;
    sp = VM_PushRaw(sp, VM_Load<uint64_t>(reinterpret_cast<const uint8_t*>(ip->operand)));
    VM_NEXT();

pushLocal: {
    const ScriptValue* cell = DenseLocal(context, ip->detail);
    if (!cell || !IsPlain(*cell) || !VM_ROOM_FOR(16)) goto handler;
    sp = VM_PushValue(sp, *cell);
    VM_NEXT();
}

pushArgument: {
    const CurrentScriptArguments& arguments = g_CurrentScriptArguments;
    if (!arguments.values || ip->detail >= arguments.count || arguments.values[ip->detail].NeedsRelease() ||
        !VM_ROOM_FOR(16))
        goto handler;
    sp = VM_PushValue(sp, arguments.values[ip->detail]);
    VM_NEXT();
}

popLocal: {
    ScriptValue* cell = DenseLocal(context, ip->detail);
    if (!cell || cell->NeedsRelease() || VM_Load<ScriptValue>(sp).NeedsRelease()) goto handler;
    std::memcpy(static_cast<void*>(cell), sp, sizeof(ScriptValue));
    sp += 16;
    VM_NEXT();
}

arithmetic:
    if (!VM_RealArithmeticFastPath(ip->word, sp)) goto handler;
    VM_NEXT();

compare:
    if (!VM_RealCompareFastPath(ip->word, sp)) goto handler;
    VM_NEXT();

    // A branch counts against the message pump and the budget: the handler takes the branches
    // that pump messages or count against a budget.
branch:
    if (budget != 0 || ((g_Interpreter.branchCount + 1) & 0xFFFu) == 0) goto handler;
    ++g_Interpreter.branchCount;
    VM_JUMP_TO(ip->detail);

branchTrue: {
    if (budget != 0 || ((g_Interpreter.branchCount + 1) & 0xFFFu) == 0) goto handler;
    ++g_Interpreter.branchCount;
    const int32_t condition = VM_Load<int32_t>(sp);
    sp += 4;
    if (condition != 0) VM_JUMP_TO(ip->detail);
    VM_NEXT();
}

branchFalse: {
    if (budget != 0 || ((g_Interpreter.branchCount + 1) & 0xFFFu) == 0) goto handler;
    ++g_Interpreter.branchCount;
    const int32_t condition = VM_Load<int32_t>(sp);
    sp += 4;
    if (condition == 0) VM_JUMP_TO(ip->detail);
    VM_NEXT();
}

end:
    context->handlerIndex = static_cast<int32_t>(ip - context->instructions) + 1;
    if (inlineRun) {
        context->mark = inlineRun->pc;
        context->pc = ip == inlineRun + 1 ? inlineRun->next : context->codeSize;
    }
    return sp;

#undef VM_ROOM_FOR
#undef VM_NEXT
#undef VM_JUMP_TO
}
