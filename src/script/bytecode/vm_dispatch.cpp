#include "script/bytecode/vm_dispatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "core/builtin_registry.h"
#include "core/builtin_self.h"
#include "core/core_process.h"
#include "core/current_builtin.h"
#include "core/script_trace.h"
#include "core/builtin_variables.h"
#include "core/builtin_variables_table.h"
#include "core/global_variables.h"
#include "core/counted_array.h"
#include "core/counted_string.h"
#include "core/value_convert.h"
#include "core/current_arguments.h"
#include "core/instance.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/variable_list.h"
#include "script/bytecode/interpreter_host.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_fast_paths.h"
#include "script/bytecode/vm_object_arithmetic.h"
#include "script/bytecode/vm_string_handles.h"
#include "script/bytecode/vm_text_compare.h"
#include "script/bytecode/vm_with.h"
#include "script/bytecode/vm_opcode_handlers.h"
#include "script/bytecode/vm_execute.h"
#include "script/bytecode/vm_frames.h"
#include "script/bytecode/vm_stack.h"
#include "script/object/exceptions.h"
#include "script/object/functions.h"
#include "script/object/object_model.h"
#include "script/script_process.h"
#include "script/object/runtime_state.h"
#include "script/profiler_service.h"
#include "script/script_table.h"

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

bool IsArithmetic(VMInstructionHandler handler)
{
    return handler == VM_DoAdd || handler == VM_DoSub || handler == VM_DoMul || handler == VM_DoDiv ||
           handler == VM_DoRem || handler == VM_DoMod;
}

// The object model's division and remainder check no divisor: those words keep their handler.
bool ArithmeticInline(VMInstructionHandler handler, uint32_t word)
{
    return handler == VM_DoAdd || handler == VM_DoSub || handler == VM_DoMul || !VM_IsObjectModeWord(word);
}

// The kind a typed comparison runs as (0, never true, for the one kind that answers false), in
// bits 0-7, and above them its answer for each class of difference (kVMCompareClassMasks): what
// the loop's compare forms keep as their detail.
int32_t CompareDetail(uint32_t word)
{
    const uint32_t kind = VM_TypedCompareKind(VM_CompareKind(word));
    const uint32_t asRun = kind == VMCompare::ObjectIn || kind >= 8 ? 0 : kind;
    return static_cast<int32_t>(asRun | uint32_t(kVMCompareClassMasks[asRun]) << 8);
}

// Every this many branches the branch handler pumps the window messages.
constexpr uint32_t kBranchesBetweenPumps = 0x1000;

// A compare that a conditional branch follows in a group keeps, in bits 16-19 of its detail, its
// jump case: its kind as run, plus 8 when the branch jumps on a false answer.
constexpr int32_t kJumpCaseShift = 16;
constexpr uint32_t kJumpOnFalse = 8;
// The instructions of a local's step group (push the local, push the constant, add or subtract,
// pop into the local).
constexpr int32_t kStepInstructions = 4;

int32_t WithJumpCase(int32_t compareDetail, const VMDecodedInstruction& branch)
{
    const uint32_t kind = static_cast<uint32_t>(compareDetail) & 0xFFu;
    const uint32_t jumpCase = kind + (branch.single == VMForm::BranchFalse ? kJumpOnFalse : 0);
    return static_cast<int32_t>((static_cast<uint32_t>(compareDetail) & 0xFFFFu) | jumpCase << kJumpCaseShift);
}

// VM_CompareAnswer of a compare form's detail: the answer read from the detail's own bits.
inline bool CompareAnswer(int32_t detail, double d, double epsilon)
{
    if (epsilon < 0) [[unlikely]]
        return VM_CompareAnswer(static_cast<uint32_t>(detail) & 0xFFu, d, epsilon);
    const uint32_t cls = static_cast<uint32_t>(d <= epsilon) + 2u * static_cast<uint32_t>(d >= -epsilon);
    return (static_cast<uint32_t>(detail) >> (8 + cls)) & 1u;
}

// A variable operand that names an element of a local by an index on the stack (the instance in
// the word). A pop's value is a variable.
bool LocalElementOperand(const VMDecodedInstruction& instruction)
{
    const uint32_t word = instruction.word;
    if (VM_FirstType(word) != VMType::Variable || !VM_HasOperand(word) || VM_Immediate(word) != VMInstance::Local)
        return false;
    if (VM_Opcode(word) == VMOp::Pop && VM_SecondType(word) != VMType::Variable)
        return false;
    const uint32_t bits = *instruction.operand;
    return !(bits & kVMVarNoArrayIndex) && (bits & kVMVarInstanceInWord) && !(bits & kVMVarInstanceIdBias);
}

// A variable operand of the instance code `code` (in the word), no array index and no popped
// instance: what a push or pop of a plain local or global takes. A pop's value is of `valueType`.
bool PlainVariableOperand(const VMDecodedInstruction& instruction, int32_t code)
{
    constexpr uint32_t kFormBits = kVMVarNoArrayIndex | kVMVarInstanceInWord | kVMVarInstanceIdBias;
    const uint32_t word = instruction.word;
    return VM_FirstType(word) == VMType::Variable && VM_HasOperand(word) && VM_Immediate(word) == code &&
           (*instruction.operand & kFormBits) == (kVMVarNoArrayIndex | kVMVarInstanceInWord);
}

// A property of an object value by variable id, the instance code in the word and no array index
// (what the object model's quick forms take).
bool ObjectPropertyOperand(const VMDecodedInstruction& instruction)
{
    constexpr uint32_t kFormBits = kVMVarNoArrayIndex | kVMVarInstanceInWord | kVMVarInstanceIdBias;
    const uint32_t word = instruction.word;
    return VM_FirstType(word) == VMType::Variable && VM_Immediate(word) == VMInstance::ObjectProperty &&
           VM_HasOperand(word) && (*instruction.operand & kFormBits) == (kVMVarNoArrayIndex | kVMVarInstanceInWord) &&
           (VM_Opcode(word) != VMOp::Pop || VM_SecondType(word) == VMType::Variable);
}

// Looks up the row of a built-in call (call.i of a built-in id) for the dispatch loop: where the
// row exists, has a handler and asks for no more arguments than the call passes, the instruction
// keeps it with the table's generation (in detail) and the answer is true; otherwise the
// generation kept is 0 (never the table's) and the call goes to its handler, which reports an
// unknown id and pads a short call with undefined values (only malformed code makes one).
// The loop compares the generation kept with the process's last one (CoreProcess_Get(), one load
// from a fixed address) rather than the table's: they are the same for the table of the running
// pass, the newest, and a row found in any other table is never kept.
[[gnu::noinline]] bool FindBuiltinRow(const VMDecodedInstruction& instruction)
{
    const BuiltinFunction* row = Code_Function_Row(static_cast<int32_t>(*instruction.operand));
    const uint32_t generation = BuiltinTable_Get().generation;
    const bool runs = row != nullptr && row->handler != nullptr &&
                      row->argumentCount <= static_cast<int32_t>(VM_ImmediateUnsigned(instruction.word)) &&
                      generation == CoreProcess_Get().builtinGeneration;
    instruction.builtinRow = runs ? row : nullptr;
    instruction.detail = runs ? static_cast<int32_t>(generation) : 0;
    return runs;
}

// Forgets the callee every script call of the buffer remembers, and stamps it with the code
// generation now.
void ForgetCallees(const VMBuffer& buffer)
{
    for (int32_t i = 0; i < buffer.instructionCount; ++i)
        if (buffer.instructions[i].handler == VM_DoCallScript)
            buffer.instructions[i].calleeCode = nullptr;
    buffer.calleeGeneration = ScriptProcess_Get().codeGeneration;
}

void SelectForm(const VMBuffer& buffer, VMDecodedInstruction& instruction)
{
    const VMInstructionHandler handler = instruction.handler;
    const uint32_t word = instruction.word;
    const auto slotOf = [&] { return static_cast<int32_t>(*instruction.operand & kVMVarIdMask) - kVMScriptVariableBase; };
    instruction.form = VMForm::Handler;
    instruction.detail = 0;
    if (handler == VM_DoPushShort) {
        instruction.form = VMForm::PushShort;
        instruction.detail = VM_Immediate(word);
    } else if (handler == VM_Push && LocalElementOperand(instruction)) {
        instruction.form = VMForm::PushLocalElement;
        instruction.detail = slotOf();
    } else if ((handler == VM_Push || handler == VM_Pop) && ObjectPropertyOperand(instruction)) {
        instruction.form = handler == VM_Push ? VMForm::PushObjectProperty : VMForm::PopObjectProperty;
        instruction.detail = static_cast<int32_t>(*instruction.operand & kVMVarIdMask);
    } else if (handler == VM_Push && PlainVariableOperand(instruction, VMInstance::Local)) {
        // The general push of a local reads the same cell as push.l.v: only the messages of a
        // missing or unset local differ, and those take the handler.
        instruction.form = VMForm::PushLocal;
        instruction.detail = slotOf();
    } else if ((handler == VM_Push && PlainVariableOperand(instruction, VMInstance::Global)) || handler == VM_DoPushGlobal) {
        instruction.form = VMForm::PushGlobal;
        instruction.detail = slotOf();
    } else if (handler == VM_Push && PlainVariableOperand(instruction, VMInstance::Self) && slotOf() >= 0) {
        instruction.form = VMForm::PushSelf;
        instruction.detail = slotOf();
    } else if (handler == VM_Pop && PlainVariableOperand(instruction, VMInstance::Self) &&
               VM_SecondType(word) == VMType::Variable && slotOf() >= 0) {
        instruction.form = VMForm::PopSelf;
        instruction.detail = slotOf();
    } else if ((handler == VM_Push || (handler == VM_Pop && VM_SecondType(word) == VMType::Variable)) &&
               PlainVariableOperand(instruction, VMInstance::Self) && slotOf() < 0) {
        // Ids below the script variables' are the built-in rows.
        instruction.form = handler == VM_Push ? VMForm::PushSelfBuiltin : VMForm::PopSelfBuiltin;
        instruction.detail = static_cast<int32_t>(*instruction.operand & kVMVarIdMask);
    } else if (handler == VM_Pop && PlainVariableOperand(instruction, VMInstance::Local) &&
               (VM_SecondType(word) == VMType::Int || VM_SecondType(word) == VMType::Double)) {
        instruction.form = VMForm::PopLocalNumber;
        instruction.detail = slotOf();
    } else if (handler == VM_Pop && PlainVariableOperand(instruction, VMInstance::Global) &&
               VM_SecondType(word) == VMType::Variable) {
        instruction.form = VMForm::PopGlobal;
        instruction.detail = slotOf();
    } else if (handler == VM_Push) {
        const uint32_t type = VM_FirstType(word);
        if (type == VMType::Int || type == VMType::Float || type == VMType::Bool)
            instruction.form = VMForm::PushWord;
        else if (type == VMType::Double || type == VMType::Long)
            instruction.form = VMForm::PushDouble;
        // A string constant's index, for the groups that push it (PushConstantText).
        if (type == VMType::Int || type == VMType::String)
            instruction.detail = static_cast<int32_t>(*instruction.operand);
    } else if (handler == VM_DoPopLocal && LocalElementOperand(instruction)) {
        instruction.form = VMForm::PopLocalElement;
        instruction.detail = slotOf();
    } else if (handler == VM_DoPopNull && word < kVMBreakWord && VM_FirstType(word) == VMType::Variable) {
        instruction.form = VMForm::PopDiscard;
    } else if (handler == VM_DoConvIntToVar) {
        instruction.form = VMForm::ConvertIntToVariable;
    } else if (handler == VM_DoConv && !VM_HasOperand(word) && !VM_IsObjectModeWord(word) &&
               VM_FirstType(word) == VMType::Double && VM_SecondType(word) == VMType::Variable) {
        instruction.form = VMForm::ConvertDoubleToVariable;
    } else if (handler == VM_DoConv && !VM_HasOperand(word) && !VM_IsObjectModeWord(word) &&
               VM_FirstType(word) == VMType::Variable && VM_SecondType(word) == VMType::Int) {
        instruction.form = VMForm::ConvertToInt;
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
    } else if (IsArithmetic(handler) && VM_SecondType(word) == VMType::Variable && VM_FirstType(word) == VMType::Double) {
        if (ArithmeticInline(handler, word)) {
            instruction.form = VMForm::ArithmeticDouble;
            instruction.detail = static_cast<int32_t>(VM_Opcode(word));
        }
    } else if ((handler == VM_DoAdd || handler == VM_DoSub || handler == VM_DoMul) && VM_FirstType(word) == VMType::Int &&
               VM_SecondType(word) == VMType::Int && !VM_IsObjectModeWord(word)) {
        instruction.form = VMForm::ArithmeticIntInt;
        instruction.detail = static_cast<int32_t>(VM_Opcode(word));
    } else if (IsArithmetic(handler) || handler == VM_DoSet) {
        const uint32_t right = VM_FirstType(word);
        if (VM_SecondType(word) == VMType::Variable && (right == VMType::Variable || right == VMType::Int) &&
            (handler == VM_DoSet || ArithmeticInline(handler, word))) {
            const bool variable = right == VMType::Variable;
            if (handler == VM_DoSet && VM_CompareKind(word) >= VMCompare::ObjectLess) {
                // Object-model comparisons take the handler, which knows the mode.
                instruction.form = VMForm::Handler;
            } else if (handler == VM_DoSet) {
                instruction.form = variable ? VMForm::CompareVariable : VMForm::CompareInt;
                instruction.detail = CompareDetail(word);
            } else {
                instruction.form = variable ? VMForm::ArithmeticVariable : VMForm::ArithmeticInt;
                instruction.detail = static_cast<int32_t>(VM_Opcode(word));
            }
        }
    } else if (handler == VM_CallBuiltin) {
        // The row is looked at here, and again at the first call after the built-in table changed.
        const uint32_t count = VM_ImmediateUnsigned(word);
        instruction.form = count <= 3 ? static_cast<uint8_t>(VMForm::CallBuiltin0 + count) : VMForm::CallBuiltin;
        instruction.builtinRow = nullptr;
        FindBuiltinRow(instruction);
    } else if (handler == VM_DoCallScript) {
        instruction.form = VMForm::CallScript;
        instruction.detail = static_cast<int32_t>(*instruction.operand) - kFunctionIdScriptBase;
        instruction.calleeCode = nullptr;
    } else if (handler == VM_DoRet && VM_TypeByte(word) == VMType::Variable) {
        instruction.form = VMForm::ReturnVariable;
    } else if (handler == VM_DoCall && VM_FirstType(word) == VMType::Variable) {
        instruction.form = VMForm::CallFunctionValue;
    } else if (handler == VM_PopEnv && VM_TypeByte(word) != kVMWithBreakOutTypeByte) {
        instruction.form = VMForm::PopEnv;
        instruction.detail = BranchTarget(buffer, instruction);
        instruction.branchTarget = buffer.instructions + instruction.detail;
    } else if (handler == VM_DoBranch || handler == VM_DoBranchTrue || handler == VM_DoBranchFalse) {
        instruction.form = handler == VM_DoBranch       ? VMForm::Branch
                           : handler == VM_DoBranchTrue ? VMForm::BranchTrue
                                                        : VMForm::BranchFalse;
        instruction.detail = BranchTarget(buffer, instruction);
        instruction.branchTarget = buffer.instructions + instruction.detail;
    }
    instruction.single = instruction.form;
}

bool PushesVariable(const VMDecodedInstruction& instruction)
{
    return instruction.single == VMForm::PushLocal || instruction.single == VMForm::PushArgument;
}
bool PushesInt(const VMDecodedInstruction& instruction)
{
    return instruction.single == VMForm::PushShort ||
           (instruction.single == VMForm::PushWord && VM_FirstType(instruction.word) == VMType::Int);
}
bool PushesDouble(const VMDecodedInstruction& instruction)
{
    return instruction.single == VMForm::PushDouble && VM_FirstType(instruction.word) == VMType::Double;
}
bool PushesConstantString(const VMDecodedInstruction& instruction)
{
    return instruction.handler == VM_Push && VM_FirstType(instruction.word) == VMType::String;
}
// conv.s.v: a string element made a variable, not in the object model's mode.
bool ConvertsStringToVariable(const VMDecodedInstruction& instruction)
{
    return instruction.handler == VM_DoConv && !VM_HasOperand(instruction.word) && !VM_IsObjectModeWord(instruction.word) &&
           VM_FirstType(instruction.word) == VMType::String && VM_SecondType(instruction.word) == VMType::Variable;
}
// add.s.v: a string element added to a variable, not in the object model's mode.
bool AddsStringToVariable(const VMDecodedInstruction& instruction)
{
    return instruction.handler == VM_DoAdd && VM_FirstType(instruction.word) == VMType::String &&
           VM_SecondType(instruction.word) == VMType::Variable && !VM_IsObjectModeWord(instruction.word);
}

// The form of a two-instruction group at `at`: a constant push and the arithmetic that takes it,
// or the push or arithmetic whose value a ret.v returns.
uint8_t ConstantGroupForm(const VMDecodedInstruction* at)
{
    if ((PushesInt(at[0]) && at[1].single == VMForm::ArithmeticInt) ||
        (PushesDouble(at[0]) && at[1].single == VMForm::ArithmeticDouble))
        return VMForm::ConstantArithmetic;
    if (at[1].single == VMForm::ReturnVariable && PushesVariable(at[0]))
        return VMForm::ReturnPushed;
    if (at[1].single == VMForm::ReturnVariable && at[0].single == VMForm::ArithmeticVariable)
        return VMForm::ReturnArithmetic;
    if (at[1].single == VMForm::PopLocal && at[0].single == VMForm::ArithmeticVariable)
        return VMForm::ArithmeticStoreLocal;
    if (PushesInt(at[0]) && at[1].single == VMForm::ConvertIntToVariable)
        return VMForm::PushIntAsReal;
    if (at[0].single == VMForm::ConvertToInt && at[1].single == VMForm::PushLocalElement)
        return VMForm::ReadElementByStack;
    if (at[0].single == VMForm::ConvertToInt && at[1].single == VMForm::PopLocalElement)
        return VMForm::WriteElementByStack;
    return at[0].form;
}

// Whether the group at `at` (whose first instruction pushes a variable) is ComputedIndexElement's:
// its fifth instruction is read only past a conv.v.i, so it is the end entry at worst.
bool IndexesByComputedIndex(const VMDecodedInstruction* at)
{
    const bool variable = PushesVariable(at[1]) && at[2].single == VMForm::ArithmeticVariable;
    const bool integer = PushesInt(at[1]) && at[2].single == VMForm::ArithmeticInt;
    return (variable || integer) && at[3].single == VMForm::ConvertToInt && at[4].single == VMForm::PushLocalElement;
}

// Whether `op` is the arithmetic that takes the constant `push` pushes, an int's or a double's.
bool TakesConstant(const VMDecodedInstruction& push, const VMDecodedInstruction& op)
{
    return (PushesInt(push) && op.single == VMForm::ArithmeticInt) ||
           (PushesDouble(push) && op.single == VMForm::ArithmeticDouble);
}

// The form of a group at `at` of two pushes of locals and a constant's, the two arithmetic
// instructions that take them and the store to a local (LocalsIntArithmeticStore and the three
// beside it), or End where it is none. Each instruction is read only past one that is not the end
// entry.
uint8_t TwoArithmeticStoreForm(const VMDecodedInstruction* at)
{
    if (at[0].single != VMForm::PushLocal)
        return VMForm::End;
    const auto stores = [](const VMDecodedInstruction* tail) {
        return tail[0].single == VMForm::ArithmeticVariable && tail[1].single == VMForm::PopLocal;
    };
    if (at[1].single == VMForm::PushLocal && TakesConstant(at[2], at[3]) && stores(at + 4))
        return PushesInt(at[2]) ? VMForm::LocalsIntArithmeticStore : VMForm::LocalsDoubleArithmeticStore;
    if (TakesConstant(at[1], at[2]) && at[3].single == VMForm::PushLocal && stores(at + 4))
        return PushesInt(at[1]) ? VMForm::LocalIntThenLocalStore : VMForm::LocalDoubleThenLocalStore;
    return VMForm::End;
}

// The form of a group at `at` that moves a value between locals and elements of local arrays
// (ElementByLocalToLocal, LocalToLocal, LocalToElementByLocal), or End where it is none.
uint8_t LocalMoveForm(const VMDecodedInstruction* at)
{
    if (at[0].single != VMForm::PushLocal)
        return VMForm::End;
    if (at[1].single == VMForm::PopLocal)
        return VMForm::LocalToLocal;
    if (at[1].single == VMForm::ConvertToInt && at[2].single == VMForm::PushLocalElement && at[3].single == VMForm::PopLocal)
        return VMForm::ElementByLocalToLocal;
    if (at[1].single == VMForm::PushLocal && at[2].single == VMForm::ConvertToInt &&
        at[3].single == VMForm::PopLocalElement)
        return VMForm::LocalToElementByLocal;
    return VMForm::End;
}

// The instructions of one half of a packed index from `at` (push.l.v, an optional int constant
// with add.i.v or sub.i.v, conv.v.i): 2 or 4, or 0 where they are none. Each instruction is read
// only past one that is not the end entry.
int32_t PackedIndexPart(const VMDecodedInstruction* at)
{
    if (at[0].single != VMForm::PushLocal)
        return 0;
    if (at[1].single == VMForm::ConvertToInt)
        return 2;
    const bool steps = PushesInt(at[1]) && at[2].single == VMForm::ArithmeticInt &&
                       (at[2].detail == static_cast<int32_t>(VMOp::Add) || at[2].detail == static_cast<int32_t>(VMOp::Sub));
    return steps && at[3].single == VMForm::ConvertToInt ? 4 : 0;
}

// The form of a packed index group at `at` (PackedIndexElement, PackedIndexStore) with its layout
// bits, or End where it is none.
uint8_t PackedIndexForm(const VMDecodedInstruction* at, int32_t& layout)
{
    const int32_t row = PackedIndexPart(at);
    if (row == 0 || !PushesInt(at[row]) || at[row + 1].single != VMForm::ArithmeticIntInt ||
        at[row + 1].detail != static_cast<int32_t>(VMOp::Mul))
        return VMForm::End;
    const int32_t column = PackedIndexPart(at + row + 2);
    if (column == 0)
        return VMForm::End;
    const VMDecodedInstruction* const sum = at + row + 2 + column;
    if (sum[0].single != VMForm::ArithmeticIntInt || sum[0].detail != static_cast<int32_t>(VMOp::Add))
        return VMForm::End;
    layout = (row == 4 ? 1 : 0) | (column == 4 ? 2 : 0);
    if (sum[1].single == VMForm::PushLocalElement)
        return VMForm::PackedIndexElement;
    return sum[1].single == VMForm::PopLocalElement ? VMForm::PackedIndexStore : VMForm::End;
}

// The form of the group that starts at `at` (three instructions and one more entry follow it, the
// end entry at worst), or the instruction's own form.
uint8_t GroupForm(const VMDecodedInstruction* at)
{
    if (int32_t layout = 0; PackedIndexForm(at, layout) != VMForm::End)
        return PackedIndexForm(at, layout);
    if (at[0].single == VMForm::PushLocal && IndexesByComputedIndex(at + 1) && at[6].single == VMForm::ArithmeticVariable &&
        at[6].detail == static_cast<int32_t>(VMOp::Add) && at[7].single == VMForm::PopLocal && at[7].detail == at[0].detail)
        return VMForm::LocalPlusComputedElement;
    if (const uint8_t form = TwoArithmeticStoreForm(at); form != VMForm::End)
        return form;
    if (const uint8_t form = LocalMoveForm(at); form != VMForm::End)
        return form;
    if (at[0].single == VMForm::PushLocal && PushesConstantString(at[1]) && AddsStringToVariable(at[2]) &&
        at[3].single == VMForm::PopLocal && at[3].detail == at[0].detail)
        return VMForm::AppendToLocal;
    if (at[0].single == VMForm::PushLocal && at[1].single == VMForm::ConvertToInt) {
        if (at[2].single == VMForm::PushLocalElement)
            return VMForm::ReadElementByLocal;
        if (at[2].single == VMForm::PopLocalElement)
            return VMForm::WriteElementByLocal;
    }
    if (at[0].single == VMForm::PushLocal && at[1].single == VMForm::PushObjectProperty)
        return VMForm::LocalObjectProperty;
    if (at[0].single == VMForm::PushLocal && at[1].single == VMForm::PopObjectProperty)
        return VMForm::StoreLocalObjectProperty;
    if (at[0].single == VMForm::PushLocal && at[1].single == VMForm::CompareVariable &&
        (at[2].single == VMForm::BranchTrue || at[2].single == VMForm::BranchFalse))
        return VMForm::StackCompareLocalBranch;
    if (PushesConstantString(at[0]) && ConvertsStringToVariable(at[1])) {
        if (at[2].single == VMForm::CompareVariable &&
            (at[3].single == VMForm::BranchTrue || at[3].single == VMForm::BranchFalse))
            return VMForm::ConstantTextCompareBranch;
        return VMForm::PushConstantText;
    }
    if (at[0].single == VMForm::PushSelf && PushesInt(at[1]) && at[2].single == VMForm::ArithmeticInt &&
        (at[2].detail == static_cast<int32_t>(VMOp::Add) || at[2].detail == static_cast<int32_t>(VMOp::Sub)) &&
        at[3].single == VMForm::PopSelf && at[3].detail == at[0].detail)
        return VMForm::SelfConstantStep;
    if (!PushesVariable(at[0]))
        return at[0].single;
    if (IndexesByComputedIndex(at)) {
        // Past the element's push, each instruction of what takes it is read only past one that
        // is not the end entry.
        const VMDecodedInstruction* const taker = at + 5;
        if (taker[0].single == VMForm::PushLocal && taker[1].single == VMForm::CompareVariable &&
            (taker[2].single == VMForm::BranchTrue || taker[2].single == VMForm::BranchFalse))
            return VMForm::ComputedIndexCompareBranch;
        if (taker[0].single == VMForm::PushLocal && taker[1].single == VMForm::ConvertToInt &&
            taker[2].single == VMForm::PopLocalElement)
            return VMForm::ComputedIndexElementCopy;
        return VMForm::ComputedIndexElement;
    }
    const uint8_t taker = at[2].single;
    const bool variable = taker == VMForm::ArithmeticVariable || taker == VMForm::CompareVariable;
    const bool integer = taker == VMForm::ArithmeticInt || taker == VMForm::CompareInt;
    // A double's group reads its constant as a variable's push is read (PeekReal).
    const bool real = taker == VMForm::ArithmeticDouble && PushesDouble(at[1]);
    if (!(variable && PushesVariable(at[1])) && !(integer && PushesInt(at[1])) && !real)
        return at[0].single;
    const uint8_t after = at[3].single;
    const bool locals = at[0].single == VMForm::PushLocal && at[1].single == VMForm::PushLocal;
    if (taker == VMForm::ArithmeticVariable && locals && after == VMForm::ReturnVariable)
        return VMForm::LocalsArithmeticReturn;
    if ((real || taker == VMForm::ArithmeticVariable || taker == VMForm::ArithmeticInt) && after == VMForm::ReturnVariable)
        return VMForm::PairArithmeticReturn;
    if (real)
        return after == VMForm::PopLocal ? VMForm::PairArithmeticStore : VMForm::PairArithmetic;
    if (taker == VMForm::ArithmeticVariable || taker == VMForm::ArithmeticInt) {
        const bool local = at[0].single == VMForm::PushLocal;
        if (after == VMForm::PopLocal && local && integer)
            return VMForm::LocalConstantArithmeticStore;
        if (after == VMForm::PopLocal && local && at[1].single == VMForm::PushLocal)
            return VMForm::LocalsArithmeticStore;
        if (after == VMForm::PopLocal)
            return integer ? VMForm::PairArithmeticStoreConstant : VMForm::PairArithmeticStore;
        if (integer && at[0].single == VMForm::PushArgument &&
            (at[2].detail == static_cast<int32_t>(VMOp::Add) || at[2].detail == static_cast<int32_t>(VMOp::Sub)))
            return VMForm::ArgumentArithmeticConstant;
        if (integer)
            return VMForm::PairArithmeticConstant;
        // Past an arithmetic the next entry is the end entry at worst.
        if (locals && after == VMForm::ArithmeticVariable && at[4].single == VMForm::PopLocal)
            return VMForm::StackLocalsArithmeticStore;
        return locals ? VMForm::LocalsArithmetic : VMForm::PairArithmetic;
    }
    if (after == VMForm::BranchTrue || after == VMForm::BranchFalse) {
        if (integer && at[0].single == VMForm::PushArgument)
            return VMForm::ArgumentCompareBranchConstant;
        if (integer && at[0].single == VMForm::PushLocal)
            return VMForm::LocalCompareBranchConstant;
        if (locals)
            return VMForm::LocalsCompareBranch;
        return integer ? VMForm::PairCompareBranchConstant : VMForm::PairCompareBranch;
    }
    return at[0].single;
}

// Whether a group form is of a compare and the branch that takes its answer.
bool ComparesAndBranches(uint8_t form)
{
    return form == VMForm::PairCompareBranch || form == VMForm::PairCompareBranchConstant ||
           form == VMForm::ArgumentCompareBranchConstant || form == VMForm::LocalCompareBranchConstant ||
           form == VMForm::LocalsCompareBranch;
}

// The real result of an arithmetic form's opcode; false where the handler reports the divisor.
// An addition, the commonest, is answered before the other opcodes are told apart.
bool RealOperation(int32_t opcode, double left, double right, double& out)
{
    if (opcode == static_cast<int32_t>(VMOp::Add)) [[likely]] {
        out = left + right;
        return true;
    }
    // Then the next commonest (a counter or an argument stepped down), before the table.
    if (opcode == static_cast<int32_t>(VMOp::Sub)) {
        out = left - right;
        return true;
    }
    return VM_RealBinary(static_cast<uint32_t>(opcode), left, right, out);
}

// RealOperation with an int constant on the right. A remainder of a left operand within 32 bits
// takes VM_RealRemainder's first way when the left is whole (a counter mod a constant), and its
// last one, fmod, when it is not (it is then not whole within 64 bits either), without the tests
// the constant passes anyway (a divisor that is whole and not zero).
[[gnu::always_inline]] inline bool RealOperationByInt(int32_t opcode, double left, int32_t right, double& out)
{
    if (opcode == static_cast<int32_t>(VMOp::Add)) [[likely]] {
        out = left + right;
        return true;
    }
    if (opcode == static_cast<int32_t>(VMOp::Sub)) {
        out = left - right;
        return true;
    }
    if (opcode != static_cast<int32_t>(VMOp::Mod) || right == 0 || !(std::fabs(left) < 2147483648.0))
        return VM_RealBinary(static_cast<uint32_t>(opcode), left, right, out);
    const auto whole = static_cast<int32_t>(left);
    if (static_cast<double>(whole) == left) {
        // A remainder that is not zero has the left operand's sign already: the sign is taken
        // from the left for every remainder, a zero's too, with no branch on which it is (a
        // counter mod a constant lands on zero too rarely for the branch to be foreseen).
        out = std::copysign(static_cast<double>(whole % right), left);
        return true;
    }
    out = std::fmod(left, static_cast<double>(right));
    return true;
}

// RealOperationByInt's result as Real_TruncateToInt32 then gives it (an index the code computed):
// a whole left operand within 32 bits mod the constant is its remainder as it stands, with no
// round trip through a real.
[[gnu::always_inline]] inline bool IndexByInt(int32_t opcode, double left, int32_t right, int32_t& index)
{
    if (opcode == static_cast<int32_t>(VMOp::Mod) && right != 0 && std::fabs(left) < 2147483648.0) {
        const auto whole = static_cast<int32_t>(left);
        if (static_cast<double>(whole) == left) {
            index = whole % right;
            return true;
        }
    }
    double value;
    if (!RealOperationByInt(opcode, left, right, value))
        return false;
    index = Real_TruncateToInt32(value);
    return true;
}

bool IsPlain(const ScriptValue& value) { return !value.NeedsRelease() && !value.Is(ValueKind::Unset); }

// A value a push copies inline, a text's record taking one more count (what InitCopy does); false,
// touching nothing, for the others.
inline bool TakeInlineCopy(const ScriptValue& value)
{
    if (IsPlain(value))
        return true;
    if (!value.Is(ValueKind::String) || value.str == nullptr)
        return false;
    value.str->AddRef();
    return true;
}

// A kind word that holds nothing to give back, or a text.
inline bool PlainOrText(uint32_t kindWord)
{
    ScriptValue probe;
    probe.kindWord = kindWord;
    return !probe.NeedsRelease() || probe.Is(ValueKind::String);
}

// The cell of a global's slot where the global object keeps it, or null (no global object yet, a
// named list in place of slots, a slot not made).
ScriptValue* GlobalCell(int32_t slot)
{
    QMObjectBase* const global = GlobalVar_Object();
    return global != nullptr && slot >= 0 ? global->PeekSlot(slot) : nullptr;
}

// Whether none of the count values from `arguments` holds anything to give back, out of line.
[[gnu::noinline]] bool ArgumentsHoldNothing(const uint8_t* arguments, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (reinterpret_cast<const ScriptValue*>(arguments + 16 * i)->NeedsRelease()) return false;
    return true;
}

constexpr int32_t kFourArguments = 4;
// A built-in call's argument count read from its instruction (CallBuiltinInline's kCount).
constexpr int32_t kCountFromInstruction = -1;

// Whether the kCount values from `arguments` are all reals (whose kind word is 0), told by one
// test of their kind words or'd together.
template <int32_t kCount>
inline bool ArgumentsAllReal(const uint8_t* arguments)
{
    static_assert(ValueKind::Real == 0);
    uint32_t kinds = 0;
#pragma GCC unroll 4
    for (int32_t i = 0; i < kCount; ++i)
        kinds |= reinterpret_cast<const ScriptValue*>(arguments + 16 * i)->kindWord;
    return kinds == 0;
}

// ArgumentsAllReal of a count read at run time: false for a count beyond four, which the caller
// then tests one by one. Four, a grid cell's set, is told apart first.
inline bool ArgumentsOfCountAllReal(const uint8_t* arguments, int32_t count)
{
    if (count == kFourArguments)
        return ArgumentsAllReal<kFourArguments>(arguments);
    if (count == 3)
        return ArgumentsAllReal<3>(arguments);
    if (count == 2)
        return ArgumentsAllReal<2>(arguments);
    return count == 1 && ArgumentsAllReal<1>(arguments);
}

// Gives back what the arguments of a call hold (some do): a text with other holders (a key or name
// kept in a variable) loses its count here; anything else is given back out of line.
template <int32_t kCount>
inline void ReleaseArguments(uint8_t* arguments, int32_t count)
{
    if constexpr (kCount < 0 || kCount > 3) {
        VM_ReleaseCallArguments(arguments, count);
    } else {
#pragma GCC unroll 4
        for (int32_t i = 0; i < kCount; ++i) {
            ScriptValue* const value = reinterpret_cast<ScriptValue*>(arguments + 16 * i);
            // A real, the commonest, is told by one compare.
            if (value->kindWord == ValueKind::Real || !value->NeedsRelease())
                continue;
            if (value->Is(ValueKind::String) && value->str != nullptr && value->str->refCount > 1) {
                --value->str->refCount;
                continue;
            }
            VM_ReleaseCallArguments(arguments + 16 * i, 1);
        }
    }
}

// ReleaseArguments of a count read at run time: up to three as their own count's form gives them
// back; more, where any holds something, out of line.
inline void ReleaseArgumentsOfCount(uint8_t* arguments, int32_t count)
{
    switch (count) {
    case 1: ReleaseArguments<1>(arguments, count); break;
    case 2: ReleaseArguments<2>(arguments, count); break;
    case 3: ReleaseArguments<3>(arguments, count); break;
    default:
        if (!ArgumentsHoldNothing(arguments, count))
            ReleaseArguments<kCountFromInstruction>(arguments, count);
        break;
    }
}

// NeedsRelease of a value's second half (its flags, then its kind word) as loaded from the stack.
inline bool KindNeedsRelease(uint64_t secondHalf)
{
    static_assert(offsetof(ScriptValue, flags) == 8 && offsetof(ScriptValue, kindWord) == 12);
    ScriptValue probe;
    probe.kindWord = static_cast<uint32_t>(secondHalf >> 32);
    return probe.NeedsRelease();
}

// Gives back what a plain value or a text holds: a text with other holders loses its count
// inline; the last count goes out of line.
inline void ReleaseText(ScriptValue& value)
{
    if (value.Is(ValueKind::String) && value.str != nullptr && value.str->refCount > 1) {
        --value.str->refCount;
        return;
    }
    value.Release();
}

// Gives back what a value holds, out of line: for a rare path, so that the value's address need
// not be kept where it is taken.
[[gnu::noinline]] void DropValue(ScriptValue value) { value.Release(); }

// A built-in's result before its handler runs: real 0, whose bits are all zero, in one store.
inline void ClearToRealZero(ScriptValue& value)
{
    static_assert(ValueKind::Real == 0 && sizeof(ScriptValue) == 16);
    std::memset(static_cast<void*>(&value), 0, sizeof(ScriptValue));
}

// The element a read of a local array's element finds, or null where the handler must read (not an
// array, no such element). A record without owner is claimed by the local, as the handler's read
// claims it. An index within the first row, the common one, is its column as it stands.
[[gnu::always_inline]] inline const ScriptValue* LocalElement(ScriptValue* local, int32_t packedIndex)
{
    if (!local || !local->Is(ValueKind::Array) || local->arr == nullptr)
        return nullptr;
    CountedArray* record = local->arr;
    const ScriptValue* element;
    if (static_cast<uint32_t>(packedIndex) < static_cast<uint32_t>(kArrayRowStride))
        element = CountedArray_Find(record, 0, packedIndex);
    else if (packedIndex != NoArrayIndex)
        element = CountedArray_Find(record, ArrayIndex_Row(packedIndex), ArrayIndex_Column(packedIndex));
    else
        return nullptr;
    if (element && record->owner == nullptr)
        record->owner = local;
    return element;
}

// The element a write to a local array's element replaces, when the write needs no copy of the
// record, no block and no release: the local owns the record or alone holds it (which it then
// claims, as the handler's write does), the old element is plain, and the
// element lies in a row that exists, within its length or at its end with room to spare (the row
// then grows by one, its new element real 0 as a grown row's are). Null otherwise.
ScriptValue* WritableLocalElement(ScriptValue* local, int32_t packedIndex)
{
    if (!local || !local->Is(ValueKind::Array) || local->arr == nullptr || packedIndex == NoArrayIndex)
        return nullptr;
    CountedArray* record = local->arr;
    if (record->owner != local && record->refCount != 1)
        return nullptr;
    const int32_t row = ArrayIndex_Row(packedIndex);
    const int32_t column = ArrayIndex_Column(packedIndex);
    if (row < 0 || row >= record->rowCount || column < 0)
        return nullptr;
    CountedArrayRow& r = record->rows[row];
    if (column == r.length && column < r.capacity) {
        std::memset(static_cast<void*>(r.values + column), 0, sizeof(ScriptValue));   // reads as real 0
        ++r.length;
    }
    if (column >= r.length || r.values[column].NeedsRelease())
        return nullptr;
    if (record->owner == nullptr)   // the local's claim (ClaimArrayIfUnowned), its record known here
        record->owner = local;
    return &r.values[column];
}

// The packed index of a PackedIndexElement or PackedIndexStore group at ip, as its instructions
// work it out one by one (the reals stepped by their constants, truncated to ints, the row times
// the stride plus the column, wrapping), and the group's element instruction; false where a local
// is not a real the frame holds.
[[gnu::always_inline]] inline bool PackedIndexOf(const VMDecodedInstruction* ip, const ScriptValue* locals,
                                                 uint32_t localCount, int32_t& index,
                                                 const VMDecodedInstruction*& element)
{
    const auto part = [&](const VMDecodedInstruction* push, bool stepped, int32_t& out) {
        const uint32_t slot = static_cast<uint32_t>(push->detail);
        if (slot >= localCount || locals[slot].kindWord != ValueKind::Real)
            return false;
        double value = locals[slot].real;
        if (stepped) {
            const double constant = push[1].detail;
            value = push[2].detail == static_cast<int32_t>(VMOp::Sub) ? value - constant : value + constant;
        }
        out = Real_TruncateToInt32(value);
        return true;
    };
    const int32_t layout = ip->runTopSlot;
    const int32_t rowLength = (layout & 1) ? 4 : 2;
    const VMDecodedInstruction* const column = ip + rowLength + 2;
    int32_t row = 0, col = 0;
    if (!part(ip, (layout & 1) != 0, row) || !part(column, (layout & 2) != 0, col))
        return false;
    index = static_cast<int32_t>(static_cast<uint32_t>(row) * static_cast<uint32_t>(ip[rowLength].detail) +
                                 static_cast<uint32_t>(col));
    element = column + ((layout & 2) ? 4 : 2) + 1;
    return true;
}

// The row of a built-in variable of self that a PushSelfBuiltin or PopSelfBuiltin instruction
// names, where the loop may call it: outside the object model, self an instance, a row the table
// has. Null otherwise.
inline const BuiltinVariable* SelfBuiltinRow(const VMDecodedInstruction& instruction, CInstance* self, bool objectModel)
{
    const BuiltinVariableTable& table = BuiltinVariableTable_Get();
    if (objectModel || self == nullptr || Builtin_InstanceOrNull(self) != self ||
        static_cast<uint32_t>(instruction.detail) >= static_cast<uint32_t>(table.count))
        return nullptr;
    return &table.rows[instruction.detail];
}

// What the loop keeps in registers between handlers (a handler may change any of it): the frame's
// record, the dense cells of its locals, the current arguments, the lowest stack pointer a push
// may leave without growing the stack, the run's budget, and whether calls and returns may take
// the direct way.
struct LoopCache {
    uint8_t* frame;
    ScriptValue* locals;
    uint32_t localCount;
    // The frame's arguments, as the current arguments hold them (PublishArguments).
    CurrentScriptArguments frameArguments;
    const uint8_t* stackFloor;
    // The lowest address a script call's arguments may start at for the direct way: past every
    // address where direct calls are not allowed.
    uintptr_t callFloor;
    const uint8_t* stackEnd;
    // The bits of the branch count that are 0 at a branch the handler must take (one that pumps
    // messages): none are with a budget, whose every branch counts against it.
    uint32_t branchMask;
    // The count of runs started and exceptions thrown when this was read: a built-in that runs
    // code of its own starts a run.
    uint32_t runEvents;
    // What a built-in call's stack pointer is tested with before the loop runs the call: its low
    // three bits (arguments that need aligning), or every bit while the profiler times calls,
    // which only a frame's start turns on, never a run.
    uintptr_t builtinCallRefusal;
    // What a built-in called inline puts back after its handler: the running built-in and the
    // innermost trace frame as they stand while this run's own instructions run (only built-in
    // calls change them, and each puts them back). The trace frame such a call pushes lives here,
    // already linked to the innermost one; each call writes only its name.
    const BuiltinFunction* outerBuiltin;
    ScriptTraceFrame builtinTrace;
    bool directCalls;
    bool directReturns;
    // Object-model calls of function values: allowed as frames are, and asked of the host at the
    // first such call after each load whether a debugger is connected (only a handler pumps the
    // messages that could connect one).
    bool functionCalls;
    bool debuggerAsked;
    // The settings' objectModelMode, which only a load of a game changes, never a run: read once
    // for the run.
    bool objectModel;
    // A lent call's arguments leave the frames and the current arguments as the loop keeps them;
    // the lending shows them (ShowLent) before anything else looks. Both set with objectModel.
    LentRun lentRun;
    VMContext* context;
    // What the loop's own frames changed of the count of frames keeping their locals on the stack
    // (CoreProcess::stackFrameLocals) since it last showed its frames: a direct call and its
    // return count here, in the loop's own memory, and the count is made whole before anything
    // but the loop's inline instructions runs (ShowFrames), which is all that reads it. Set with
    // objectModel, and kept across loads: a load need not follow a showing.
    int64_t stackFramesCounted;

    // The frames and the current arguments as a handler's call shows them, for a lending of this
    // loop's run.
    static void ShowLent(LentRun& run)
    {
        LoopCache& cache = *reinterpret_cast<LoopCache*>(reinterpret_cast<uint8_t*>(&run) - offsetof(LoopCache, lentRun));
        cache.ShowFrames(cache.context);
        cache.PublishArguments();
    }

    // Sets every member but objectModel, lentRun and context, which the loop sets first (the loop
    // makes a cache at every entry: no member is cleared first only to be written again).
    void Load(const VMContext* context, const uint64_t& runBudget)
    {
        LoadFrame(context);
        builtinTrace.name = nullptr;
        builtinTrace.line = -1;
        stackFloor = context->stackBlock + kVMStackHeadroom;
        stackEnd = context->stackBlock + context->stackSize;
        branchMask = runBudget == 0 ? kBranchesBetweenPumps - 1 : 0;
        runEvents = Interpreter_Get().runEvents;
        builtinCallRefusal = Profiler_Active() ? ~uintptr_t{0} : uintptr_t{7};
        outerBuiltin = RunningCall_Get().builtin;
        builtinTrace.previous = RunningCall_Get().traceHead;
        directCalls = VM_DirectCallsAllowed();
        callFloor = directCalls ? VM_DirectCallFloor(stackFloor) : UINTPTR_MAX;
        directReturns = VM_DirectFramesAllowed();
        functionCalls = directReturns && CoreSettings_Get().objectModelMode;
        debuggerAsked = false;
    }
    // Whether function values may be called the direct way now.
    bool FunctionCallsAllowed()
    {
        if (!debuggerAsked) [[unlikely]] {
            debuggerAsked = true;
            functionCalls = functionCalls && !VM_Host().DebuggerConnected();
        }
        return functionCalls;
    }
    // The frame's part alone: its record, locals and arguments.
    void LoadFrame(const VMContext* context)
    {
        LoadLocals(context);
        frameArguments.values = RunningCall_Get().arguments.values;
        frameArguments.count = frameArguments.values ? RunningCall_Get().arguments.count : 0;
    }
    void LoadLocals(const VMContext* context) { LoadLocals(context->frame, *context); }
    // The same for the frame whose record is at `record` and whose state is `state`.
    void LoadLocals(uint8_t* record, const VMFrameState& state)
    {
        frame = record;
        // The cells are read only below the count: an object without dense cells counts none, a
        // frame without an object those it keeps on the stack.
        if (const QMObjectBase* const object = state.locals) {
            locals = object->DenseSlots();
            localCount = object->DenseLimit();
        } else if (state.stackLocalsState != 0) {   // kVMStackLocals::Live with it
            localCount = state.stackLocals;
            locals = VM_StackLocals(record, localCount);
        } else {
            locals = nullptr;
            localCount = 0;
        }
    }
    // Before anything but the loop's inline instructions runs: the frames' locals are objects,
    // registered with the collector, and the cells the loop reads are theirs.
    void ShowFrames(VMContext* context)
    {
        CoreProcess& process = CoreProcess_Get();
        if (stackFramesCounted != 0) {
            process.stackFrameLocals += stackFramesCounted;
            stackFramesCounted = 0;
        }
        if ((reinterpret_cast<uintptr_t>(process.waitingFrameLocals) | static_cast<uint64_t>(process.stackFrameLocals)) != 0)
            [[unlikely]]
            ShowWaitingFrames(context);
    }
    [[gnu::noinline]] void ShowWaitingFrames(VMContext* context)
    {
        QMObjectBase_RegisterWaitingFrameLocals();
        if (CoreProcess_Get().stackFrameLocals != 0) {
            VM_MakeStackLocalsNow(context);
            LoadLocals(context);
        }
    }
    // Before the loop calls a getter or setter for an instruction, as its handler would: where a
    // message raised inside it places itself, and the frames and arguments shown.
    void ShowForCall(VMContext* context, const VMDecodedInstruction* ip)
    {
        context->handlerIndex = ip->nextIndex;
        context->mark = ip->pc;
        context->pc = ip->next;
        ShowFrames(context);
        PublishArguments();
    }
    // A frame entered or given back the direct way leaves its arguments here alone; anything the
    // loop runs that may read the current arguments (a handler, a built-in, the code around the
    // run) is given them first.
    void PublishArguments() const
    {
        // Whole, padding and all: one 16-byte move.
        std::memcpy(static_cast<void*>(&RunningCall_Get().arguments), &frameArguments, sizeof frameArguments);
    }
    ScriptValue* Local(int32_t slot) const { return static_cast<uint32_t>(slot) < localCount ? locals + slot : nullptr; }
    // The cell a store to a local writes: a script call's first store makes the frame's pending
    // locals object first, as the store's handler would (VM_FrameLocals).
    ScriptValue* LocalForStore(VMContext* context, int32_t slot)
    {
        bool fresh;
        return LocalForStore(context, slot, fresh);
    }
    // The same, telling whether the cell is one of a locals object taken just now for the store,
    // whose cells hold nothing to release (the frame locals' free list keeps them so).
    ScriptValue* LocalForStore(VMContext* context, int32_t slot, bool& fresh)
    {
        fresh = false;
        if (static_cast<uint32_t>(slot) < localCount) [[likely]]
            return locals + slot;
        // The cells come from the context's object: without one there are none.
        if (context->locals != nullptr || context->pendingLocals < 0)
            return nullptr;
        // Or from the stack, where the frame keeps them there: they become its locals now (past
        // them the handler makes the object, with their values).
        if (context->stackLocals != 0) {
            if (context->stackLocalsState != 0)
                return nullptr;
            locals = VM_StartStackLocals(context, stackFramesCounted);
            localCount = context->stackLocals;
            fresh = true;
            return Local(slot);
        }
        if (context->pendingFunction != nullptr || objectModel) [[unlikely]] {
            VM_MakePendingLocals(context);
            LoadFrame(context);
            return Local(slot);
        }
        // VM_MakePendingLocals outside the object model: no outer scope and no `this` slot. The
        // object waits for its registration with the collector until the loop runs anything but
        // its inline forms (QMObjectBase_RegisterWaitingFrameLocals).
        QMObjectBase* const object = QMObjectBase_TakeWaitingFrameLocals(static_cast<uint32_t>(context->pendingLocals), false);
        // The object and no more pending, in whole words (VMFrameState); no function scope here,
        // and pending locals are never given.
        VM_StoreStateWord(context, offsetof(VMFrameState, instructions), reinterpret_cast<uintptr_t>(context->instructions),
                          reinterpret_cast<uintptr_t>(object));
        VM_StoreStateWord(context, offsetof(VMFrameState, pendingFunction), 0, VM_PendingLocalsHalf(-1, false));
        locals = object->DenseSlots();
        localCount = object->DenseLimit();
        fresh = true;
        return Local(slot);
    }
    // The real a group's push would leave: false when it would not be a real.
    bool PeekReal(const VMDecodedInstruction& push, double& out) const
    {
        if (push.single == VMForm::PushDouble) {
            out = VM_Load<double>(reinterpret_cast<const uint8_t*>(push.operand));
            return true;
        }
        if (push.single != VMForm::PushLocal && push.single != VMForm::PushArgument) {
            out = push.detail;
            return true;
        }
        return PeekVariable(push, out);
    }
    // The value the push of a local or an argument would leave, where it pushes it at once (a
    // plain local; an argument that holds nothing to give back); null otherwise.
    const ScriptValue* PlainPushed(const VMDecodedInstruction& push) const
    {
        if (push.single == VMForm::PushLocal) {
            const ScriptValue* const cell = Local(push.detail);
            return cell && IsPlain(*cell) ? cell : nullptr;
        }
        if (push.detail >= frameArguments.count || frameArguments.values[push.detail].NeedsRelease())
            return nullptr;
        return frameArguments.values + push.detail;
    }
    // The same for the push of a local or an argument.
    bool PeekVariable(const VMDecodedInstruction& push, double& out) const
    {
        const ScriptValue* value;
        if (push.single == VMForm::PushLocal) {
            if (static_cast<uint32_t>(push.detail) >= localCount)
                return false;
            value = locals + push.detail;
        } else {
            // A number within the count names an argument: the count is 0 without arguments.
            if (push.detail >= frameArguments.count)
                return false;
            value = frameArguments.values + push.detail;
        }
        if (value->kindWord != ValueKind::Real)
            return false;
        out = value->real;
        return true;
    }
};

// The element a ComputedIndexElement group's first five instructions at ip read (the index as
// the group's arithmetic, as pairArithmetic and pairArithmeticConstant compute it, and conv.v.i
// give it), as LocalElement finds it; null where the instructions must run one by one.
[[gnu::always_inline]] inline const ScriptValue* ComputedIndexElementAt(const VMDecodedInstruction* ip, const LoopCache& cache)
{
    double left, right, index;
    if (!cache.PeekVariable(ip[0], left))
        return nullptr;
    if (ip[2].single == VMForm::ArithmeticInt) {
        int32_t packed;
        if (!IndexByInt(ip[2].detail, left, ip[1].detail, packed))
            return nullptr;
        return LocalElement(cache.Local(ip[4].detail), packed);
    }
    if (!cache.PeekVariable(ip[1], right) || !RealOperation(ip[2].detail, left, right, index))
        return nullptr;
    return LocalElement(cache.Local(ip[4].detail), Real_TruncateToInt32(index));
}

// What a group of TwoArithmeticStoreForm's at ip stores, and where: kConstantFirst, the constant's
// arithmetic takes the first local and its result the second (x * 0.5 + i), else it takes the
// second and the first takes its result (a + i * 3); kInt, the constant is an int's. False where
// the instructions must run one by one: a local outside the frame's cells or not a real, a store
// over a value that holds something, a divisor the handler reports.
template <bool kConstantFirst, bool kInt>
[[gnu::always_inline]] inline bool TwoArithmeticValue(const VMDecodedInstruction* ip, const LoopCache& cache,
                                                      ScriptValue*& cell, double& out)
{
    const VMDecodedInstruction& constant = ip[kConstantFirst ? 1 : 2];
    const VMDecodedInstruction& first = ip[kConstantFirst ? 2 : 3];
    const auto a = static_cast<uint32_t>(ip[0].detail);
    const auto b = static_cast<uint32_t>(ip[kConstantFirst ? 3 : 1].detail);
    const auto c = static_cast<uint32_t>(ip[5].detail);
    if (a >= cache.localCount || b >= cache.localCount || c >= cache.localCount)
        return false;
    ScriptValue* const locals = cache.locals;
    static_assert(ValueKind::Real == 0);
    if ((locals[a].kindWord | locals[b].kindWord) != ValueKind::Real || locals[c].NeedsRelease())
        return false;
    const double x = locals[a].real;
    const double y = locals[b].real;
    const double taken = kConstantFirst ? x : y;
    double inner;
    if constexpr (kInt) {
        if (!RealOperationByInt(first.detail, taken, constant.detail, inner))
            return false;
    } else if (!RealOperation(first.detail, taken, VM_Load<double>(reinterpret_cast<const uint8_t*>(constant.operand)), inner)) {
        return false;
    }
    if (!(kConstantFirst ? RealOperation(ip[4].detail, inner, y, out) : RealOperation(ip[4].detail, x, inner, out)))
        return false;
    cell = locals + c;
    return true;
}

// The copies of PushLocalsInline: how many locals were copied before one it does not copy.
// kInFrame: every slot of the run is known to lie in the frame's cells (the run's highest slot was
// tested), so no slot is tested on its own. kTakesCounts: a text takes its count as it is copied
// (not for a lent call's run, LendLocals).
template <int32_t kCount, bool kInFrame, bool kTakesCounts = true>
[[gnu::always_inline]] inline int32_t CopyLocals(const VMDecodedInstruction* ip, uint8_t* sp, const LoopCache& cache)
{
    const ScriptValue* const locals = cache.locals;
    int32_t copied = 0;
    for (; copied < kCount; ++copied) {
        const uint32_t slot = static_cast<uint32_t>(ip[copied].detail);
        if (!kInFrame && slot >= cache.localCount) [[unlikely]]
            break;
        const ScriptValue& cell = locals[slot];
        // A real, the commonest, is told by one compare. Of the others, the kind less one: a text
        // 0, what else holds something 1 to 3, unset Mask - 1.
        const uint32_t shifted = (cell.kindWord - 1) & ValueKind::Mask;
        if (cell.kindWord != ValueKind::Real && (shifted < 4 || shifted == ValueKind::Mask - 1)) [[unlikely]] {
            if (shifted != 0 || cell.str == nullptr)
                break;
            if constexpr (kTakesCounts)
                cell.str->AddRef();
        }
        VM_PushValue(sp - 16 * copied, cell);
    }
    return copied;
}

// The pushes of a lent call's run of kCount locals from ip: every local plain or a text, copied
// without taking a count (the call's built-in runs no script code, so nothing changes a local while
// it runs; anything that could first settles the lending, RunningCall_SettleLentArguments), and
// room for all; false, with nothing pushed, otherwise. kFirstKept: the run's first push is no
// argument and outlives the call, so its text takes its count.
template <int32_t kCount, bool kFirstKept>
[[gnu::always_inline]] inline bool LendLocals(const VMDecodedInstruction* ip, uint8_t*& sp, const LoopCache& cache)
{
    if (sp - cache.stackFloor < 16 * kCount)
        return false;
    const bool inFrame = static_cast<uint32_t>(ip->runTopSlot) < cache.localCount;
    const int32_t copied =
        inFrame ? CopyLocals<kCount, true, false>(ip, sp, cache) : CopyLocals<kCount, false, false>(ip, sp, cache);
    if (copied != kCount)
        return false;
    if constexpr (kFirstKept) {
        const ScriptValue pushed = VM_Load<ScriptValue>(sp - 16);
        if (pushed.Is(ValueKind::String))
            ++pushed.str->refCount;
    }
    sp -= 16 * kCount;
    return true;
}

// The pushes of kCount locals (a PushLocals form's run from ip), where each local copies inline
// and the stack has room for all; false, touching nothing, otherwise.
// Each local is copied as it is looked at, a text taking its count then; a local the loop does
// not copy (out of the frame's cells, unset, or holding something other than a text) gives back
// the counts the texts copied before it took, and nothing is pushed.
template <int32_t kCount>
[[gnu::always_inline]] inline bool PushLocalsInline(const VMDecodedInstruction* ip, uint8_t*& sp, const LoopCache& cache)
{
    if (sp - cache.stackFloor < 16 * kCount)
        return false;
    // The commonest run lies in the frame's own cells: one test of its highest slot.
    const bool inFrame = static_cast<uint32_t>(ip->runTopSlot) < cache.localCount;
    const int32_t copied = inFrame ? CopyLocals<kCount, true>(ip, sp, cache) : CopyLocals<kCount, false>(ip, sp, cache);
    if (copied == kCount) [[likely]] {
        sp -= 16 * kCount;
        return true;
    }
    // The stack is 4-byte aligned: the copies are read back as every element is.
    for (int32_t k = 0; k < copied; ++k) {
        const ScriptValue pushed = VM_Load<ScriptValue>(sp - 16 * (k + 1));
        if (pushed.Is(ValueKind::String))
            --pushed.str->refCount;
    }
    return false;
}

// StoreCell past the frame's cells, kept out of the dispatch loop: inlined there (twice), it
// moved the compiler to call arithmetic of other forms out of line (a grid loop's 5% more
// instructions).
[[gnu::noinline]] ScriptValue* StoreCellPastCells(VMContext* context, LoopCache& cache, int32_t slot)
{
    bool fresh;
    ScriptValue* const cell = cache.LocalForStore(context, slot, fresh);
    return cell && (fresh || !cell->NeedsRelease()) ? cell : nullptr;
}

// The cell a group's store of a plain value to local `slot` writes over, where it holds nothing
// to release (LocalForStore: the frame's first store makes its locals); null otherwise.
[[gnu::always_inline]] inline ScriptValue* StoreCell(VMContext* context, LoopCache& cache, int32_t slot)
{
    if (static_cast<uint32_t>(slot) < cache.localCount) [[likely]] {
        ScriptValue* const cell = cache.locals + slot;
        return cell->NeedsRelease() ? nullptr : cell;
    }
    return StoreCellPastCells(context, cache, slot);
}

// Whether a frame entered by the loop takes the cells it keeps on the stack as its locals at its
// entry rather than at its first store to one: its code's first instruction is a group that stores
// to a local, which nothing runs before. Where the frame's locals are looked at before anything is
// stored to them (the group runs its instructions one by one, and a handler among them looks),
// cells never stored to are taken back (VM_MakeStackLocalsNow), and the frame is seen as it would
// be had its first store made them.
[[gnu::always_inline]] inline bool StartsLocalsAtEntry(const CCode& code)
{
    const uint8_t first = code.bytecode->instructions[0].form;
    return first == VMForm::PairArithmeticStore || first == VMForm::PairArithmeticStoreConstant;
}

// Enters `code` for a script call of the loop's whose arguments start at sp (VM_EnterFrameDirectly),
// the cache taking the callee's frame: its arguments, and its locals where its entry makes them
// (StartsLocalsAtEntry), else none yet. Answers the callee's stack.
[[gnu::always_inline]] inline uint8_t* EnterCallee(VMContext* context, LoopCache& cache, const CCode& code, uint8_t* sp,
                                                   int32_t argumentCount, const VMDecodedInstruction* returnInstruction,
                                                   int32_t shift = 0)
{
    cache.frameArguments.values = reinterpret_cast<ScriptValue*>(sp);
    cache.frameArguments.count = argumentCount;
    uint8_t* const record = sp - kVMFrameSize;   // the record lies just below the arguments
    cache.frame = record;
    const uint16_t stackLocals = VM_StackLocalsFor(code);
    const bool cellsNow = stackLocals != 0 && StartsLocalsAtEntry(code);
    sp = VM_EnterFrameDirectly(context, code, sp, argumentCount, returnInstruction, cache.stackEnd, shift, stackLocals,
                               cellsNow ? kVMStackLocals::Live : 0);
    if (cellsNow) {
        cache.locals = VM_TakeStackCells(record, stackLocals, cache.stackFramesCounted);
        cache.localCount = stackLocals;
    } else {
        // No cells yet: the pointer is never read at a count of 0.
        cache.localCount = 0;
    }
    return sp;
}

// How an inline built-in call ended for the loop: done (go on with the next instruction), not run
// (the handler runs the call), moved (the loop reads its state again), or done with its result
// dropped as the popz.v after it drops one (go on after the popz.v).
enum class BuiltinCallEnd { Done, NotRun, Moved, Dropped };

// As VM_CallBuiltin runs it: the arguments where they stand on the stack are the handler's array,
// and the result takes their place. A call whose arguments need aligning first, whose result
// needs the stack to grow, or that the profiler times is not run; nor is one whose row the table
// does not have or that asks for more arguments (FindBuiltinRow, run again whenever the table has
// changed since the row was found). The stack check the code passed puts the arguments within
// the frame. kCount is the call's argument count, or kCountFromInstruction. Values needed after
// the handler returns are read again from the instruction or the loop's cache rather than kept
// across the call. kDropsResult: a popz.v follows, and a result that form would drop inline (one
// holding nothing to give back, and not unset) is dropped here; any other stays for the popz.v.
//
// kLent: the arguments are the lent copies of a run (LendLocals), the call already found able to
// run (BuiltinCallRuns, its row marked as running no script code): the running call records the
// lending while the handler runs, and they are given back only where it was settled meanwhile
// (RunningCall_SettleLentArguments). The frames and
// the current arguments are shown only by the settling: a call that stops the run leaves its frames
// to the loop's way out, which shows them, and its arguments to the run's end, which puts the
// caller's back.
template <int32_t kCount, bool kDropsResult = false, bool kLent = false>
[[gnu::always_inline]] inline BuiltinCallEnd CallBuiltinInline(VMContext* context, const VMDecodedInstruction* ip,
                                                               uint8_t*& sp, LoopCache& cache,
                                                               InterpreterState& interpreter)
{
    const auto countOf = [ip] {
        return kCount == kCountFromInstruction ? static_cast<int32_t>(VM_ImmediateUnsigned(ip->word)) : kCount;
    };
    const int32_t argumentCount = countOf();
    if constexpr (!kLent) {
        if (static_cast<uint32_t>(ip->detail) != CoreProcess_Get().builtinGeneration && !FindBuiltinRow(*ip))
            [[unlikely]]
            return BuiltinCallEnd::NotRun;
        // Only a call of no arguments needs room for its result: any other's takes an argument's place.
        if ((reinterpret_cast<uintptr_t>(sp) & cache.builtinCallRefusal) != 0 || (kCount == 0 && sp - cache.stackFloor < 20))
            return BuiltinCallEnd::NotRun;
    }
    const BuiltinFunction& row = *ip->builtinRow;
    const BuiltinHandler function = row.handler;
    // Where a message raised inside the handler places itself, as for a handler.
    context->handlerIndex = ip->nextIndex;
    context->mark = ip->pc;
    context->pc = ip->next;
    ScriptValue result;
    ClearToRealZero(result);
    RunningCall_Get().builtin = &row;
    cache.builtinTrace.name = row.name;
    RunningCall_Get().traceHead = &cache.builtinTrace;
    if constexpr (kLent) {
        RunningCall_Get().lentArguments = reinterpret_cast<ScriptValue*>(sp);
        RunningCall_Get().lentCount = argumentCount;
        RunningCall_Get().lentRun = &cache.lentRun;
    } else {
        cache.ShowFrames(context);
        cache.PublishArguments();
    }
    CInstance* self = context->self;
    CInstance* other = context->other;
    if (row.needsInstance) {
        self = Builtin_InstanceOrNull(self);
        other = Builtin_InstanceOrNull(other);
    }
    function(result, self, other, argumentCount, reinterpret_cast<ScriptValue*>(sp));
    RunningCall_Get().traceHead = cache.builtinTrace.previous;
    RunningCall_Get().builtin = cache.outerBuiltin;
    const int32_t count = countOf();
    // A run started or an exception thrown inside the handler, told apart only then.
    const bool eventsInHandler = interpreter.runEvents != cache.runEvents;
    // The arguments are given back: a count known here tests all their kind words at once, and so
    // does a call of four (a grid cell's set) or fewer before the test of each. Lent arguments
    // hold nothing of their own unless the lending was settled during the call (a run begun or an
    // error reported inside it); a call that stops or moves the run without either leaves them
    // below the stack, as it leaves arguments it gave back.
    bool givesBack = true;
    if constexpr (kLent) {
        RunningCall& running = RunningCall_Get();
        givesBack = running.lentArguments == nullptr;
        running.lentArguments = nullptr;
    }
    if (givesBack) {
        if constexpr (kCount >= 0 && kCount <= 3) {
            if (!ArgumentsAllReal<kCount>(sp)) [[unlikely]]
                ReleaseArguments<kCount>(sp, count);
        } else if (!ArgumentsOfCountAllReal(sp, count)) [[unlikely]] {
            ReleaseArgumentsOfCount(sp, count);
        }
    }
    if (eventsInHandler && JS_Unwinding()) [[unlikely]] {
        // The exception moves the catching run's stack: the arguments go, and no result is left.
        interpreter.currentContext = context;
        DropValue(result);
        sp = JS_TakeException(context, sp);
        return BuiltinCallEnd::Moved;
    }
    // What the loop keeps (the frame, its locals and arguments, the stack block, the budget and
    // the switches that allow direct calls) and the innermost run change only in a run nested
    // inside the handler, or when the handler stops or moves this run. A handler that stops or
    // moves the run changes the context's next instruction; one that runs code of its own starts
    // a run, which the count of run events, as the loop last read it, shows (an event earlier
    // without the loop reading it again only costs one reading). Nothing turns the profiler or
    // the listing on while a run goes on, and a budget is set before its run starts.
    const bool moved = context->handlerIndex != ip->nextIndex || eventsInHandler;
    if constexpr (kDropsResult) {
        if (!moved && (result.kindWord == ValueKind::Real || (!result.NeedsRelease() && !result.Is(ValueKind::Unset))))
            [[likely]] {
            sp += 16 * count;
            return BuiltinCallEnd::Dropped;
        }
    }
    // Moved as two halves: the handler has just stored the result that way, and a 16-byte load of
    // two 8-byte stores waits for both to reach the cache.
    uint64_t payload, kind;
    std::memcpy(&payload, &result, 8);
    std::memcpy(&kind, reinterpret_cast<const uint8_t*>(&result) + 8, 8);
    asm("" : "+r"(payload), "+r"(kind));   // or the compiler joins them into one 16-byte load
    VM_Store(sp + 16 * (count - 1), payload);
    VM_Store(sp + 16 * (count - 1) + 8, kind);
    sp += 16 * (count - 1);
    if (moved) [[unlikely]]
        return BuiltinCallEnd::Moved;
    return BuiltinCallEnd::Done;
}

// The instruction kAhead after ip, its address worked out where it is asked for: left to itself,
// GCC works out the address of a lent call's call at the end of every form, for the forms that
// follow it to use or not.
template <int32_t kAhead>
[[gnu::always_inline]] inline const VMDecodedInstruction& InstructionAhead(const VMDecodedInstruction* ip)
{
    asm("" : "+r"(ip));
    return ip[kAhead];
}

// Whether the built-in call at `call` can run now as the loop's own call of it, a run of pushes
// before it leaving sp as it stands: its row found in the table of the running pass, and nothing
// the loop's own call refuses (CallBuiltinInline: arguments that need aligning, the profiler
// timing calls).
[[gnu::always_inline]] inline bool BuiltinCallRuns(const VMDecodedInstruction& call, const uint8_t* sp, const LoopCache& cache)
{
    if (static_cast<uint32_t>(call.detail) != CoreProcess_Get().builtinGeneration && !FindBuiltinRow(call)) [[unlikely]]
        return false;
    return (reinterpret_cast<uintptr_t>(sp) & cache.builtinCallRefusal) == 0;
}

// How the quick form of a lent call's built-in ended (QuickLentCall): not asked or not answering
// (the lent call runs), answered with its result pushed (go on after the call), or answered with
// its result dropped (go on after the popz.v).
enum class QuickCallEnd { NotAnswered, Pushed, Dropped };

// A lent call (a LentCall form at ip, BuiltinCallRuns passed) asked of its built-in's quick form
// (BuiltinQuickForm), the arguments read from the frame's cells where they are: nothing of the call
// is set up, and nothing is lent. kArguments: the run's pushes, or all but the first, which is
// pushed first with its count (and given back where the form does not answer). kDropsResult: a
// popz.v follows, and the form is given no result. A kept result is made in its stack cell;
// nothing is pushed unless the form answers.
template <int32_t kPushes, int32_t kArguments, bool kDropsResult>
[[gnu::always_inline]] inline QuickCallEnd QuickLentCall(const VMDecodedInstruction* ip, uint8_t*& sp,
                                                         const LoopCache& cache)
{
    constexpr int32_t kBelow = kPushes - kArguments;
    static_assert(kBelow == 0 || kBelow == 1);
    static_assert(kArguments <= kFourArguments);
    static_assert(!kDropsResult || kBelow == 0);
    const BuiltinQuickForm quick = InstructionAhead<kPushes>(ip).builtinRow->quick;
    if (quick == nullptr || static_cast<uint32_t>(ip->runTopSlot) >= cache.localCount ||
        (!kDropsResult && sp - cache.stackFloor < 16 * (kBelow + 1)))
        return QuickCallEnd::NotAnswered;
    if constexpr (kBelow == 1) {
        if (CopyLocals<1, true>(ip, sp, cache) != 1)
            return QuickCallEnd::NotAnswered;
    }
    const ScriptValue* const locals = cache.locals;
    // Argument j is the run's push kPushes - 1 - j (the last push is the first argument).
    const auto argument = [&](int32_t j) -> const ScriptValue& {
        return locals[ip[kPushes - 1 - std::min(j, kArguments - 1)].detail];
    };
    ScriptValue* result = nullptr;
    if constexpr (!kDropsResult) {
        result = reinterpret_cast<ScriptValue*>(sp - 16 * (kBelow + 1));
        ClearToRealZero(*result);
    }
    if (!quick(result, argument(0), argument(1), argument(2), argument(3))) [[unlikely]] {
        if constexpr (kBelow == 1) {
            const ScriptValue pushed = VM_Load<ScriptValue>(sp - 16);
            if (pushed.Is(ValueKind::String))
                --pushed.str->refCount;
        }
        return QuickCallEnd::NotAnswered;
    }
    if constexpr (kDropsResult)
        return QuickCallEnd::Dropped;
    sp -= 16 * (kBelow + 1);
    return QuickCallEnd::Pushed;
}

// A LentThenCallStore3 group (its call passed BuiltinCallRuns) whose pushes are of the frame's
// locals, the first a real, and whose operation is a sum into a local that holds nothing to give
// back, answered by the built-in's quick real form (BuiltinQuickRealForm): the found real goes into
// the sum with no store and load between, and the sum into its local. False, nothing changed,
// where the group must run otherwise.
[[gnu::always_inline]] inline bool LentSumAnswered(const VMDecodedInstruction* ip, const LoopCache& cache)
{
    const BuiltinQuickRealForm quickReal = InstructionAhead<3>(ip).builtinRow->quickReal;
    const auto store = static_cast<uint32_t>(ip[5].detail);
    if (quickReal == nullptr || static_cast<uint32_t>(ip->runTopSlot) >= cache.localCount ||
        ip[4].detail != static_cast<int32_t>(VMOp::Add) || store >= cache.localCount ||
        cache.locals[ip[0].detail].kindWord != ValueKind::Real || cache.locals[store].NeedsRelease()) [[unlikely]]
        return false;
    const BuiltinQuickReal found = quickReal(cache.locals[ip[2].detail], cache.locals[ip[1].detail]);
    if (!found.answered) [[unlikely]]
        return false;
    // Read again after the call rather than kept across it (the form changes no local).
    ScriptValue* const locals = cache.locals;
    locals[ip[5].detail] = ScriptValue::MakeReal(locals[ip[0].detail].real + found.real);
    return true;
}

// The form of a run of `pushes` (2 to 4) pushes of locals whose next instruction is `next`, taken
// with it where it calls a built-in that the table marks as running no script code with the run's
// pushes as its arguments, or all but the first, in the shapes that have a form (a map's set, get
// and find with a sum below, a grid cell's set); `plain` otherwise.
uint8_t LentRunForm(uint8_t plain, int32_t pushes, const VMDecodedInstruction& next)
{
    const bool builtinCall = next.single == VMForm::CallBuiltin ||
                             (next.single >= VMForm::CallBuiltin1 && next.single <= VMForm::CallBuiltin3);
    if (!builtinCall)
        return plain;
    const int32_t arguments = static_cast<int32_t>(VM_ImmediateUnsigned(next.word));
    const BuiltinFunction* const row = Code_Function_Row(static_cast<int32_t>(*next.operand));
    if (row == nullptr || row->handler == nullptr || !row->runsNoScript || row->argumentCount > arguments)
        return plain;
    const bool dropped = next.form == VMForm::CallBuiltinDropped;
    if (pushes == 3 && arguments == 3)
        return dropped ? VMForm::LentCallDropped3 : VMForm::LentCall3;
    if (pushes == kFourArguments && arguments == kFourArguments && dropped)
        return VMForm::LentCallDropped4;
    if (pushes == 3 && arguments == 2)   // a popz.v after the call then runs by its own form
        return VMForm::LentThenCall3;
    return plain;
}

// Whether the ComputedIndexElement groups at `a` and `b` read the same element: the same five
// instructions, operands and all.
bool SameComputedIndex(const VMDecodedInstruction* a, const VMDecodedInstruction* b)
{
    constexpr int32_t kIndexInstructions = 5;
    for (int32_t k = 0; k < kIndexInstructions; ++k)
        if (a[k].single != b[k].single || a[k].word != b[k].word || a[k].detail != b[k].detail)
            return false;
    return true;
}

}  // namespace

void VM_SelectForms(VMBuffer& buffer)
{
    for (int32_t i = 0; i < buffer.instructionCount; ++i) SelectForm(buffer, buffer.instructions[i]);
    buffer.instructions[buffer.instructionCount].single = VMForm::End;
    for (int32_t i = 0; i + 3 <= buffer.instructionCount; ++i) {
        VMDecodedInstruction* const group = buffer.instructions + i;
        group[0].form = GroupForm(group);
        if (group[0].form == VMForm::PackedIndexElement || group[0].form == VMForm::PackedIndexStore) {
            int32_t layout = 0;
            PackedIndexForm(group, layout);
            group[0].runTopSlot = layout;
        } else if (group[0].form == VMForm::ArgumentArithmeticConstant || group[0].form == VMForm::SelfConstantStep) {
            const double constant = group[1].detail;
            group[0].addend = group[2].detail == static_cast<int32_t>(VMOp::Sub) ? -constant : constant;
        } else if (group[0].form == VMForm::ArgumentCompareBranchConstant ||
                   group[0].form == VMForm::LocalCompareBranchConstant) {
            group[0].addend = group[1].detail;
        } else if (group[0].form == VMForm::LocalConstantArithmeticStore && group[3].detail == group[0].detail &&
                   (group[2].detail == static_cast<int32_t>(VMOp::Add) ||
                    group[2].detail == static_cast<int32_t>(VMOp::Sub))) {
            const double constant = group[1].detail;
            group[0].form = VMForm::LocalConstantStep;
            group[0].addend = group[2].detail == static_cast<int32_t>(VMOp::Sub) ? -constant : constant;
        }
        if (ComparesAndBranches(group[0].form))
            group[2].detail = WithJumpCase(group[2].detail, group[3]);
        else if (group[0].form == VMForm::StackCompareLocalBranch)
            group[1].detail = WithJumpCase(group[1].detail, group[2]);
    }
    for (int32_t i = 0; i + 2 <= buffer.instructionCount; ++i)
        buffer.instructions[i].form = ConstantGroupForm(buffer.instructions + i);
    // Runs of pushes of locals, up to four, each push left to no group of its own.
    for (int32_t i = 0; i < buffer.instructionCount; ++i) {
        int32_t run = 0;
        while (run < 4 && i + run < buffer.instructionCount && buffer.instructions[i + run].form == VMForm::PushLocal &&
               buffer.instructions[i + run].single == VMForm::PushLocal)
            ++run;
        if (run >= 2) {
            buffer.instructions[i].form = static_cast<uint8_t>(VMForm::PushLocals2 + (run - 2));
            uint32_t top = 0;
            for (int32_t k = 0; k < run; ++k)
                top = std::max(top, static_cast<uint32_t>(buffer.instructions[i + k].detail));
            buffer.instructions[i].runTopSlot = static_cast<int32_t>(top);
        }
    }
    // A built-in call of arguments whose result a popz.v drops (a cell's or a map's set).
    for (int32_t i = 0; i + 1 < buffer.instructionCount; ++i) {
        VMDecodedInstruction* const call = buffer.instructions + i;
        const bool withArguments = call[0].form == VMForm::CallBuiltin ||
                                   (call[0].form > VMForm::CallBuiltin0 && call[0].form <= VMForm::CallBuiltin3);
        if (withArguments && call[1].form == VMForm::PopDiscard)
            call[0].form = VMForm::CallBuiltinDropped;
    }
    // A run of pushes of locals taken with the call of a built-in that runs no script code after it
    // (the call's own form left as it is, for a branch onto it).
    for (int32_t i = 0; i < buffer.instructionCount; ++i) {
        VMDecodedInstruction& first = buffer.instructions[i];
        if (first.form >= VMForm::PushLocals2 && first.form <= VMForm::PushLocals4) {
            const int32_t pushes = first.form - VMForm::PushLocals2 + 2;
            // The entry after the last instruction ends every run.
            first.form = LentRunForm(first.form, pushes, buffer.instructions[i + pushes]);
            // The call is an instruction: the entry after it is one too, at worst the end entry.
            if (first.form == VMForm::LentThenCall3 &&
                buffer.instructions[i + pushes + 1].form == VMForm::ArithmeticStoreLocal)
                first.form = VMForm::LentThenCallStore3;
        }
    }
    // A compare of a computed element whose way on is the copy of that element (the group spans
    // eight instructions; the end entry follows the last at worst).
    constexpr int32_t kCompareGroup = 8;
    for (int32_t i = 0; i + kCompareGroup < buffer.instructionCount; ++i) {
        VMDecodedInstruction* const group = buffer.instructions + i;
        if (group->form == VMForm::ComputedIndexCompareBranch && group[kCompareGroup].form == VMForm::ComputedIndexElementCopy &&
            SameComputedIndex(group, group + kCompareGroup))
            group->form = VMForm::ComputedIndexCompareThenCopy;
    }
    for (int32_t i = 0; i < buffer.instructionCount; ++i) {
        VMDecodedInstruction& instruction = buffer.instructions[i];
        if (instruction.single != VMForm::Branch || instruction.detail >= buffer.instructionCount)
            continue;
        const uint8_t target = buffer.instructions[instruction.detail].form;
        if (target == VMForm::LocalCompareBranchConstant)
            instruction.form = VMForm::BranchToLocalCompare;
        else if (target == VMForm::LocalsCompareBranch)
            instruction.form = VMForm::BranchToLocalsCompare;
        else if (ComparesAndBranches(target))
            instruction.form = VMForm::BranchToCompare;
    }
}

uint8_t* VM_RunInstructions(VMContext* context, uint8_t* sp)
{
    // Read once: branches count on it without going through the pass's slot each time.
    InterpreterState& interpreter = Interpreter_Get();
    static const void* const kForms[] = {
        &&end,        &&handler,      &&pushShort,      &&pushWord,        &&pushDouble,         &&pushLocal,
        &&pushArgument, &&popLocal,   &&arithmeticVariable, &&arithmeticInt, &&compareVariable,  &&compareInt,
        &&branch,     &&branchTrue,   &&branchFalse,    &&pairArithmetic,  &&pairArithmeticStore, &&pairCompareBranch,
        &&callScript, &&returnVariable, &&pairArithmeticConstant, &&pairArithmeticStoreConstant,
        &&pairCompareBranchConstant, &&arithmeticDouble, &&constantArithmetic, &&appendToLocal,
        &&convertToInt, &&convertIntToVariable, &&pushLocalElement, &&popLocalElement, &&popDiscard,
        &&readElementByLocal, &&writeElementByLocal, &&callBuiltin, &&branchToCompare,
        &&localsArithmeticStore, &&localConstantArithmeticStore, &&convertDoubleToVariable,
        &&pushObjectProperty, &&popObjectProperty, &&callFunctionValue, &&callBuiltin0, &&callBuiltin1,
        &&callBuiltin2, &&callBuiltin3, &&returnPushed, &&returnArithmetic, &&popLocalNumber, &&pushGlobal,
        &&popGlobal, &&arithmeticStoreLocal, &&pushLocals2, &&pushLocals3, &&pushLocals4,
        &&pairArithmeticReturn, &&argumentArithmeticConstant, &&argumentCompareBranchConstant,
        &&localsArithmeticReturn, &&readElementByStack, &&writeElementByStack, &&stackCompareLocalBranch,
        &&localObjectProperty, &&storeLocalObjectProperty, &&pushIntAsReal,
        &&pushSelf, &&popSelf, &&computedIndexElement, &&callBuiltinDropped, &&computedIndexCompareBranch,
        &&computedIndexElementCopy, &&localsArithmetic, &&localCompareBranchConstant, &&branchToLocalCompare,
        &&stackLocalsArithmeticStore, &&lentCall3, &&lentCallDropped3, &&lentCallDropped4, &&lentThenCall3,
        &&localsIntArithmeticStore, &&localsDoubleArithmeticStore, &&localIntThenLocalStore,
        &&localDoubleThenLocalStore, &&elementByLocalToLocal, &&localToLocal, &&localToElementByLocal,
        &&localsCompareBranch, &&branchToLocalsCompare, &&computedIndexCompareThenCopy, &&lentThenCallStore3,
        &&localConstantStep, &&pushConstantText, &&constantTextCompareBranch, &&popEnv, &&pushSelfBuiltin,
        &&popSelfBuiltin, &&selfConstantStep, &&arithmeticIntInt, &&packedIndexElement, &&packedIndexStore,
        &&localPlusComputedElement};
    static_assert(sizeof(kForms) / sizeof(kForms[0]) == VMForm::Count);
    const VMDecodedInstruction* ip = context->instructions + context->handlerIndex;
    // The last instruction run inline (null after a handler, which keeps the context's mark and pc).
    const VMDecodedInstruction* inlineRun = nullptr;
    const uint64_t& budget = VM_Budget().branchesAndCalls;
    LoopCache cache;
    cache.objectModel = CoreSettings_Get().objectModelMode;
    cache.lentRun.show = &LoopCache::ShowLent;
    cache.context = context;
    cache.stackFramesCounted = 0;
    cache.Load(context, budget);
    // The value a direct return hands to the caller, in two halves (VM_RETURN_DIRECTLY).
    uint64_t returnPayload = 0;
    uint64_t returnKind = 0;

    // Room below sp for a push, as VM_EnsureRoom wants it (the handler grows the stack otherwise).
#define VM_ROOM_FOR(bytes) (sp - cache.stackFloor >= (bytes))
    // A branch counts against the message pump and the budget: the handler takes the branches that
    // pump messages or count against a budget.
#define VM_BRANCH_INLINE() (((interpreter.branchCount + 1) & cache.branchMask) != 0)
    // The same for two branches in a row.
#define VM_TWO_BRANCHES_INLINE() (((interpreter.branchCount + 2) & cache.branchMask) >= 2)
#define VM_NEXT()         \
    do {                  \
        inlineRun = ip++; \
        goto* kForms[ip->form]; \
    } while (0)
    // The branch at ip, to its target.
#define VM_BRANCH_TAKEN()                         \
    do {                                          \
        inlineRun = ip;                           \
        ip = ip->branchTarget;                    \
        goto* kForms[ip->form];                   \
    } while (0)
    // The instruction alone, by its own form (a group whose operands are not all reals).
#define VM_SINGLE() goto* kForms[ip->single]
    // Goes to `jump` where the branch of a fused comparison jumps, else to `next`, by the compare's
    // jump case: the comparison's answer (VM_RealCompareAnswer) for a branch on true, its opposite
    // for one on false. Each case ends in the compare of the difference that decides the jump.
#define VM_COMPARE_CASE(kind, d, epsilon, jump, next)                                       \
    case kind:                                                                              \
        if (VM_RealCompareAnswer(kind, d, epsilon)) goto jump;                              \
        goto next;                                                                          \
    case kJumpOnFalse + kind:                                                               \
        if (VM_RealCompareAnswer(kind, d, epsilon)) goto next;                              \
        goto jump;
    // A less-than that a branch on false takes (a loop's or a recursion's test), the commonest, is
    // told apart before the others, and then a greater-or-equal one (a counter's wrap, a limit's
    // test), which the jump table would cost an indirect jump more.
#define VM_COMPARE_BRANCH(detail, d, epsilon, jump, next)                                   \
    if ((static_cast<uint32_t>(detail) >> kJumpCaseShift) == kJumpOnFalse + VMCompare::Less) [[likely]] { \
        if ((d) < -(epsilon)) goto next;                                                   \
        goto jump;                                                                          \
    }                                                                                       \
    if ((static_cast<uint32_t>(detail) >> kJumpCaseShift) == kJumpOnFalse + VMCompare::GreaterEqual) { \
        if (VM_RealCompareAnswer(VMCompare::GreaterEqual, d, epsilon)) goto next;           \
        goto jump;                                                                          \
    }                                                                                       \
    switch (static_cast<uint32_t>(detail) >> kJumpCaseShift) {                              \
        VM_COMPARE_CASE(VMCompare::Less, d, epsilon, jump, next)                            \
        VM_COMPARE_CASE(VMCompare::LessEqual, d, epsilon, jump, next)                       \
        VM_COMPARE_CASE(VMCompare::Equal, d, epsilon, jump, next)                           \
        VM_COMPARE_CASE(VMCompare::NotEqual, d, epsilon, jump, next)                        \
        VM_COMPARE_CASE(VMCompare::GreaterEqual, d, epsilon, jump, next)                    \
        VM_COMPARE_CASE(VMCompare::Greater, d, epsilon, jump, next)                         \
    case kJumpOnFalse: goto jump;   /* the kind that answers false, before a branch on false */ \
    default: goto next;                                                                     \
    }
    // Whether the running frame returns the direct way (VM_ReturnLeavesDirectly).
#define VM_RETURNS_DIRECTLY() (cache.directReturns && VM_ReturnLeavesDirectly(context, cache.frame))
    // The direct way of a return of the value in two halves (returnDirectly): the caller's frame
    // back, the value on its stack in place of the arguments, and the caller going on after its
    // call, which stands as the last instruction run inline.
#define VM_RETURN_DIRECTLY(payload, kind) \
    do {                                  \
        returnPayload = (payload);        \
        returnKind = (kind);              \
        goto returnDirectly;              \
    } while (0)

    goto* kForms[ip->form];

handler:
    cache.ShowFrames(context);
    cache.PublishArguments();
    context->handlerIndex = static_cast<int32_t>(ip - context->instructions) + 1;
    context->mark = ip->pc;
    context->pc = ip->next;
    sp = ip->handler(ip->word, sp, ip->operand, context);
handled:
    // Only handlers raise exceptions of the object model: the catching run moves to its handler.
    if (JS_Unwinding()) [[unlikely]]
        sp = JS_TakeException(context, sp);
    ip = context->instructions + context->handlerIndex;
    inlineRun = nullptr;
    cache.Load(context, budget);
    goto* kForms[ip->form];

pushShort:
    if (!VM_ROOM_FOR(4)) goto handler;
    sp = VM_PushRaw<int32_t>(sp, ip->detail);
    VM_NEXT();

pushWord:
    if (!VM_ROOM_FOR(16)) goto handler;
    sp = VM_PushRaw(sp, *ip->operand);
    VM_NEXT();

pushIntAsReal:
    if (!VM_ROOM_FOR(16)) VM_SINGLE();
    sp = VM_PushReal(sp, ip->detail);
    ip += 1;
    VM_NEXT();

pushDouble:
    if (!VM_ROOM_FOR(16)) goto handler;
    sp = VM_PushRaw(sp, VM_Load<uint64_t>(reinterpret_cast<const uint8_t*>(ip->operand)));
    VM_NEXT();

pushLocal: {
    const ScriptValue* cell = cache.Local(ip->detail);
    if (!cell || !VM_ROOM_FOR(16) || !TakeInlineCopy(*cell)) goto handler;
    sp = VM_PushValue(sp, *cell);
    VM_NEXT();
}

    // A variable of self that exists and holds a plain value or a text; the handler reads the rest
    // (and reports an unset one). Without the object model, a record keeps its variables in slots
    // unless it has none and keeps a named list.
pushSelf: {
    const QMObjectBase* const self = context->self;
    if (cache.objectModel || self == nullptr || !VM_ROOM_FOR(16) || (self->SlotCount() == 0 && self->m_variables != nullptr))
        goto handler;
    const ScriptValue* const cell = self->PeekSlot(ip->detail);
    if (cell == nullptr || !TakeInlineCopy(*cell)) goto handler;
    sp = VM_PushValue(sp, *cell);
    VM_NEXT();
}

    // The value is moved as two halves, as popLocal moves it.
popSelf: {
    QMObjectBase* const self = context->self;
    uint64_t payload = VM_Load<uint64_t>(sp);
    uint64_t kind = VM_Load<uint64_t>(sp + 8);
    asm("" : "+r"(payload), "+r"(kind));   // or the compiler joins them again for one 16-byte store
    if (cache.objectModel || self == nullptr || KindNeedsRelease(kind) ||
        (self->SlotCount() == 0 && self->m_variables != nullptr))
        goto handler;
    ScriptValue* const cell = self->PeekSlot(ip->detail);
    if (cell == nullptr || cell->NeedsRelease()) goto handler;
    std::memcpy(static_cast<void*>(cell), &payload, 8);
    std::memcpy(reinterpret_cast<uint8_t*>(cell) + 8, &kind, 8);
    sp += 16;
    VM_NEXT();
}

pushArgument: {
    if (ip->detail >= cache.frameArguments.count) goto handler;
    const ScriptValue* const argument = cache.frameArguments.values + ip->detail;
    if (argument->NeedsRelease() || !VM_ROOM_FOR(16)) goto handler;
    sp = VM_PushValue(sp, *argument);
    VM_NEXT();
}

    // All the locals push, or none does (PushLocalsInline).
pushLocals2:
    if (!PushLocalsInline<2>(ip, sp, cache)) VM_SINGLE();
    ip += 1;
    VM_NEXT();

pushLocals3:
    if (!PushLocalsInline<3>(ip, sp, cache)) VM_SINGLE();
    ip += 2;
    VM_NEXT();

pushLocals4:
    if (!PushLocalsInline<4>(ip, sp, cache)) VM_SINGLE();
    ip += 3;
    VM_NEXT();

    // The value is moved as two halves: most often the instruction before has just stored it
    // that way, and a 16-byte load of two 8-byte stores waits for both to reach the cache.
    // A text stored, or stored over, moves its count from the stack to the local, or gives it
    // back, as the handler's assignment and release of the stack's value do together.
popLocal: {
    uint64_t payload = VM_Load<uint64_t>(sp);
    uint64_t kind = VM_Load<uint64_t>(sp + 8);
    asm("" : "+r"(payload), "+r"(kind));   // or the compiler joins them again for one 16-byte store
    // A cell of the frame's own needs no test of the pointer found; one of locals taken just now
    // for this store holds nothing to release, and is not read before it is written.
    ScriptValue* cell;
    bool cellHolds;
    if (static_cast<uint32_t>(ip->detail) < cache.localCount) [[likely]] {
        cell = cache.locals + ip->detail;
        cellHolds = cell->NeedsRelease();
    } else {
        bool fresh;
        if ((cell = cache.LocalForStore(context, ip->detail, fresh)) == nullptr)
            goto handler;
        cellHolds = !fresh && cell->NeedsRelease();
    }
    if (cellHolds || KindNeedsRelease(kind)) [[unlikely]] {
        if (!PlainOrText(cell->kindWord) || !PlainOrText(static_cast<uint32_t>(kind >> 32))) goto handler;
        ReleaseText(*cell);
        VM_StackLocalsMayHold(context);
    }
    std::memcpy(static_cast<void*>(cell), &payload, 8);
    std::memcpy(reinterpret_cast<uint8_t*>(cell) + 8, &kind, 8);
    sp += 16;
    VM_NEXT();
}

arithmeticStoreLocal: {
    uint8_t* const left = sp + 16;
    ScriptValue* const cell = cache.LocalForStore(context, ip[1].detail);
    if (!cell) VM_SINGLE();
    const uint32_t rightKind = VM_Load<uint32_t>(sp + offsetof(ScriptValue, kindWord));
    const uint32_t leftKind = VM_Load<uint32_t>(left + offsetof(ScriptValue, kindWord));
    if ((rightKind | leftKind) == ValueKind::Real) [[likely]] {
        double value;
        if (cell->NeedsRelease() || !RealOperation(ip->detail, VM_Load<double>(left), VM_Load<double>(sp), value))
            VM_SINGLE();
        *cell = ScriptValue::MakeReal(value);
    } else {
        // s = s + t: the local and the stack hold the left text's only two counts, so the sum,
        // which the local takes in its place, may be that text grown (as the handler's new text,
        // it carries no flags).
        if (ip->detail != static_cast<int32_t>(VMOp::Add) || VM_IsObjectModeWord(ip->word) ||
            (leftKind & ValueKind::Mask) != ValueKind::String || (rightKind & ValueKind::Mask) != ValueKind::String)
            VM_SINGLE();
        CountedString* const text = VM_Load<CountedString*>(left);
        const CountedString* const suffix = VM_Load<CountedString*>(sp);
        if (!cell->Is(ValueKind::String) || cell->str != text || text == nullptr || text->refCount != 2 ||
            suffix == nullptr || suffix == text)
            VM_SINGLE();
        --text->refCount;
        if (!CountedString_AppendInPlace(text, suffix->text, suffix->text != nullptr ? suffix->length : 0)) {
            ++text->refCount;
            VM_SINGLE();
        }
        cell->flags = 0;
        cell->kindWord = ValueKind::String;
        DropValue(VM_Load<ScriptValue>(sp));
    }
    sp += 32;
    ip += 1;
    VM_NEXT();
}

    // An int or a double stored to a plain local becomes a real, as the handler stores it.
popLocalNumber: {
    ScriptValue* cell = cache.LocalForStore(context, ip->detail);
    if (!cell || cell->NeedsRelease()) goto handler;
    if (VM_SecondType(ip->word) == VMType::Int) {
        *cell = ScriptValue::MakeReal(VM_Load<int32_t>(sp));
        sp += 4;
    } else {
        *cell = ScriptValue::MakeReal(VM_Load<double>(sp));
        sp += 8;
    }
    VM_NEXT();
}

pushGlobal: {
    const ScriptValue* cell = GlobalCell(ip->detail);
    if (!cell || !IsPlain(*cell) || !VM_ROOM_FOR(16)) goto handler;
    sp = VM_PushValue(sp, *cell);
    VM_NEXT();
}

    // A plain value over a global that holds a plain one: the global keeps its flags, as a store
    // to a global that is set keeps them. An unset value takes the handler, which refuses it in
    // the object model.
popGlobal: {
    ScriptValue* cell = GlobalCell(ip->detail);
    const uint64_t payload = VM_Load<uint64_t>(sp);
    const uint64_t kind = VM_Load<uint64_t>(sp + 8);
    if (!cell || !IsPlain(*cell) || KindNeedsRelease(kind) || ((kind >> 32) & ValueKind::Mask) == ValueKind::Unset)
        goto handler;
    std::memcpy(static_cast<void*>(cell), &payload, 8);
    cell->kindWord = static_cast<uint32_t>(kind >> 32);
    sp += 16;
    VM_NEXT();
}

    // Reals only: the right operand on top, the left one below it; the result replaces both.
arithmeticVariable: {
    uint8_t* const left = sp + 16;
    if (VM_Load<uint32_t>(sp + offsetof(ScriptValue, kindWord)) != ValueKind::Real ||
        VM_Load<uint32_t>(left + offsetof(ScriptValue, kindWord)) != ValueKind::Real)
        goto handler;
    double value;
    if (!RealOperation(ip->detail, VM_Load<double>(left), VM_Load<double>(sp), value)) goto handler;
    VM_Store(left, ScriptValue::MakeReal(value));
    sp = left;
    VM_NEXT();
}

arithmeticInt: {
    uint8_t* const left = sp + 4;
    double value;
    if (VM_Load<uint32_t>(left + offsetof(ScriptValue, kindWord)) != ValueKind::Real ||
        !RealOperation(ip->detail, VM_Load<double>(left), VM_Load<int32_t>(sp), value))
        goto handler;
    VM_Store(left, ScriptValue::MakeReal(value));
    sp = left;
    VM_NEXT();
}

arithmeticDouble: {
    uint8_t* const left = sp + 8;
    double value;
    if (VM_Load<uint32_t>(left + offsetof(ScriptValue, kindWord)) != ValueKind::Real ||
        !RealOperation(ip->detail, VM_Load<double>(left), VM_Load<double>(sp), value))
        goto handler;
    VM_Store(left, ScriptValue::MakeReal(value));
    sp = left;
    VM_NEXT();
}

    // The variable on top takes the constant the group's push would leave; the result stands in
    // its place.
constantArithmetic: {
    double right = 0, value;
    cache.PeekReal(ip[0], right);
    if (VM_Load<uint32_t>(sp + offsetof(ScriptValue, kindWord)) != ValueKind::Real ||
        !RealOperation(ip[1].detail, VM_Load<double>(sp), right, value))
        VM_SINGLE();
    VM_Store(sp, ScriptValue::MakeReal(value));
    ip += 1;
    VM_NEXT();
}

convertToInt:
    if (VM_Load<uint32_t>(sp + offsetof(ScriptValue, kindWord)) != ValueKind::Real) goto handler;
    sp = VM_PushRaw<int32_t>(sp + 16, Real_TruncateToInt32(VM_Load<double>(sp)));
    VM_NEXT();

convertIntToVariable:
    if (!VM_ROOM_FOR(12)) goto handler;
    sp = VM_PushReal(sp + 4, VM_Load<int32_t>(sp));
    VM_NEXT();

convertDoubleToVariable:
    if (!VM_ROOM_FOR(8)) goto handler;
    sp = VM_PushReal(sp + 8, VM_Load<double>(sp));
    VM_NEXT();

    // The same with the object read from a local rather than pushed first.
localObjectProperty: {
    const ScriptValue* const holder = cache.Local(ip[0].detail);
    if (!cache.objectModel || holder == nullptr || !holder->Is(ValueKind::Object) || !holder->object || !VM_ROOM_FOR(16))
        VM_SINGLE();
    ScriptValue result = ScriptValue::MakeUnset();
    if (!JS_ReadOwnSlotProperty(holder->object, ip[1].detail, result)) VM_SINGLE();
    sp = VM_PushValue(sp, result);
    ip += 1;
    VM_NEXT();
}

storeLocalObjectProperty: {
    const ScriptValue* const holder = cache.Local(ip[0].detail);
    ScriptValue stored = VM_Load<ScriptValue>(sp);
    if (!cache.objectModel || holder == nullptr || !holder->Is(ValueKind::Object) || !holder->object ||
        stored.Is(ValueKind::Unset) || !VM_ROOM_FOR(16))
        VM_SINGLE();
    if (!JS_WriteOwnSlotProperty(holder->object, ip[1].detail, stored)) {
        // As after the local's push and the pop's quick form (a refused write may have asked a
        // getter): the object on the stack, and the pop's handler takes the write.
        sp = VM_PushValue(sp, *holder);
        inlineRun = ip++;
        goto handler;
    }
    stored.Release();
    sp += 16;
    ip += 1;
    VM_NEXT();
}

    // The quick forms of the object model's property access; the handler takes everything else.
pushObjectProperty: {
    const ScriptValue objectValue = VM_Load<ScriptValue>(sp);
    if (!CoreSettings_Get().objectModelMode || !objectValue.Is(ValueKind::Object) || !objectValue.object) goto handler;
    ScriptValue result = ScriptValue::MakeUnset();
    if (!JS_ReadOwnSlotProperty(objectValue.object, ip->detail, result)) goto handler;
    sp = VM_PushValue(sp + 16, result);
    VM_NEXT();
}

popObjectProperty: {
    // The object value on top, the value below it.
    const ScriptValue objectValue = VM_Load<ScriptValue>(sp);
    ScriptValue stored = VM_Load<ScriptValue>(sp + 16);
    if (!CoreSettings_Get().objectModelMode || !objectValue.Is(ValueKind::Object) || !objectValue.object || stored.Is(ValueKind::Unset))
        goto handler;
    if (!JS_WriteOwnSlotProperty(objectValue.object, ip->detail, stored)) goto handler;
    stored.Release();
    sp += 32;
    VM_NEXT();
}

    // A real, bool or other plain element that exists; the handler reports the rest.
pushLocalElement: {
    const ScriptValue* element = LocalElement(cache.Local(ip->detail), VM_Load<int32_t>(sp));
    if (!element || !VM_ROOM_FOR(12) || !TakeInlineCopy(*element)) goto handler;
    sp = VM_PushValue(sp + 4, *element);
    VM_NEXT();
}

    // A plain value over a plain element of an array the local alone holds (or owns), in a row
    // with room for it: an element one past the row's end makes the row one longer.
popLocalElement: {
    if (VM_Load<ScriptValue>(sp + 4).NeedsRelease()) goto handler;
    ScriptValue* element = WritableLocalElement(cache.Local(ip->detail), VM_Load<int32_t>(sp));
    if (!element) goto handler;
    std::memcpy(static_cast<void*>(element), sp + 4, sizeof(ScriptValue));
    sp += 20;
    VM_NEXT();
}

readElementByLocal: {
    const ScriptValue* index = cache.Local(ip[0].detail);
    if (!index || index->kindWord != ValueKind::Real) VM_SINGLE();
    const ScriptValue* element = LocalElement(cache.Local(ip[2].detail), Real_TruncateToInt32(index->real));
    if (!element || !VM_ROOM_FOR(16) || !TakeInlineCopy(*element)) VM_SINGLE();
    sp = VM_PushValue(sp, *element);
    ip += 2;
    VM_NEXT();
}

writeElementByLocal: {
    const ScriptValue* index = cache.Local(ip[0].detail);
    if (!index || index->kindWord != ValueKind::Real || VM_Load<ScriptValue>(sp).NeedsRelease()) VM_SINGLE();
    ScriptValue* element = WritableLocalElement(cache.Local(ip[2].detail), Real_TruncateToInt32(index->real));
    if (!element) VM_SINGLE();
    std::memcpy(static_cast<void*>(element), sp, sizeof(ScriptValue));
    sp += 16;
    ip += 2;
    VM_NEXT();
}

    // The index replaces itself with the element: the stack neither grows nor shrinks.
readElementByStack: {
    if (VM_Load<uint32_t>(sp + offsetof(ScriptValue, kindWord)) != ValueKind::Real) VM_SINGLE();
    const ScriptValue* element = LocalElement(cache.Local(ip[1].detail), Real_TruncateToInt32(VM_Load<double>(sp)));
    if (!element || !TakeInlineCopy(*element)) VM_SINGLE();
    sp = VM_PushValue(sp + 16, *element);
    ip += 1;
    VM_NEXT();
}

    // The index on top, the value below it.
writeElementByStack: {
    if (VM_Load<uint32_t>(sp + offsetof(ScriptValue, kindWord)) != ValueKind::Real ||
        VM_Load<ScriptValue>(sp + 16).NeedsRelease())
        VM_SINGLE();
    ScriptValue* element = WritableLocalElement(cache.Local(ip[1].detail), Real_TruncateToInt32(VM_Load<double>(sp)));
    if (!element) VM_SINGLE();
    std::memcpy(static_cast<void*>(element), sp + 16, sizeof(ScriptValue));
    sp += 32;
    ip += 1;
    VM_NEXT();
}

    // The index as the group's arithmetic (as pairArithmetic and pairArithmeticConstant compute it)
    // and conv.v.i give it, then the element as
    // readElementByStack pushes it; anything else runs the first push by its own form.
computedIndexElement: {
    const ScriptValue* element = ComputedIndexElementAt(ip, cache);
    if (!element || !VM_ROOM_FOR(16) || !TakeInlineCopy(*element)) VM_SINGLE();
    sp = VM_PushValue(sp, *element);
    ip += 4;
    VM_NEXT();
}

    // The real element against the local, as stackCompareLocalBranch compares the pushed element
    // (the group at ip + 5 is that group's, whose compare keeps the jump case).
computedIndexCompareBranch: {
    double right;
    if (!VM_BRANCH_INLINE()) VM_SINGLE();
    const ScriptValue* element = ComputedIndexElementAt(ip, cache);
    if (!element || element->kindWord != ValueKind::Real || !cache.PeekVariable(ip[5], right)) VM_SINGLE();
    ++interpreter.branchCount;
    const double d = element->real - right;
    const double epsilon = CoreSettings_Get().mathEpsilon;
    ip += 7;
    VM_COMPARE_BRANCH(ip[-1].detail, d, epsilon, elementCompareJumps, elementCompareGoesOn);
elementCompareJumps:
    VM_BRANCH_TAKEN();
elementCompareGoesOn:
    VM_NEXT();
}

    // A plain element over the element writeElementByLocal writes. The element is read before the
    // write finds its place (which may grow a row by one), as the push reads it before the pop.
computedIndexElementCopy: {
    const ScriptValue* source = ComputedIndexElementAt(ip, cache);
    if (!source || !IsPlain(*source)) VM_SINGLE();
    const ScriptValue value = *source;
    const ScriptValue* index = cache.Local(ip[5].detail);
    if (!index || index->kindWord != ValueKind::Real) VM_SINGLE();
    ScriptValue* element = WritableLocalElement(cache.Local(ip[7].detail), Real_TruncateToInt32(index->real));
    if (!element) VM_SINGLE();
    std::memcpy(static_cast<void*>(element), &value, sizeof(ScriptValue));
    ip += 7;
    VM_NEXT();
}

popDiscard: {
    const ScriptValue discarded = VM_Load<ScriptValue>(sp);
    if (discarded.NeedsRelease() || discarded.Is(ValueKind::Unset)) goto handler;
}
    sp += 16;
    VM_NEXT();

appendToLocal: {
    ScriptValue* cell = cache.Local(ip[0].detail);
    if (!cell || !VM_AppendConstantInPlace(*cell, static_cast<int32_t>(*ip[1].operand))) VM_SINGLE();
    ip += 3;
    VM_NEXT();
}

    // The 4-byte answer replaces both operands.
compareVariable: {
    uint8_t* const left = sp + 16;
    if (VM_Load<uint32_t>(sp + offsetof(ScriptValue, kindWord)) != ValueKind::Real ||
        VM_Load<uint32_t>(left + offsetof(ScriptValue, kindWord)) != ValueKind::Real)
        goto handler;
    const bool answer = CompareAnswer(ip->detail, VM_Load<double>(left) - VM_Load<double>(sp), CoreSettings_Get().mathEpsilon);
    sp = VM_PushRaw<int32_t>(left + 16, answer ? 1 : 0);
    VM_NEXT();
}

compareInt: {
    uint8_t* const left = sp + 4;
    if (VM_Load<uint32_t>(left + offsetof(ScriptValue, kindWord)) != ValueKind::Real)
        goto handler;
    const bool answer = CompareAnswer(ip->detail, VM_Load<double>(left) - VM_Load<int32_t>(sp), CoreSettings_Get().mathEpsilon);
    sp = VM_PushRaw<int32_t>(left + 16, answer ? 1 : 0);
    VM_NEXT();
}

branch:
    if (!VM_BRANCH_INLINE()) goto handler;
    ++interpreter.branchCount;
    VM_BRANCH_TAKEN();

branchTrue: {
    if (!VM_BRANCH_INLINE()) goto handler;
    ++interpreter.branchCount;
    const int32_t condition = VM_Load<int32_t>(sp);
    sp += 4;
    if (condition != 0) VM_BRANCH_TAKEN();
    VM_NEXT();
}

branchFalse: {
    if (!VM_BRANCH_INLINE()) goto handler;
    ++interpreter.branchCount;
    const int32_t condition = VM_Load<int32_t>(sp);
    sp += 4;
    if (condition == 0) VM_BRANCH_TAKEN();
    VM_NEXT();
}

pairArithmetic: {
    double left = 0, right = 0, value;
    if (!cache.PeekVariable(ip[0], left) || !cache.PeekReal(ip[1], right) || !VM_ROOM_FOR(16) ||
        !RealOperation(ip[2].detail, left, right, value))
        VM_SINGLE();
    sp = VM_PushReal(sp, value);
    ip += 2;
    VM_NEXT();
}

pairArithmeticConstant: {
    double left, value;
    if (!cache.PeekVariable(ip[0], left) || !VM_ROOM_FOR(16) || !RealOperationByInt(ip[2].detail, left, ip[1].detail, value))
        VM_SINGLE();
    sp = VM_PushReal(sp, value);
    ip += 2;
    VM_NEXT();
}

    // The value is worked out before the cell is looked for: a call's first store to a local
    // (the commonest is of its arguments) makes the frame's locals here, as popLocal does.
pairArithmeticStore: {
    double left = 0, right = 0, value;
    if (!cache.PeekVariable(ip[0], left) || !cache.PeekReal(ip[1], right) || !RealOperation(ip[2].detail, left, right, value))
        VM_SINGLE();
    ScriptValue* const cell = StoreCell(context, cache, ip[3].detail);
    if (!cell) VM_SINGLE();
    *cell = ScriptValue::MakeReal(value);
    ip += 3;
    VM_NEXT();
}

pairArithmeticStoreConstant: {
    double left, value;
    if (!cache.PeekVariable(ip[0], left) || !RealOperationByInt(ip[2].detail, left, ip[1].detail, value))
        VM_SINGLE();
    ScriptValue* const cell = StoreCell(context, cache, ip[3].detail);
    if (!cell) VM_SINGLE();
    *cell = ScriptValue::MakeReal(value);
    ip += 3;
    VM_NEXT();
}

    // As pairArithmetic, the operands read from the frame's locals at once.
localsArithmetic: {
    const uint32_t a = static_cast<uint32_t>(ip[0].detail);
    const uint32_t b = static_cast<uint32_t>(ip[1].detail);
    if (a >= cache.localCount || b >= cache.localCount || !VM_ROOM_FOR(16)) VM_SINGLE();
    const ScriptValue* const locals = cache.locals;
    double value;
    if (locals[a].kindWord != ValueKind::Real || locals[b].kindWord != ValueKind::Real ||
        !RealOperation(ip[2].detail, locals[a].real, locals[b].real, value))
        VM_SINGLE();
    sp = VM_PushReal(sp, value);
    ip += 2;
    VM_NEXT();
}

    // As pairArithmeticStore, the operands read from the frame's locals at once.
localsArithmeticStore: {
    const uint32_t a = static_cast<uint32_t>(ip[0].detail);
    const uint32_t b = static_cast<uint32_t>(ip[1].detail);
    const uint32_t c = static_cast<uint32_t>(ip[3].detail);
    if (a >= cache.localCount || b >= cache.localCount || c >= cache.localCount) VM_SINGLE();
    ScriptValue* const locals = cache.locals;
    double value;
    if (locals[a].kindWord != ValueKind::Real || locals[b].kindWord != ValueKind::Real || locals[c].NeedsRelease() ||
        !RealOperation(ip[2].detail, locals[a].real, locals[b].real, value))
        VM_SINGLE();
    locals[c] = ScriptValue::MakeReal(value);
    ip += 3;
    VM_NEXT();
}

localConstantArithmeticStore: {
    const uint32_t a = static_cast<uint32_t>(ip[0].detail);
    const uint32_t c = static_cast<uint32_t>(ip[3].detail);
    if (a >= cache.localCount || c >= cache.localCount) VM_SINGLE();
    ScriptValue* const locals = cache.locals;
    double value;
    if (locals[a].kindWord != ValueKind::Real || locals[c].NeedsRelease() ||
        !RealOperationByInt(ip[2].detail, locals[a].real, ip[1].detail, value))
        VM_SINGLE();
    locals[c] = ScriptValue::MakeReal(value);
    ip += 3;
    VM_NEXT();
}

    // As localConstantArithmeticStore makes it: a real holds nothing to give back, and x - c is
    // x + -c in every case, signed zeros too.
localConstantStep: {
    const uint32_t slot = static_cast<uint32_t>(ip->detail);
    if (slot >= cache.localCount || cache.locals[slot].kindWord != ValueKind::Real) VM_SINGLE();
    ScriptValue& local = cache.locals[slot];
    const double stepped = local.real + ip->addend;
    local = ScriptValue::MakeReal(stepped);
    // The same local's test against a constant next (a counter's wrap), or after a branch (a loop's
    // test), as localCompareBranchConstant and branchToLocalCompare run it, of the real just
    // worked out: neither the group's dispatch nor its read of the local.
    const VMDecodedInstruction* const following = ip + kStepInstructions;
    if (following->form == VMForm::LocalCompareBranchConstant && static_cast<uint32_t>(following->detail) == slot &&
        VM_BRANCH_INLINE()) {
        ++interpreter.branchCount;
        const double d = stepped - following->addend;
        const double epsilon = CoreSettings_Get().mathEpsilon;
        ip = following + 3;
        VM_COMPARE_BRANCH(ip[-1].detail, d, epsilon, steppedCompareJumps, steppedCompareGoesOn);
    }
    if (following->form == VMForm::BranchToLocalCompare &&
        static_cast<uint32_t>(following->branchTarget->detail) == slot && VM_TWO_BRANCHES_INLINE()) {
        interpreter.branchCount += 2;
        const VMDecodedInstruction* const group = following->branchTarget;
        const double d = stepped - group->addend;
        const double epsilon = CoreSettings_Get().mathEpsilon;
        ip = group + 3;
        VM_COMPARE_BRANCH(ip[-1].detail, d, epsilon, steppedCompareJumps, steppedCompareGoesOn);
    }
    ip += kStepInstructions - 1;
    VM_NEXT();
steppedCompareJumps:
    VM_BRANCH_TAKEN();
steppedCompareGoesOn:
    VM_NEXT();
}

pairCompareBranch: {
    double left, right;
    if (!VM_BRANCH_INLINE() || !cache.PeekVariable(ip[0], left) || !cache.PeekReal(ip[1], right)) VM_SINGLE();
    ++interpreter.branchCount;
    const double d = left - right;
    const double epsilon = CoreSettings_Get().mathEpsilon;
    ip += 3;
    VM_COMPARE_BRANCH(ip[-1].detail, d, epsilon, pairCompareJumps, pairCompareGoesOn);
pairCompareJumps:
    VM_BRANCH_TAKEN();
pairCompareGoesOn:
    VM_NEXT();
}

    // The value below the local's push is the compare's left operand: it goes with the answer.
stackCompareLocalBranch: {
    double right;
    if (!VM_BRANCH_INLINE() || VM_Load<uint32_t>(sp + offsetof(ScriptValue, kindWord)) != ValueKind::Real ||
        !cache.PeekVariable(ip[0], right))
        VM_SINGLE();
    ++interpreter.branchCount;
    const double d = VM_Load<double>(sp) - right;
    const double epsilon = CoreSettings_Get().mathEpsilon;
    sp += 16;
    ip += 2;
    VM_COMPARE_BRANCH(ip[-1].detail, d, epsilon, stackCompareJumps, stackCompareGoesOn);
stackCompareJumps:
    VM_BRANCH_TAKEN();
stackCompareGoesOn:
    VM_NEXT();
}

pairCompareBranchConstant: {
    double left;
    if (!VM_BRANCH_INLINE() || !cache.PeekVariable(ip[0], left)) VM_SINGLE();
    ++interpreter.branchCount;
    const double d = left - ip[1].detail;
    const double epsilon = CoreSettings_Get().mathEpsilon;
    ip += 3;
    VM_COMPARE_BRANCH(ip[-1].detail, d, epsilon, constantCompareJumps, constantCompareGoesOn);
constantCompareJumps:
    VM_BRANCH_TAKEN();
constantCompareGoesOn:
    VM_NEXT();
}

    // As pairCompareBranchConstant, the local read from the frame at once.
localCompareBranchConstant: {
    const uint32_t slot = static_cast<uint32_t>(ip->detail);
    if (!VM_BRANCH_INLINE() || slot >= cache.localCount || cache.locals[slot].kindWord != ValueKind::Real) VM_SINGLE();
    ++interpreter.branchCount;
    const double d = cache.locals[slot].real - ip->addend;
    const double epsilon = CoreSettings_Get().mathEpsilon;
    ip += 3;
    VM_COMPARE_BRANCH(ip[-1].detail, d, epsilon, localCompareJumps, localCompareGoesOn);
localCompareJumps:
    VM_BRANCH_TAKEN();
localCompareGoesOn:
    VM_NEXT();
}

    // As branchToCompare, onto a localCompareBranchConstant group.
branchToLocalCompare: {
    const VMDecodedInstruction* const group = ip->branchTarget;
    const uint32_t slot = static_cast<uint32_t>(group->detail);
    if (!VM_TWO_BRANCHES_INLINE() || slot >= cache.localCount || cache.locals[slot].kindWord != ValueKind::Real)
        goto branch;
    interpreter.branchCount += 2;
    const double d = cache.locals[slot].real - group->addend;
    const double epsilon = CoreSettings_Get().mathEpsilon;
    ip = group + 3;
    VM_COMPARE_BRANCH(ip[-1].detail, d, epsilon, branchedLocalCompareJumps, branchedLocalCompareGoesOn);
branchedLocalCompareJumps:
    VM_BRANCH_TAKEN();
branchedLocalCompareGoesOn:
    VM_NEXT();
}

    // The constant groups of an argument: the argument's push alone needs no look at its form.
argumentArithmeticConstant: {
    if (ip->detail >= cache.frameArguments.count) VM_SINGLE();
    const ScriptValue* const argument = cache.frameArguments.values + ip->detail;
    if (argument->kindWord != ValueKind::Real || !VM_ROOM_FOR(16)) VM_SINGLE();
    sp = VM_PushReal(sp, argument->real + ip->addend);
    ip += 2;
    VM_NEXT();
}

argumentCompareBranchConstant: {
    if (!VM_BRANCH_INLINE() || ip->detail >= cache.frameArguments.count) VM_SINGLE();
    const ScriptValue* const argument = cache.frameArguments.values + ip->detail;
    if (argument->kindWord != ValueKind::Real) VM_SINGLE();
    ++interpreter.branchCount;
    const double d = argument->real - ip->addend;
    const double epsilon = CoreSettings_Get().mathEpsilon;
    ip += 3;
    VM_COMPARE_BRANCH(ip[-1].detail, d, epsilon, argumentCompareJumps, argumentCompareGoesOn);
argumentCompareJumps:
    VM_BRANCH_TAKEN();
argumentCompareGoesOn:
    VM_NEXT();
}

    // The branch, then the group it lands on, as pairCompareBranch runs it. Where the group cannot
    // run at once (an operand that is not a real, a branch that pumps messages), the branch alone
    // is taken and the group's first instruction runs by its own form.
branchToCompare: {
    const VMDecodedInstruction* const group = ip->branchTarget;
    double left, right;
    if (!VM_TWO_BRANCHES_INLINE() || !cache.PeekVariable(group[0], left) || !cache.PeekReal(group[1], right))
        goto branch;
    interpreter.branchCount += 2;
    const double d = left - right;
    const double epsilon = CoreSettings_Get().mathEpsilon;
    ip = group + 3;
    VM_COMPARE_BRANCH(ip[-1].detail, d, epsilon, branchedCompareJumps, branchedCompareGoesOn);
branchedCompareJumps:
    VM_BRANCH_TAKEN();
branchedCompareGoesOn:
    VM_NEXT();
}

    // A built-in's call, as CallBuiltinInline runs it: the forms of 0 to 3 arguments know their
    // count. A call the loop does not run goes to the handler; after a call that stopped, moved or
    // nested a run, or raised an exception, the loop reads its state again.
    // The context's mark and pc are the call's, as after a handler. Each form dispatches the
    // next instruction itself rather than through one shared tail, whose jump and register moves
    // every call paid.
#define VM_AFTER_BUILTIN()          \
    do {                            \
        ++ip;                       \
        inlineRun = nullptr;        \
        goto* kForms[ip->form];     \
    } while (false)
#define VM_BUILTIN_CALL(call)                                           \
    switch (call) {                                                     \
    case BuiltinCallEnd::Done: VM_AFTER_BUILTIN();                      \
    case BuiltinCallEnd::NotRun: goto handler;                          \
    case BuiltinCallEnd::Moved: goto afterBuiltinMoved;                 \
    case BuiltinCallEnd::Dropped:                                       \
        inlineRun = ip + 1;                                             \
        ip += 2;                                                        \
        goto* kForms[ip->form];                                         \
    }
callBuiltin0:
    VM_BUILTIN_CALL(CallBuiltinInline<0>(context, ip, sp, cache, interpreter));
callBuiltin1:
    VM_BUILTIN_CALL(CallBuiltinInline<1>(context, ip, sp, cache, interpreter));
callBuiltin2:
    VM_BUILTIN_CALL(CallBuiltinInline<2>(context, ip, sp, cache, interpreter));
callBuiltin3:
    VM_BUILTIN_CALL(CallBuiltinInline<3>(context, ip, sp, cache, interpreter));
callBuiltin:
    VM_BUILTIN_CALL(CallBuiltinInline<kCountFromInstruction>(context, ip, sp, cache, interpreter));
    // A call of one argument or more whose result the popz.v after it drops: the popz.v stands as
    // the last instruction run inline.
callBuiltinDropped:
    VM_BUILTIN_CALL((CallBuiltinInline<kCountFromInstruction, true>(context, ip, sp, cache, interpreter)));
afterBuiltinMoved:
    interpreter.currentContext = context;
    ip = context->instructions + context->handlerIndex;
    inlineRun = nullptr;
    cache.Load(context, budget);
    goto* kForms[ip->form];

    // As VM_DoCallScript runs it. An ordinary call enters the callee here; its frame starts with
    // no locals object and the arguments just pushed, which the loop takes as they are. Other
    // calls take VM_CallScript with the context's mark and pc set as for a handler.
callScript: {
    // The callee this call last entered the direct way, while no script has been given other code
    // and no code object has gone since it was found. The stack check this code passed puts the
    // call's arguments within its frame.
    const CCode* code = ip->calleeCode;
    if (code != nullptr && context->buffer->calleeGeneration == ScriptProcess_Get().codeGeneration &&
        VM_FrameFitsAbove(sp, cache.callFloor)) [[likely]] {
        sp = EnterCallee(context, cache, *code, sp, static_cast<int32_t>(VM_ImmediateUnsigned(ip->word)), ip + 1);
        ip = code->bytecode->instructions;
        inlineRun = nullptr;
        goto* kForms[ip->form];
    }
    // The script table is read here and nowhere else: without the barrier the compiler loads its
    // slot ahead of every instruction's dispatch, since any of them may lead here.
    asm volatile("" ::: "memory");
    if (context->buffer->calleeGeneration != ScriptProcess_Get().codeGeneration)
        ForgetCallees(*context->buffer);
    CScript* const script = Script_Get(ip->detail);
    code = script ? script->GetCode() : nullptr;
    if (cache.directCalls && VM_CodeEntersDirectly(code) && ip->calleeCode != code) {
        // A callee not entered from here before: the call learns it and is made again.
        ip->calleeCode = code;
        goto callScript;
    }
    // Arguments 4 bytes off 8-byte alignment (a with-block's frame word lies below them) are moved
    // down 4 bytes, as VM_CallScript moves them, and the call enters the same way; the return
    // gives the caller back its stack as it was.
    if (code != nullptr && ip->calleeCode == code && (reinterpret_cast<uintptr_t>(sp) & 7u) == 4 &&
        VM_FrameFitsAbove(sp - 4, cache.callFloor)) [[unlikely]] {
        const int32_t argumentCount = static_cast<int32_t>(VM_ImmediateUnsigned(ip->word));
        std::memmove(sp - 4, sp, 16 * static_cast<size_t>(argumentCount));
        sp = EnterCallee(context, cache, *code, sp - 4, argumentCount, ip + 1, 4);
        ip = code->bytecode->instructions;
        inlineRun = nullptr;
        // By its own form: a tail of its own, which the compiler does not join to the one above
        // with a jump.
        VM_SINGLE();
    }
    context->handlerIndex = static_cast<int32_t>(ip - context->instructions) + 1;
    context->mark = ip->pc;
    context->pc = ip->next;
    cache.ShowFrames(context);
    cache.PublishArguments();
    sp = VM_CallScript(script, static_cast<int32_t>(VM_ImmediateUnsigned(ip->word)), sp, context, nullptr, nullptr);
    cache.Load(context, budget);
    ip = context->instructions + context->handlerIndex;
    inlineRun = nullptr;
    goto* kForms[ip->form];
}

    // As VM_DoCall runs a function value's call in the object model (VM_CallFunctionValue), for a
    // callee given an object as its `this` whose script enters as an ordinary call does and makes
    // no arguments object. Anything else takes the handler.
callFunctionValue: {
    const int32_t argumentCount = static_cast<int32_t>(VM_ImmediateUnsigned(ip->word));
    const ScriptValue* const callee = reinterpret_cast<const ScriptValue*>(sp);
    const ScriptValue* const thisValue = callee + 1;
    if (!cache.functionCalls || !callee->Is(ValueKind::Object) || !thisValue->Is(ValueKind::Object) ||
        !cache.FunctionCallsAllowed())
        goto handler;
    QMObjectBase* const function = callee->object;
    const VariableListNode* const node = JS_CallScriptNode(function);
    if (!node || !node->value.Is(ValueKind::Pointer) || !node->value.pointer) goto handler;
    const CCode* const code = static_cast<CScript*>(node->value.pointer)->GetCode();
    // The stack check this code passed puts the callee, `this` and the arguments within its frame.
    uint8_t* const arguments = sp + 32;
    if (!VM_CodeEntersDirectly(code) || code->bytecode->argumentsObjectUse != 0 ||
        !VM_FrameFitsDirectly(arguments, cache.stackFloor))
        goto handler;
    QMObjectBase* const thisObject = thisValue->object;
    cache.frameArguments.values = reinterpret_cast<ScriptValue*>(arguments);
    cache.frameArguments.count = argumentCount;
    sp = VM_EnterFrameDirectly(context, *code, arguments, argumentCount, ip + 1, cache.stackEnd);
    context->self = reinterpret_cast<CInstance*>(thisObject);
    VM_SetFrameFunction(context, function);
    cache.frame = sp + kVMStackGap;
    cache.locals = nullptr;
    cache.localCount = 0;
    ip = code->bytecode->instructions;
    inlineRun = nullptr;
    goto* kForms[ip->form];
}

    // As VM_DoRet runs a variable's return into a calling frame; the run's own end and a stack
    // that has to grow first take the handler. The caller goes on after its call, which stands as
    // the last instruction run inline.
returnVariable: {
    // Moved as two halves: the value was most often just stored that way, and a 16-byte load of
    // two 8-byte stores waits for both to reach the cache.
    uint64_t payload = VM_Load<uint64_t>(sp);
    uint64_t kind = VM_Load<uint64_t>(sp + 8);
    asm("" : "+r"(payload), "+r"(kind));   // or the compiler joins them into one 16-byte load
    if (VM_RETURNS_DIRECTLY()) [[likely]]
        VM_RETURN_DIRECTLY(payload, kind);
    // The direct way needs no room: the value takes the place of the arguments, or of the
    // record, above the stack the caller's call found room under.
    if (context->depth <= 0 || !VM_ROOM_FOR(16)) goto handler;
    context->handlerIndex = static_cast<int32_t>(ip - context->instructions) + 1;
    context->mark = ip->pc;
    context->pc = ip->next;
    cache.ShowFrames(context);
    cache.PublishArguments();
    sp = VM_ReturnFromFrame(context);
    cache.Load(context, budget);
    ip = context->instructions + context->handlerIndex;
    inlineRun = nullptr;
    sp -= 16;
    VM_Store(sp, payload);
    VM_Store(sp + 8, kind);
    goto* kForms[ip->form];
}

    // The value is read before the frame is left: leaving it frees the locals and gives back the
    // arguments. Any other case runs the push, then the return, by their own forms.
returnPushed: {
    const ScriptValue* const value = cache.PlainPushed(*ip);
    if (!value || !VM_RETURNS_DIRECTLY()) VM_SINGLE();
    uint64_t payload = VM_Load<uint64_t>(reinterpret_cast<const uint8_t*>(value));
    uint64_t kind = VM_Load<uint64_t>(reinterpret_cast<const uint8_t*>(value) + 8);
    VM_RETURN_DIRECTLY(payload, kind);
}

    // Where the return cannot leave the direct way, the group pushes its result and ret.v runs.
pairArithmeticReturn: {
    double left = 0, right = 0, value;
    if (!cache.PeekVariable(ip[0], left) || !cache.PeekReal(ip[1], right) || !RealOperation(ip[2].detail, left, right, value))
        VM_SINGLE();
    if (!VM_RETURNS_DIRECTLY()) goto pairArithmetic;
    const ScriptValue result = ScriptValue::MakeReal(value);
    uint64_t payload, kind;
    std::memcpy(&payload, &result, 8);
    std::memcpy(&kind, reinterpret_cast<const uint8_t*>(&result) + 8, 8);
    VM_RETURN_DIRECTLY(payload, kind);
}

    // Where the operands are not both real locals, or the return cannot leave the direct way, the
    // group's instructions run one by one.
localsArithmeticReturn: {
    const uint32_t a = static_cast<uint32_t>(ip[0].detail);
    const uint32_t b = static_cast<uint32_t>(ip[1].detail);
    if (a >= cache.localCount || b >= cache.localCount) VM_SINGLE();
    const ScriptValue* const locals = cache.locals;
    double value;
    if ((locals[a].kindWord | locals[b].kindWord) != ValueKind::Real ||
        !RealOperation(ip[2].detail, locals[a].real, locals[b].real, value) || !VM_RETURNS_DIRECTLY())
        VM_SINGLE();
    const ScriptValue result = ScriptValue::MakeReal(value);
    uint64_t payload, kind;
    std::memcpy(&payload, &result, 8);
    std::memcpy(&kind, reinterpret_cast<const uint8_t*>(&result) + 8, 8);
    VM_RETURN_DIRECTLY(payload, kind);
}

    // localsArithmetic's result taken by the arithmetic of the value below it and stored, as
    // arithmeticStoreLocal stores reals: nothing is written unless both operations give reals.
    // (Its place among the labels was measured: beside localsArithmetic, or last, it moved the
    // other loops' code enough to slow the sort and the calls by 3-10%.)
stackLocalsArithmeticStore: {
    const uint32_t a = static_cast<uint32_t>(ip[0].detail);
    const uint32_t b = static_cast<uint32_t>(ip[1].detail);
    const uint32_t c = static_cast<uint32_t>(ip[4].detail);
    if (a >= cache.localCount || b >= cache.localCount || c >= cache.localCount) VM_SINGLE();
    ScriptValue* const locals = cache.locals;
    double right, value;
    if (locals[a].kindWord != ValueKind::Real || locals[b].kindWord != ValueKind::Real || locals[c].NeedsRelease() ||
        VM_Load<uint32_t>(sp + offsetof(ScriptValue, kindWord)) != ValueKind::Real ||
        !RealOperation(ip[2].detail, locals[a].real, locals[b].real, right) ||
        !RealOperation(ip[3].detail, VM_Load<double>(sp), right, value))
        VM_SINGLE();
    locals[c] = ScriptValue::MakeReal(value);
    sp += 16;
    ip += 4;
    VM_NEXT();
}

returnArithmetic: {
    uint8_t* const left = sp + 16;
    double value;
    if (VM_Load<uint32_t>(sp + offsetof(ScriptValue, kindWord)) != ValueKind::Real ||
        VM_Load<uint32_t>(left + offsetof(ScriptValue, kindWord)) != ValueKind::Real ||
        !RealOperation(ip->detail, VM_Load<double>(left), VM_Load<double>(sp), value) || !VM_RETURNS_DIRECTLY())
        VM_SINGLE();
    const ScriptValue result = ScriptValue::MakeReal(value);
    uint64_t payload, kind;
    std::memcpy(&payload, &result, 8);
    std::memcpy(&kind, reinterpret_cast<const uint8_t*>(&result) + 8, 8);
    VM_RETURN_DIRECTLY(payload, kind);
}

returnDirectly: {
    uint8_t* const record = cache.frame;
    const VMFrame& frame = *std::launder(reinterpret_cast<const VMFrame*>(record));
    ip = frame.returnInstruction;
    // The caller's record and locals as the record keeps them, taken before the frame is left
    // (which gives back the callee's locals, never the caller's): what the caller's next
    // instruction does with its locals then waits on no copy of them.
    cache.LoadLocals(const_cast<uint8_t*>(cache.stackEnd) - frame.callerFrameDistance, frame.caller);
    --context->depth;
    sp = VM_LeaveFrame(context, record, cache.stackEnd, cache.stackFramesCounted);
    // The caller's arguments lie just above its record, which counts them.
    cache.frameArguments.values = reinterpret_cast<ScriptValue*>(cache.frame + kVMFrameSize);
    cache.frameArguments.count = std::launder(reinterpret_cast<const VMFrame*>(cache.frame))->argumentCount;
    inlineRun = ip - 1;
    sp -= 16;
    VM_Store(sp, returnPayload);
    VM_Store(sp + 8, returnKind);
    goto* kForms[ip->form];
}

    // A run of pushes of locals and the call of a built-in that runs no script code, as one step:
    // the call asked of the built-in's quick form first, or else the run's copies lent to the
    // call, then the call as the call's form makes it, its count known. kArguments: the run's
    // pushes (LentCall), or all but the first (LentThenCall). They stand last in the loop: in the
    // middle of it they moved the code of other rows' forms.
    // VM_LENT_CALL_LENDS alone: a call whose quick form was asked already (BuiltinCallRuns passed).
#define VM_LENT_CALL_LENDS(kPushes, kArguments, kDropsResult)                                    \
    /* Lent only to a row marked as running no script code as it runs now. */                    \
    if (!InstructionAhead<kPushes>(ip).builtinRow->runsNoScript ||                                \
        !LendLocals<kPushes, (kArguments < kPushes)>(ip, sp, cache))                             \
        VM_SINGLE();                                                                             \
    ip += kPushes;                                                                               \
    VM_BUILTIN_CALL((CallBuiltinInline<kArguments, kDropsResult, true>(context, ip, sp, cache, interpreter)))
#define VM_LENT_CALL(kPushes, kArguments, kDropsResult)                                          \
    if (!BuiltinCallRuns(InstructionAhead<kPushes>(ip), sp, cache))                              \
        VM_SINGLE();                                                                             \
    switch (QuickLentCall<kPushes, kArguments, kDropsResult>(ip, sp, cache)) {                   \
    case QuickCallEnd::Pushed: ip += kPushes; VM_NEXT();                                         \
    case QuickCallEnd::Dropped: ip += kPushes + 1; VM_NEXT();                                    \
    case QuickCallEnd::NotAnswered: break;                                                       \
    }                                                                                            \
    VM_LENT_CALL_LENDS(kPushes, kArguments, kDropsResult)
lentCall3:
    VM_LENT_CALL(3, 3, false);
lentCallDropped3:
    VM_LENT_CALL(3, 3, true);
lentCallDropped4:
    VM_LENT_CALL(kFourArguments, kFourArguments, true);
lentThenCall3:
    VM_LENT_CALL(3, 2, false);
lentThenCall3Lends:
    VM_LENT_CALL_LENDS(3, 2, false);
    // As arithmeticStoreLocal stores reals: nothing is written unless the operation gives a real.
lentThenCallStore3: {
    const VMDecodedInstruction& call = InstructionAhead<3>(ip);
    if (!BuiltinCallRuns(call, sp, cache)) VM_SINGLE();
    if (LentSumAnswered(ip, cache)) [[likely]] {
        ip += 5;
        VM_NEXT();
    }
    const BuiltinQuickForm quick = call.builtinRow->quick;
    if (quick == nullptr || static_cast<uint32_t>(ip->runTopSlot) >= cache.localCount || !VM_ROOM_FOR(32))
        goto lentThenCall3;
    // The push below is read where it lies: the form changes no local.
    const ScriptValue& below = cache.locals[ip[0].detail];
    if (below.kindWord != ValueKind::Real)
        goto lentThenCall3;
    const ScriptValue& key = cache.locals[ip[1].detail];
    // With the frame's cells in place, a store past them is the handler's (LocalForStore finds none).
    const auto store = static_cast<uint32_t>(ip[5].detail);
    ScriptValue& result = *reinterpret_cast<ScriptValue*>(sp - 32);
    ClearToRealZero(result);
    if (!quick(&result, cache.locals[ip[2].detail], key, key, key)) [[unlikely]]
        goto lentThenCall3Lends;
    if (result.kindWord == ValueKind::Real && store < cache.localCount && !cache.locals[store].NeedsRelease()) [[likely]] {
        // The sum, the commonest, apart: RealOperation's result taken by address would go through
        // memory on its way to the store.
        const double found = result.real;
        double value;
        if (ip[4].detail == static_cast<int32_t>(VMOp::Add)) [[likely]] {
            cache.locals[store] = ScriptValue::MakeReal(below.real + found);
            ip += 5;
            VM_NEXT();
        }
        if (RealOperation(ip[4].detail, below.real, found, value)) {
            cache.locals[store] = ScriptValue::MakeReal(value);
            ip += 5;
            VM_NEXT();
        }
    }
    // Pushed as LentThenCall3 leaves them, for the arithmetic's own form.
    VM_PushValue(sp, below);
    sp -= 32;
    ip += 3;
    VM_NEXT();
}
    // The pass's record of the constant, taken only while the cache is the installed host's.
pushConstantText: {
    CountedString* const record = VM_CachedConstantString(ip->detail, VM_Host().Stamp());
    if (record == nullptr || !VM_ROOM_FOR(16)) VM_SINGLE();
    ++record->refCount;
    // As conv.s.v makes it of the pushed record.
    ScriptValue text = ScriptValue::MakeUndefined();
    text.str = record;
    text.kindWord = ValueKind::String;
    sp = VM_PushValue(sp, text);
    ip += 1;
    VM_NEXT();
}

    // As set.v.v compares two texts (VM_DoSet): the text below against the constant; the text
    // below is given back, and the constant, never pushed, keeps its count.
constantTextCompareBranch: {
    const CountedString* const constant = VM_CachedConstantString(ip->detail, VM_Host().Stamp());
    ScriptValue below = VM_Load<ScriptValue>(sp);
    if (constant == nullptr || !below.Is(ValueKind::String) || !VM_BRANCH_INLINE()) VM_SINGLE();
    ++interpreter.branchCount;
    const bool answer = CompareAnswer(ip[2].detail, VM_CompareTexts(below.str, constant), 0.0);
    ReleaseText(below);
    sp += 16;
    ip += 3;
    if (answer == (ip->single == VMForm::BranchTrue)) VM_BRANCH_TAKEN();
    VM_NEXT();
}
#undef VM_LENT_CALL
#undef VM_LENT_CALL_LENDS
#undef VM_BUILTIN_CALL
#undef VM_AFTER_BUILTIN

    // Two locals and a constant through two arithmetic instructions, stored to a local: each
    // form knows its shape and its constant's kind (TwoArithmeticValue).
#define VM_TWO_ARITHMETIC_STORE(kConstantFirst, kInt)                                  \
    do {                                                                               \
        ScriptValue* cell;                                                             \
        double value;                                                                  \
        if (!TwoArithmeticValue<kConstantFirst, kInt>(ip, cache, cell, value))         \
            VM_SINGLE();                                                               \
        *cell = ScriptValue::MakeReal(value);                                          \
        ip += 5;                                                                       \
        VM_NEXT();                                                                     \
    } while (false)
localsIntArithmeticStore:
    VM_TWO_ARITHMETIC_STORE(false, true);
localsDoubleArithmeticStore:
    VM_TWO_ARITHMETIC_STORE(false, false);
localIntThenLocalStore:
    VM_TWO_ARITHMETIC_STORE(true, true);
localDoubleThenLocalStore:
    VM_TWO_ARITHMETIC_STORE(true, false);
#undef VM_TWO_ARITHMETIC_STORE

    // The element as readElementByLocal finds it, a plain one, over a local that holds nothing to
    // give back: the whole value, flags and all, as the push and the pop move it.
elementByLocalToLocal: {
    const ScriptValue* const index = cache.Local(ip[0].detail);
    ScriptValue* const cell = cache.Local(ip[3].detail);
    if (!index || index->kindWord != ValueKind::Real || !cell || cell->NeedsRelease()) VM_SINGLE();
    const ScriptValue* const element = LocalElement(cache.Local(ip[2].detail), Real_TruncateToInt32(index->real));
    if (!element || !IsPlain(*element)) VM_SINGLE();
    std::memcpy(static_cast<void*>(cell), element, sizeof(ScriptValue));
    ip += 3;
    VM_NEXT();
}

localToLocal: {
    const ScriptValue* const from = cache.Local(ip[0].detail);
    ScriptValue* const cell = cache.Local(ip[1].detail);
    if (!from || !IsPlain(*from) || !cell || cell->NeedsRelease()) VM_SINGLE();
    std::memcpy(static_cast<void*>(cell), from, sizeof(ScriptValue));
    ip += 1;
    VM_NEXT();
}

    // As pairCompareBranch, the locals read from the frame at once.
localsCompareBranch: {
    const auto a = static_cast<uint32_t>(ip[0].detail);
    const auto b = static_cast<uint32_t>(ip[1].detail);
    if (!VM_BRANCH_INLINE() || a >= cache.localCount || b >= cache.localCount ||
        (cache.locals[a].kindWord | cache.locals[b].kindWord) != ValueKind::Real)
        VM_SINGLE();
    ++interpreter.branchCount;
    const double d = cache.locals[a].real - cache.locals[b].real;
    const double epsilon = CoreSettings_Get().mathEpsilon;
    ip += 3;
    VM_COMPARE_BRANCH(ip[-1].detail, d, epsilon, localsCompareJumps, localsCompareGoesOn);
localsCompareJumps:
    VM_BRANCH_TAKEN();
localsCompareGoesOn:
    VM_NEXT();
}

    // As branchToCompare, onto a localsCompareBranch group.
branchToLocalsCompare: {
    const VMDecodedInstruction* const group = ip->branchTarget;
    const auto a = static_cast<uint32_t>(group[0].detail);
    const auto b = static_cast<uint32_t>(group[1].detail);
    if (!VM_TWO_BRANCHES_INLINE() || a >= cache.localCount || b >= cache.localCount ||
        (cache.locals[a].kindWord | cache.locals[b].kindWord) != ValueKind::Real)
        goto branch;
    interpreter.branchCount += 2;
    const double d = cache.locals[a].real - cache.locals[b].real;
    const double epsilon = CoreSettings_Get().mathEpsilon;
    ip = group + 3;
    VM_COMPARE_BRANCH(ip[-1].detail, d, epsilon, branchedLocalsCompareJumps, branchedLocalsCompareGoesOn);
branchedLocalsCompareJumps:
    VM_BRANCH_TAKEN();
branchedLocalsCompareGoesOn:
    VM_NEXT();
}

    // As computedIndexCompareBranch; where it goes on, the element compared, a real, is copied as
    // the copy group after the branch copies it, without finding it again. A copy that group would
    // not make at once is left to it.
computedIndexCompareThenCopy: {
    double right;
    if (!VM_BRANCH_INLINE()) VM_SINGLE();
    const ScriptValue* const element = ComputedIndexElementAt(ip, cache);
    if (!element || element->kindWord != ValueKind::Real || !cache.PeekVariable(ip[5], right)) VM_SINGLE();
    ++interpreter.branchCount;
    const double d = element->real - right;
    const double epsilon = CoreSettings_Get().mathEpsilon;
    ip += 7;
    VM_COMPARE_BRANCH(ip[-1].detail, d, epsilon, thenCopyJumps, thenCopyGoesOn);
thenCopyJumps:
    VM_BRANCH_TAKEN();
thenCopyGoesOn: {
    ++ip;
    const ScriptValue value = *element;
    const ScriptValue* const index = cache.Local(ip[5].detail);
    ScriptValue* const written = index && index->kindWord == ValueKind::Real
                                     ? WritableLocalElement(cache.Local(ip[7].detail), Real_TruncateToInt32(index->real))
                                     : nullptr;
    if (!written) {
        inlineRun = ip - 1;
        goto* kForms[ip->form];
    }
    std::memcpy(static_cast<void*>(written), &value, sizeof(ScriptValue));
    ip += 7;
    VM_NEXT();
}
}

    // A plain local over the element writeElementByLocal writes.
localToElementByLocal: {
    const ScriptValue* const from = cache.Local(ip[0].detail);
    const ScriptValue* const index = cache.Local(ip[1].detail);
    if (!from || !IsPlain(*from) || !index || index->kindWord != ValueKind::Real) VM_SINGLE();
    const ScriptValue value = *from;
    ScriptValue* const element = WritableLocalElement(cache.Local(ip[3].detail), Real_TruncateToInt32(index->real));
    if (!element) VM_SINGLE();
    std::memcpy(static_cast<void*>(element), &value, sizeof(ScriptValue));
    ip += 3;
    VM_NEXT();
}

    // The next instance of a with-block's snapshot, as the handler's popenv visits it: the
    // handler takes the block's end, a two-instance block's waiting instance, a block of another
    // frame and the branches that pump messages or count against a budget.
popEnv: {
    if (!VM_BRANCH_INLINE() || context->withCount == 0) goto handler;
    VMWithRecord& record = context->withRecords[context->withCount - 1];
    CInstance* const* const cursor = record.iterator.cursor;
    if (record.frameDepth != context->depth || record.waiting != nullptr || cursor == nullptr || cursor[-1] == nullptr)
        goto handler;
    record.iterator.cursor = cursor - 1;
    context->self = cursor[-1];
    ++interpreter.branchCount;
    VM_BRANCH_TAKEN();
}

    // A built-in variable of self, an instance, read by its row's getter as the handler reads it;
    // a read that fails or leaves nothing gives the handler's messages. A getter that stops or
    // moves the run, or runs code of its own, has the loop read its state again.
pushSelfBuiltin: {
    CInstance* const self = context->self;
    const BuiltinVariable* const row = SelfBuiltinRow(*ip, self, cache.objectModel);
    if (row == nullptr || row->getter == nullptr || !VM_ROOM_FOR(16)) goto handler;
    const BuiltinVariableGetter getter = row->getter;
    cache.ShowForCall(context, ip);
    ScriptValue result = ScriptValue::MakeUnset();
    const bool read = getter(self, NoArrayIndex, &result);
    if (!read || result.Is(ValueKind::Unset)) [[unlikely]] {
        sp = VM_FinishSelfVariableRead(ip->word, sp, ip->operand, context, read, result);
        goto handled;
    }
    sp = VM_PushValue(sp, result);
    if (context->handlerIndex != ip->nextIndex || interpreter.runEvents != cache.runEvents) [[unlikely]]
        goto handled;
    VM_NEXT();
}

    // A built-in variable of self, an instance, written by its row's setter as the handler writes
    // it, the value taken off the stack and given back; a refused write gives the handler's message.
popSelfBuiltin: {
    CInstance* const self = context->self;
    const BuiltinVariable* const row = SelfBuiltinRow(*ip, self, cache.objectModel);
    if (row == nullptr || !row->canSet || row->setter == nullptr) goto handler;
    const BuiltinVariableSetter setter = row->setter;
    cache.ShowForCall(context, ip);
    // Taken in two halves, as popLocal takes its value.
    uint64_t payload = VM_Load<uint64_t>(sp);
    uint64_t kind = VM_Load<uint64_t>(sp + 8);
    asm("" : "+r"(payload), "+r"(kind));
    ScriptValue value;
    std::memcpy(static_cast<void*>(&value), &payload, 8);
    std::memcpy(reinterpret_cast<uint8_t*>(&value) + 8, &kind, 8);
    sp += 16;
    const bool written = setter(self, NoArrayIndex, &value);
    if (!written) [[unlikely]] {
        VM_ReportSelfVariableWriteRefused(ip->word, sp, ip->operand, context);
        value.Release();
        goto handled;
    }
    if (value.NeedsRelease()) [[unlikely]]
        value.Release();
    if (context->handlerIndex != ip->nextIndex || interpreter.runEvents != cache.runEvents) [[unlikely]]
        goto handled;
    VM_NEXT();
}

    // A plain value over a plain value in a variable of self that exists, as its assignment
    // copies it; the handler writes the rest (and makes a variable not there yet).
    // As pushSelf, the step's arithmetic and popSelf run it, for a real: no value stands on the stack.
selfConstantStep: {
    QMObjectBase* const self = context->self;
    if (cache.objectModel || self == nullptr || (self->SlotCount() == 0 && self->m_variables != nullptr))
        VM_SINGLE();
    ScriptValue* const cell = self->PeekSlot(ip->detail);
    if (cell == nullptr || cell->kindWord != ValueKind::Real) VM_SINGLE();
    *cell = ScriptValue::MakeReal(cell->real + ip->addend);
    ip += 3;
    VM_NEXT();
}

    // The element computedIndexElement finds, added to the local as the sum and its store give it.
localPlusComputedElement: {
    const uint32_t slot = static_cast<uint32_t>(ip->detail);
    if (slot >= cache.localCount || cache.locals[slot].kindWord != ValueKind::Real) VM_SINGLE();
    const ScriptValue* const element = ComputedIndexElementAt(ip + 1, cache);
    if (!element || element->kindWord != ValueKind::Real) VM_SINGLE();
    cache.locals[slot] = ScriptValue::MakeReal(cache.locals[slot].real + element->real);
    ip += 7;
    VM_NEXT();
}

    // The element at the group's packed index, pushed as pushLocalElement pushes it.
packedIndexElement: {
    int32_t index;
    const VMDecodedInstruction* element;
    if (!PackedIndexOf(ip, cache.locals, cache.localCount, index, element)) VM_SINGLE();
    const ScriptValue* const cell = LocalElement(cache.Local(element->detail), index);
    if (!cell || !VM_ROOM_FOR(16) || !TakeInlineCopy(*cell)) VM_SINGLE();
    sp = VM_PushValue(sp, *cell);
    ip = element;
    VM_NEXT();
}

    // The value on top stored at the group's packed index as popLocalElement stores it, taken in
    // two halves as popLocal takes its value.
packedIndexStore: {
    int32_t index;
    const VMDecodedInstruction* element;
    uint64_t payload = VM_Load<uint64_t>(sp);
    uint64_t kind = VM_Load<uint64_t>(sp + 8);
    asm("" : "+r"(payload), "+r"(kind));
    if (KindNeedsRelease(kind) || !PackedIndexOf(ip, cache.locals, cache.localCount, index, element)) VM_SINGLE();
    ScriptValue* const cell = WritableLocalElement(cache.Local(element->detail), index);
    if (!cell) VM_SINGLE();
    std::memcpy(static_cast<void*>(cell), &payload, 8);
    std::memcpy(reinterpret_cast<uint8_t*>(cell) + 8, &kind, 8);
    sp += 16;
    ip = element;
    VM_NEXT();
}

    // Wrapping as 32-bit arithmetic does, the result where the left operand began.
arithmeticIntInt: {
    const uint32_t right = static_cast<uint32_t>(VM_Load<int32_t>(sp));
    const uint32_t left = static_cast<uint32_t>(VM_Load<int32_t>(sp + 4));
    const uint32_t value = ip->detail == static_cast<int32_t>(VMOp::Add)   ? left + right
                           : ip->detail == static_cast<int32_t>(VMOp::Sub) ? left - right
                                                                            : left * right;
    sp += 4;
    VM_Store(sp, static_cast<int32_t>(value));
    VM_NEXT();
}

end:
    cache.ShowFrames(context);
    cache.PublishArguments();
    context->handlerIndex = static_cast<int32_t>(ip - context->instructions) + 1;
    if (inlineRun) {
        context->mark = inlineRun->pc;
        context->pc = ip == inlineRun + 1 ? inlineRun->next : VM_CodeSize(context);
    }
    return sp;

#undef VM_ROOM_FOR
#undef VM_BRANCH_INLINE
#undef VM_TWO_BRANCHES_INLINE
#undef VM_NEXT
#undef VM_BRANCH_TAKEN
#undef VM_SINGLE
#undef VM_COMPARE_CASE
#undef VM_COMPARE_BRANCH
#undef VM_RETURNS_DIRECTLY
#undef VM_RETURN_DIRECTLY
}
