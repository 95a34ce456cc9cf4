/*
 * Walks the reachable paths of one code entry on a model of the stack, a Shape with one byte per
 * 4-byte cell, and answers an empty string or the first fault met. Run numbers the instructions
 * and marks the places where paths can meet, FindExceptionEntries adds the catch and finally
 * positions, and then pairs of position and shape are taken from a work list. Step applies one
 * instruction to the shape; Reach stores the shape at a marked place and compares later arrivals
 * with it. All marks must be set before the first Reach, because a place without a mark keeps no
 * shape.
 */
#include "script/bytecode/code_verifier.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "core/builtin_registry.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_object_arithmetic.h"
#include "core/variable_access.h"
#include "script/bytecode/vm_arithmetic.h"

namespace {

// What a 4-byte cell of the stack holds. A variable is four cells, its first part on top.
enum Cell : uint8_t { Number, StringHandle, WithFrame, Variable0, Variable1, Variable2, Variable3 };

// 65536 / 4 = 16384 cells, room for 4096 variables. Depths in this code are counted in cells, not
// bytes.
constexpr size_t kCellLimit = kVMVerifiedStackLimit / 4;
// The shapes kept at branch targets of one entry, in cells: bounds the check's own memory.
constexpr size_t kStoredCellBudget = size_t(1) << 24;

// Targets are signed 64-bit sums, so a branch to before the code stays negative instead of
// wrapping, and no position plus offset can come near this value.
constexpr int64_t kNoTarget = INT64_MIN;
// Set in a PushEnv word whose target is taken from the stack as a variable; clear when it is taken
// as an int.
constexpr uint32_t kObjectTargetBit = 1u << 23;
// A PopEnv with this type byte drops the with-frame and has no way back to the body.
constexpr uint32_t kBreakOutTypeByte = 0xF0;

using Shape = std::vector<uint8_t>;

// The code bytes are not copied and must outlive the object. Positions are byte offsets from the
// start of the code, while slots count words from the entry: with entry 8, position 20 is slot 3.
class Verifier {
public:
    Verifier(const uint8_t* code, uint32_t length, uint32_t entry, bool oldOpcodes)
        : m_code(code), m_length(length), m_entry(entry), m_old(oldOpcodes)
    {
    }

    // Faults are string literals, never null and never freed; callers test the first character.
    const char* Run(VMVerifiedCode* out);

private:
    // Old words are renumbered at each read, so the rest of the class knows a single set of
    // opcodes. Operands are data and are read as they stand.
    uint32_t Word(uint32_t at) const
    {
        const uint32_t word = VM_LoadWord(m_code + at);
        return m_old ? VM_RenumberOldWord(word) : word;
    }
    // Reads the word after the instruction word, so callers test VM_HasOperand first.
    uint32_t Operand(uint32_t at) const { return VM_LoadWord(m_code + at + 4); }

    bool Pop(Shape& s, uint32_t type);
    bool Push(Shape& s, uint32_t type);
    bool ElementAt(const Shape& s, size_t top, uint32_t type) const;
    bool Reference(Shape& s, uint32_t word, uint32_t at);
    // targetShape is written only when a target is set; otherwise it may still hold the shape of
    // an earlier branch.
    const char* Step(uint32_t at, Shape& s, bool& fallsThrough, int64_t& target, Shape& targetShape);
    const char* Reach(uint32_t pc, const Shape& s, bool viaBranch);
    bool ConstantPush(uint32_t at, uint32_t convAt, int64_t& value) const;
    void FindExceptionEntries(const std::vector<uint32_t>& starts);

    const uint8_t* m_code;
    uint32_t m_length;
    uint32_t m_entry;
    bool m_old;
    std::vector<int32_t> m_index;   // per word from the entry: instruction number, -1 inside an instruction
    // Per word from the entry: paths may meet here, so the straight walk stops and Reach takes
    // over.
    std::vector<bool> m_isTarget;
    std::vector<bool> m_done;
    // The shape of the first arrival at each marked position, by byte offset.
    std::unordered_map<uint32_t, Shape> m_stored;
    size_t m_storedCells = 0;
    std::vector<std::pair<uint32_t, Shape>> m_work;
    // Flag bits by instruction number, not by word.
    std::vector<int8_t> m_valueOnTop;
    std::vector<uint32_t> m_exceptionEntries;
};

// Gives 0 for a type of no size on the stack; Pop then succeeds and takes nothing.
int32_t CellsOf(uint32_t type) { return VM_StackElementSize(type) / 4; }

bool IsVariableAt(const Shape& s, size_t top)
{
    // `top` counts cells from the top of the stack: the element's first part lies there.
    if (top + 4 > s.size())
        return false;
    // With 8 cells and `top` 4, i is 3, and cells 3, 2, 1, 0 must be Variable0 to Variable3.
    // Testing all four parts refuses a variable that was cut or shifted by a raw cell move.
    const size_t i = s.size() - 1 - top;
    return s[i] == Variable0 && s[i - 1] == Variable1 && s[i - 2] == Variable2 && s[i - 3] == Variable3;
}

bool Verifier::ElementAt(const Shape& s, size_t top, uint32_t type) const
{
    const int32_t cells = CellsOf(type);
    // Must come before the index is formed, which would wrap on a stack that is too short.
    if (top + size_t(cells) > s.size())
        return false;
    if (type == VMType::Variable)
        return IsVariableAt(s, top);
    const size_t i = s.size() - 1 - top;
    // Numeric types are not told apart: two Number cells pass as any numeric type of two cells. A
    // with-frame matches no type, so typed pops cannot take it.
    for (int32_t k = 0; k < cells; ++k)
        if (s[i - size_t(k)] != (type == VMType::String ? StringHandle : Number))
            return false;
    return true;
}

bool Verifier::Pop(Shape& s, uint32_t type)
{
    // On failure the shape is left as it was.
    if (!ElementAt(s, 0, type))
        return false;
    s.resize(s.size() - size_t(CellsOf(type)));
    return true;
}

bool Verifier::Push(Shape& s, uint32_t type)
{
    if (type == VMType::Variable) {
        // The last part goes in first, so that Variable0 ends on top, where IsVariableAt looks for
        // it.
        s.insert(s.end(), {Variable3, Variable2, Variable1, Variable0});
    } else if (type == VMType::String || type == VMType::DebugString) {
        s.push_back(StringHandle);
    } else {
        s.insert(s.end(), size_t(CellsOf(type)), Number);
    }
    // The cells are already added when this answers false; the walk ends with a fault then, so the
    // oversized shape is not used again.
    return s.size() <= kCellLimit;
}

// The operands a variable reference takes off the stack: the array index and the instance, as its
// operand says, then the object values of the object-model scopes named in the word.
bool Verifier::Reference(Shape& s, uint32_t word, uint32_t at)
{
    int32_t code = VM_Immediate(word);
    if (VM_HasOperand(word)) {
        const uint32_t bits = Operand(at);
        // The array index lies above the instance and so comes off first.
        if (!(bits & kVMVarNoArrayIndex) && !Pop(s, VMType::Int))
            return false;
        if (!(bits & kVMVarInstanceInWord)) {
            // An instance taken from the stack is an int and ends the reference: the object scopes
            // below are recognised only from the word itself.
            if (!Pop(s, VMType::Int))
                return false;
            return true;
        }
        // Must be added before the comparison below, which needs the final instance id.
        if (bits & kVMVarInstanceIdBias)
            code += kFirstInstanceId;
    }
    // A word without an operand comes straight here with its immediate as the scope. The keyed
    // scope takes two variables, the property scope one, any other none.
    const int32_t objects = code == VMInstance::ObjectKeyed ? 2 : code == VMInstance::ObjectProperty ? 1 : 0;
    for (int32_t i = 0; i < objects; ++i)
        if (!Pop(s, VMType::Variable))
            return false;
    return true;
}

bool StorableType(uint32_t type)
{
    // The value types for which a Pop word takes a value off the stack. For another type Step ends
    // the instruction without taking one.
    return type == VMType::Double || type == VMType::Int || type == VMType::Long || type == VMType::Bool ||
           type == VMType::Variable || type == VMType::String;
}

// Moves the top `count` cells below the `below` cells under them.
void MoveDown(Shape& s, size_t count, size_t below)
{
    // Both runs are copied out first because their old and new places overlap. With count 1 and
    // below 2, the cells a b c (c on top) become c a b. Callers make sure that count + below cells
    // exist.
    const size_t top = s.size();
    Shape moved(s.end() - long(count), s.end());
    Shape under(s.end() - long(count + below), s.end() - long(count));
    std::copy(moved.begin(), moved.end(), s.begin() + long(top - count - below));
    std::copy(under.begin(), under.end(), s.begin() + long(top - below));
}

constexpr const char* kTypeFault = "an instruction takes from the stack what its types do not say lies there";
constexpr const char* kFormFault = "an instruction has a form the interpreter does not run";
constexpr const char* kDeepFault = "the stack grows deeper than code may take it";

// One instruction at `at` applied to the shape. On return: whether the next instruction follows,
// and the branch target (kNoTarget: none) with the shape it receives.
const char* Verifier::Step(uint32_t at, Shape& s, bool& fallsThrough, int64_t& target, Shape& targetShape)
{
    const uint32_t word = Word(at);
    const uint32_t opcode = VM_Opcode(word);
    const uint32_t first = VM_FirstType(word);
    const uint32_t second = VM_SecondType(word);
    fallsThrough = true;
    target = kNoTarget;
    // The offset counts words from the branch instruction itself: -3 at byte 40 leads to byte 28.
    auto branchTarget = [&]() { return int64_t(at) + 4 * int64_t(VM_BranchOffset(word)); };

    switch (opcode) {
    case VMOp::Push:
        // The operands of the reference come off before its value goes on, so pushing an array
        // element replaces index and instance by four cells.
        if (first == VMType::Variable) {
            if (!Reference(s, word, at))
                return kTypeFault;
        } else if (first == VMType::Immediate) {
            // the immediate itself
        } else if (first > VMType::DebugString) {
            return "";   // pushes nothing
        } else if (!VM_HasOperand(word)) {
            return kFormFault;   // its constant would be read from the words after it
        }
        return Push(s, first == VMType::Immediate ? VMType::Int : first) ? "" : kDeepFault;
    case VMOp::PushLocal:
    case VMOp::PushGlobal:
    case VMOp::PushBuiltin:
        // The variable's id is read from the word after the instruction word: a type without
        // operand bytes would leave that word outside the instruction (past the code's end when last).
        if (!VM_HasOperand(word) || VM_OperandSize(word) < 4)
            return kFormFault;
        return Push(s, VMType::Variable) ? "" : kDeepFault;
    case VMOp::PushShort:
        return Push(s, VMType::Int) ? "" : kDeepFault;
    case VMOp::Pop:
        // This form stores nothing but rearranges cells: the low byte says how many cells the top
        // element moves beneath, the next byte how many cells are dropped or added afterwards.
        if (first == VMType::Immediate) {
            const int32_t cells = CellsOf(second);
            // Read as signed, so 0x04 moves the element under four cells, while 0xFC is -4 and
            // moves nothing.
            const int32_t below = static_cast<int8_t>(word & 0xFF);
            if (cells > 0 && below > 0) {
                if (size_t(cells) + size_t(below) > s.size())
                    return kTypeFault;
                MoveDown(s, size_t(cells), size_t(below));
            }
            // Positive drops cells, negative adds number cells: 0xFE is -2 and adds two.
            const int32_t shift = static_cast<int8_t>((word >> 8) & 0xFF);
            if (shift > 0) {
                if (size_t(shift) > s.size())
                    return kTypeFault;
                s.resize(s.size() - size_t(shift));
            } else if (shift < 0) {
                s.insert(s.end(), size_t(-shift), Number);
            }
            return s.size() <= kCellLimit ? "" : kDeepFault;
        }
        // A form or value type the interpreter refuses when run (with an error) stops there.
        if (first == VMType::Int) {
            if (!StorableType(second))
                return "";
            // Here the value lies above the operands of the reference; in the variable form below
            // it lies under them. Swapping the two calls would test the wrong cells.
            return Pop(s, second) && Reference(s, word, at) ? "" : kTypeFault;
        }
        if (first != VMType::Variable)
            return "";
        if (!Reference(s, word, at))
            return kTypeFault;
        // A declaration takes no value, only the operands of its reference.
        if (second == VMType::Declare)
            return "";
        // A delete takes no value either, but leaves its result as a variable.
        if (second == VMType::Delete)
            return Push(s, VMType::Variable) ? "" : kDeepFault;
        if (!StorableType(second))
            return "";
        return Pop(s, second) ? "" : kTypeFault;
    case VMOp::Dup: {
        const uint32_t type = VM_TypeByte(word);
        if ((word & 0x8000u) == 0 && (word & 0x7F00u) != 0) {
            // The exchange of two runs of variables; anything else leaves the stack alone.
            if (type != VMType::Variable)
                return "";
            // Bits 4-7 count the variables on top, bits 0-3 those beneath: 0x21 moves two
            // variables (8 cells) under one (4 cells).
            const size_t top = 4 * ((word >> 4) & 0xFu);
            const size_t below = 4 * (word & 0xFu);
            // An empty or too long exchange does nothing when run, so the shape stays and the path
            // goes on.
            if (top == 0 || below == 0 || top + below > s.size())
                return "";
            // Every variable of both runs must be whole, or the move would carry loose cells along
            // as if they were values.
            for (size_t k = 0; k < (top + below) / 4; ++k)
                if (!IsVariableAt(s, 4 * k))
                    return kTypeFault;
            MoveDown(s, top, below);
            return "";
        }
        const int32_t cells = type < 16 ? CellsOf(type) : 0;
        if (cells == 0)
            return "";
        const size_t n = word & 0x7FFFu;
        if (word & 0x8000u) {
            // Bit 15 set copies one element from n elements down: n = 0 repeats the top one, n = 2
            // with variables starts 8 cells below the top.
            const size_t from = n * size_t(cells);
            if (from + size_t(cells) > s.size())
                return "";
            if (!ElementAt(s, from, type))
                return kTypeFault;
            return Push(s, type) ? "" : kDeepFault;
        }
        // Without bit 15 the field holds the number of elements less one: 0 means one element, 3
        // means four.
        const size_t count = n + 1;
        if (count * size_t(cells) > s.size())
            return "";
        if (count * size_t(cells) > kCellLimit)
            return kDeepFault;
        for (size_t k = 0; k < count; ++k)
            if (!ElementAt(s, k * size_t(cells), type))
                return kTypeFault;
        s.insert(s.end(), s.end() - long(count * size_t(cells)), s.end());
        return s.size() <= kCellLimit ? "" : kDeepFault;
    }
    case VMOp::Conv:
    case VMOp::Neg:
    case VMOp::Not:
        // Operands are taken by the types in the word, as in the plain form; only the type of the
        // result is found differently.
        if (VM_IsObjectModeWord(word)) {
            if (!Pop(s, first))
                return kTypeFault;
            return Push(s, VM_ObjectModeResultType(word)) ? "" : kDeepFault;
        }
        // Neg and Not keep type and size, so testing the element is enough and the shape does not
        // change.
        if (opcode != VMOp::Conv)
            return ElementAt(s, 0, first) ? "" : kTypeFault;
        if (first > VMType::String || second > VMType::String)
            return "";   // refused when run, the stack left alone
        if (!Pop(s, first))
            return kTypeFault;
        return Push(s, second) ? "" : kDeepFault;
    case VMOp::Mul:
    case VMOp::Div:
    case VMOp::Rem:
    case VMOp::Mod:
    case VMOp::Add:
    case VMOp::Sub:
    case VMOp::And:
    case VMOp::Or:
    case VMOp::Xor:
    case VMOp::Shl:
    case VMOp::Shr:
        // Types without elements take nothing; the result is that of a failed operation then.
        if (!Pop(s, first) || !Pop(s, second))
            return kTypeFault;
        if (VM_IsObjectModeWord(word))
            return Push(s, VM_ObjectModeResultType(word)) ? "" : kDeepFault;
        // The result type must be the one the interpreter really pushes; every later test on this
        // path builds on it.
        return Push(s, VM_BinaryResultType(opcode, first, second)) ? "" : kDeepFault;
    case VMOp::Set:
        if (!Pop(s, first) || !Pop(s, second))
            return kTypeFault;
        // Whatever the operand types, an int is left, which is what the conditional branches take.
        return Push(s, VMType::Int) ? "" : kDeepFault;
    case VMOp::BranchTrue:
    case VMOp::BranchFalse:
        if (!Pop(s, VMType::Int))
            return kTypeFault;
        target = branchTarget();
        // Copied after the condition is gone, so both ways go on with the same shape.
        targetShape = s;
        return "";
    case VMOp::Branch:
        fallsThrough = false;
        target = branchTarget();
        targetShape = s;
        return "";
    case VMOp::Call: {
        if (first == VMType::Variable) {
            // A function value: the callee, the `this` value, then the arguments give way to the result.
            const uint32_t values = 2 + VM_ImmediateUnsigned(word);
            // With three arguments five variables, 20 cells, come off and four cells go on.
            for (uint32_t i = 0; i < values; ++i)
                if (!Pop(s, VMType::Variable))
                    return kTypeFault;
            return Push(s, VMType::Variable) ? "" : kDeepFault;
        }
        if (first != VMType::Int || !VM_HasOperand(word))
            return "";   // refused when run, the stack left alone
        const uint32_t count = VM_ImmediateUnsigned(word);
        for (uint32_t i = 0; i < count; ++i)
            if (!Pop(s, VMType::Variable))
                return kTypeFault;
        return Push(s, VMType::Variable) ? "" : kDeepFault;
    }
    case VMOp::PushEnv:
        if (!Pop(s, (word & kObjectTargetBit) ? VMType::Variable : VMType::Int))
            return kTypeFault;
        // The frame is one cell of its own kind, so a PopEnv can tell whether the body left the
        // stack balanced.
        s.push_back(WithFrame);
        if (s.size() > kCellLimit)
            return kDeepFault;
        // The branch carries the frame as well, so a PopEnv finds it whether it is reached by the
        // branch or through the body.
        target = branchTarget();
        targetShape = s;
        return "";
    case VMOp::PopEnv:
        if (s.empty() || s.back() != WithFrame)
            return kTypeFault;
        if (VM_TypeByte(word) != kBreakOutTypeByte) {
            // Back to the body for the next instance, the frame kept.
            target = branchTarget();
            targetShape = s;
            // Other branches may lead exactly to the end of the code; the way back into a
            // with-block may not.
            if (target >= int64_t(m_length))
                return "a with-block's branch leads outside its code";
        }
        // Only the way onward loses the frame; targetShape was copied before.
        s.pop_back();
        return "";
    case VMOp::Ret: {
        fallsThrough = false;
        const uint32_t type = VM_TypeByte(word);
        if (type == VMType::Immediate || type > VMType::String)
            return "";   // undefined, or what lies on top unchanged
        // The value is tested but not removed, since the path ends here and Run still looks at the
        // shape.
        return ElementAt(s, 0, type) ? "" : kTypeFault;
    }
    case VMOp::Exit:
        fallsThrough = false;
        return "";
    default:   // popz, and break words below the debugger's
        // Words from here up leave the shape unchanged, whatever their number.
        if (word >= kVMBreakWord) {
            // The array-index check reads the int on top and leaves it.
            if ((word & 0xFFFFu) == kVMBreakArrayIndexCheck)
                return ElementAt(s, 0, VMType::Int) ? "" : kTypeFault;
            return "";
        }
        return Pop(s, first) ? "" : kTypeFault;
    }
}

// Arrives at pc with shape s: the first arrival keeps the shape (and queues pc when it came by a
// branch); a later one must bring the same shape.
const char* Verifier::Reach(uint32_t pc, const Shape& s, bool viaBranch)
{
    // Nothing runs at the end of the code, so paths may arrive there with different shapes.
    if (pc == m_length)
        return "";
    // The range tests must stand first: m_index has no slot for positions outside the entry.
    if (pc < m_entry || pc > m_length || m_index[(pc - m_entry) / 4] < 0)
        return "a branch leads into the middle of an instruction or outside its code";
    const size_t slot = (pc - m_entry) / 4;
    if (!m_isTarget[slot]) {
        if (viaBranch)
            return "a branch leads into the middle of an instruction or outside its code";
        // Only the first instruction of the entry gets here, because a fall-through calls Reach
        // for marked places alone. No second path can arrive, so no shape is kept.
        m_work.emplace_back(pc, s);
        return "";
    }
    auto found = m_stored.find(pc);
    if (found != m_stored.end())
        return found->second == s ? "" : "the stack differs where two paths meet";
    // The extra one makes targets with an empty stack count too. At the full depth of 16384 cells,
    // 1023 targets fit the budget.
    m_storedCells += s.size() + 1;
    if (m_storedCells > kStoredCellBudget)
        return kDeepFault;
    m_stored.emplace(pc, s);
    // Queued on the first arrival only, so the code after a target is walked once, with one shape.
    m_work.emplace_back(pc, s);
    return "";
}

const char* Verifier::Run(VMVerifiedCode* out)
{
    // Keeps the subtractions below from wrapping and the divisions by 4 exact. An entry equal to
    // the length passes and counts as empty code.
    if (m_entry > m_length || m_length % 4 != 0 || m_entry % 4 != 0)
        return "its first instruction lies outside its code";
    const size_t words = (m_length - m_entry) / 4;
    m_index.assign(words, -1);
    m_isTarget.assign(words, false);
    m_done.assign(words, false);
    int32_t count = 0;
    for (uint32_t at = m_entry; at < m_length;) {
        const uint32_t size = VM_InstructionSize(Word(at));
        // Written as a subtraction so that it cannot overflow. Later loops step by instruction
        // size and rely on each instruction ending inside the code.
        if (size > m_length - at)
            return "an instruction runs past the end of its code";
        m_index[(at - m_entry) / 4] = count++;
        at += size;
    }
    // Branch targets are the only places where paths meet.
    for (uint32_t at = m_entry; at < m_length; at += VM_InstructionSize(Word(at))) {
        const uint32_t word = Word(at);
        const uint32_t opcode = VM_Opcode(word);
        // Call has its number among the branching opcodes but carries no offset.
        if (opcode < VMOp::Branch || opcode > VMOp::PopEnv || opcode == VMOp::Call)
            continue;
        const int64_t target = int64_t(at) + 4 * int64_t(VM_BranchOffset(word));
        // A bad target is passed over here, not refused: it is a fault only when a path really
        // takes the branch, and Run and Reach find it then.
        if (target >= int64_t(m_entry) && target < int64_t(m_length) && (target - m_entry) % 4 == 0)
            m_isTarget[size_t(target - m_entry) / 4] = true;
    }
    m_valueOnTop.assign(size_t(count), 0);
    {
        std::vector<uint32_t> starts;
        for (uint32_t at = m_entry; at < m_length; at += VM_InstructionSize(Word(at))) starts.push_back(at);
        // Needs the finished m_index, and must add its marks before the walk so that code falling
        // into a catch position has its shape compared there.
        FindExceptionEntries(starts);
    }

    if (words == 0) {
        if (out) { out->valueOnTop.clear(); out->instructionCount = 0; }
        return "";
    }
    if (const char* fault = Reach(m_entry, Shape{}, false); *fault)
        return fault;
    // The catch and finally code of try blocks begins with the thrown value alone on the stack.
    for (uint32_t pc : m_exceptionEntries) {
        Shape thrown;
        Push(thrown, VMType::Variable);
        // A position named by two try blocks is listed twice; the second call meets an equal shape
        // and passes.
        if (const char* fault = Reach(pc, thrown, true); *fault)
            return fault;
        m_valueOnTop[size_t(m_index[(pc - m_entry) / 4])] |= kVMExceptionEntry;
    }
    Shape targetShape;
    while (!m_work.empty()) {
        uint32_t pc = m_work.back().first;
        Shape s = std::move(m_work.back().second);
        m_work.pop_back();
        for (;;) {
            const size_t slot = (pc - m_entry) / 4;
            // Each instruction is stepped at most once, which keeps loops finite and bounds the
            // walk by the size of the code.
            if (m_done[slot])
                break;
            m_done[slot] = true;
            const int32_t number = m_index[slot];
            const uint32_t word = Word(pc);
            const uint32_t next = pc + VM_InstructionSize(word);
            bool fallsThrough = false;
            int64_t target = kNoTarget;
            if (const char* fault = Step(pc, s, fallsThrough, target, targetShape); *fault)
                return fault;
            const bool ended = VM_Opcode(word) == VMOp::Exit || VM_Opcode(word) == VMOp::Ret;
            const uint32_t typeByte = VM_TypeByte(word);
            // A Ret of these types is marked by its type alone. Any other end of a run is marked
            // only if a whole variable lies on top.
            if (VM_Opcode(word) == VMOp::Ret && (typeByte <= VMType::String || typeByte == VMType::Immediate))
                m_valueOnTop[size_t(number)] |= kVMValueOnTop;
            else if (ended || (fallsThrough && next == m_length))
                m_valueOnTop[size_t(number)] |= IsVariableAt(s, 0) ? kVMValueOnTop : 0;
            if (target != kNoTarget) {
                // Must come before the cast to uint32_t, which would turn a negative target into a
                // large position.
                if (target < int64_t(m_entry) || target > int64_t(m_length))
                    return "a branch leads into the middle of an instruction or outside its code";
                // This branch can end the run itself, so the shape it carries decides. The bit set
                // for falling off the end is cleared first; the exception bit stays.
                if (target == int64_t(m_length)) {
                    m_valueOnTop[size_t(number)] &= ~kVMValueOnTop;
                    m_valueOnTop[size_t(number)] |= IsVariableAt(targetShape, 0) ? kVMValueOnTop : 0;
                }
                if (const char* fault = Reach(uint32_t(target), targetShape, true); *fault)
                    return fault;
            }
            if (!fallsThrough || next >= m_length)
                break;
            // The straight walk stops even if it is the first to arrive: Reach queues the place,
            // and the work list carries on from there.
            if (m_isTarget[(next - m_entry) / 4]) {
                if (const char* fault = Reach(next, s, false); *fault)
                    return fault;
                break;
            }
            pc = next;
        }
    }
    if (out) {
        // Filled only for sound code. Instructions that no path reaches keep 0.
        out->valueOnTop.assign(m_valueOnTop.begin(), m_valueOnTop.end());
        out->instructionCount = count;
    }
    return "";
}

// A constant pushed at `at` and made a variable by the conv at convAt.
bool Verifier::ConstantPush(uint32_t at, uint32_t convAt, int64_t& value) const
{
    const uint32_t word = Word(at);
    const uint32_t conv = Word(convAt);
    // Without this conv the hook would not receive the constant as a variable argument.
    if (VM_Opcode(conv) != VMOp::Conv || VM_SecondType(conv) != VMType::Variable)
        return false;
    if (VM_Opcode(word) == VMOp::PushShort) {
        value = VM_Immediate(word);
        return VM_FirstType(conv) == VMType::Int;
    }
    if (VM_Opcode(word) != VMOp::Push || !VM_HasOperand(word) || VM_FirstType(conv) != VM_FirstType(word))
        return false;
    if (VM_FirstType(word) == VMType::Int) {
        value = static_cast<int32_t>(Operand(at));
        return true;
    }
    // An instruction word and 8 bytes of constant, 12 in all, must lie inside the code.
    if (VM_FirstType(word) == VMType::Double && at + 12 <= m_length) {
        double d;
        const uint32_t parts[2] = {Operand(at), VM_LoadWord(m_code + at + 8)};
        std::memcpy(&d, parts, sizeof d);
        // The negated form also refuses NaN, and the range test must precede the cast, which is
        // undefined for values too large. 40.0 gives 40, 40.5 is refused; -1.0 passes here, but
        // FindExceptionEntries skips it as lying before the entry.
        if (!(d >= -1.0 && d < 2147483648.0) || d != static_cast<double>(static_cast<int64_t>(d)))
            return false;
        value = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

// A try block is entered by a call of "@@try_hook@@" with two constants: the finally position
// pushed first, the catch position on top. Each position that starts an instruction of this
// entry is where a thrown value arrives.
void Verifier::FindExceptionEntries(const std::vector<uint32_t>& starts)
{
    int32_t hookId = -1;
    if (!Code_Function_IdFromName("@@try_hook@@", hookId))
        return;
    // Four instructions must precede the call: push and conv of the finally position at i - 4 and
    // i - 3, then push and conv of the catch position at i - 2 and i - 1.
    for (size_t i = 4; i < starts.size(); ++i) {
        const uint32_t word = Word(starts[i]);
        if (VM_Opcode(word) != VMOp::Call || VM_FirstType(word) != VMType::Int || !VM_HasOperand(word) ||
            VM_ImmediateUnsigned(word) != 2 || static_cast<int32_t>(Operand(starts[i])) != hookId)
            continue;
        int64_t finallyAt = 0, catchAt = 0;
        if (!ConstantPush(starts[i - 4], starts[i - 3], finallyAt) || !ConstantPush(starts[i - 2], starts[i - 1], catchAt))
            continue;
        for (const int64_t pc : {catchAt, finallyAt}) {
            if (pc < int64_t(m_entry) || pc >= int64_t(m_length) || (pc - m_entry) % 4 != 0 ||
                m_index[size_t(pc - m_entry) / 4] < 0)
                continue;
            // Without the mark Reach would refuse the position, since it is announced there as a
            // branch target.
            m_isTarget[size_t(pc - m_entry) / 4] = true;
            m_exceptionEntries.push_back(uint32_t(pc));
        }
    }
}

}  // namespace

const char* VM_VerifyCode(const uint8_t* code, uint32_t length, uint32_t entry, bool oldOpcodes, VMVerifiedCode* out)
{
    // A fresh object for each entry, because Run does not clear the work list or the stored
    // shapes.
    Verifier verifier(code, length, entry, oldOpcodes);
    return verifier.Run(out);
}
