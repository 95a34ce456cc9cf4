#pragma once
// The bytecode instruction encoding shared by the loader, the interpreter, the listing and the
// assembler. Code is a block of little-endian 32-bit words; each instruction is one word,
// followed by one operand when bit 30 is set.
//
//   bits 0-15   immediate (signed 16-bit for most handlers): instance or scope of a variable
//               access, argument count of call, sub-function of break, counts of dup; set reads
//               bits 8-11 as the comparison kind
//   bits 0-22   branch form (bit 29 set): signed offset in words from the branch word itself
//   bits 16-19  first type (the operand's type, or the type of the element on top)
//   bits 20-23  second type (the type of the element below it, or the type converted to)
//   bits 24-28  opcode 0-31
//   bit  29     branch form
//   bit  30     an operand follows the word
//   bit  31     one-type form (only the first type is meaningful)
#include <cstdint>

namespace VMOp {
constexpr uint32_t Push = 0;          // push (0xC0) / pushv (0x80)
constexpr uint32_t PushLocal = 1;     // push.l (0xC1)
constexpr uint32_t PushGlobal = 2;    // push.g (0xC2)
constexpr uint32_t PushBuiltin = 3;   // push.b (0xC3)
constexpr uint32_t PushShort = 4;     // push.i (0x84)
constexpr uint32_t Pop = 5;           // pop (0x45) / popv (0x05)
constexpr uint32_t Dup = 6;           // dup (0x86)
constexpr uint32_t Conv = 7;          // conv (0x07)
constexpr uint32_t Mul = 8;
constexpr uint32_t Div = 9;
constexpr uint32_t Rem = 10;          // integer division, truncated toward zero
constexpr uint32_t Mod = 11;          // remainder
constexpr uint32_t Add = 12;
constexpr uint32_t Sub = 13;
constexpr uint32_t And = 14;
constexpr uint32_t Or = 15;
constexpr uint32_t Xor = 16;
constexpr uint32_t Neg = 17;
constexpr uint32_t Not = 18;
constexpr uint32_t Shl = 19;
constexpr uint32_t Shr = 20;
constexpr uint32_t Set = 21;          // set (0x15): comparison kind in bits 8-11
constexpr uint32_t Branch = 22;       // b (0xB6)
constexpr uint32_t BranchTrue = 23;   // bt (0xB7)
constexpr uint32_t BranchFalse = 24;  // bf (0xB8)
constexpr uint32_t Call = 25;         // call (0x99, 0xD9)
constexpr uint32_t PushEnv = 26;      // pushenv (0xBA)
constexpr uint32_t PopEnv = 27;       // popenv (0xBB)
constexpr uint32_t Ret = 28;          // ret (0x9C)
constexpr uint32_t Exit = 29;         // exit (0x9D)
constexpr uint32_t PopNull = 30;      // popz (0x9E)
constexpr uint32_t Break = 31;        // break (0xFF); words of 0xFF000000 and above
constexpr uint32_t Count = 32;
}  // namespace VMOp

// Type codes (bits 16-19 and 20-23).
namespace VMType {
constexpr uint32_t Double = 0;        // .d  8-byte operand, 8-byte element
constexpr uint32_t Float = 1;         // .f  4, 4
constexpr uint32_t Int = 2;           // .i  4, 4 (signed)
constexpr uint32_t Long = 3;          // .l  8, 8 (signed)
constexpr uint32_t Bool = 4;          // .b  4, 4 (0 or 1)
constexpr uint32_t Variable = 5;      // .v  4 (variable reference), 16 (one ScriptValue)
constexpr uint32_t String = 6;        // .s  4 (string-table index), 4 (string handle)
constexpr uint32_t DebugString = 7;   // .ds 4 (index into the debugger's string table), 4 when pushed
// As the value type of a pop with first type Variable: 8 deletes, 9 declares (no value).
constexpr uint32_t Delete = 8;
constexpr uint32_t Declare = 9;
constexpr uint32_t Immediate = 15;    // .e  the immediate itself; 4-byte element when pushed
}  // namespace VMType

// Comparison kinds of set (bits 8-11).
namespace VMCompare {
constexpr uint32_t Less = 1;
constexpr uint32_t LessEqual = 2;
constexpr uint32_t Equal = 3;
constexpr uint32_t NotEqual = 4;
constexpr uint32_t GreaterEqual = 5;
constexpr uint32_t Greater = 6;
// Object-model comparisons.
constexpr uint32_t ObjectLess = 7;
constexpr uint32_t ObjectGreater = 8;
constexpr uint32_t ObjectLessEqual = 9;
constexpr uint32_t ObjectGreaterEqual = 10;
constexpr uint32_t ObjectIn = 11;
constexpr uint32_t ObjectEquals = 12;
constexpr uint32_t ObjectNotEquals = 13;
constexpr uint32_t ObjectStrictEquals = 14;
constexpr uint32_t ObjectStrictNotEquals = 15;
}  // namespace VMCompare

// Instance codes of a variable access (the immediate, or the popped instance).
namespace VMInstance {
constexpr int32_t Self = -1;
constexpr int32_t Other = -2;
constexpr int32_t All = -3;
constexpr int32_t Noone = -4;
constexpr int32_t Global = -5;
constexpr int32_t GlobalOrSelf = -6;    // global when declared, else self
constexpr int32_t Local = -7;
constexpr int32_t LocalOrSelf = -8;     // reads a local when it reads; writes as -6
constexpr int32_t ObjectProperty = -9;  // property of the object value taken from the stack
constexpr int32_t ObjectKeyed = -10;    // element or property by a key value taken from the stack
constexpr int32_t ScopeChain = -11;
constexpr int32_t ScopeWalk = -12;
constexpr int32_t OuterArgument = -13;  // packed id: bits 8-15 scope depth, bits 0-7 slot
constexpr int32_t Unset = -14;
}  // namespace VMInstance

// The mnemonic of each instruction top byte (bits 24-31), as the listing prints it and the
// assembler reads it. call has two top bytes: 0xD9 with a function operand, 0x99 without (the
// assembler takes the first and picks 0x99 itself). The assembler matches by prefix, so the
// dotted pushes stand before "push".
struct VMMnemonic {
    const char* text;
    uint8_t topByte;
};
inline constexpr VMMnemonic kVMMnemonics[] = {
    {"pushenv", 0xBA}, {"popenv", 0xBB}, {"push.i", 0x84}, {"push.l", 0xC1}, {"push.g", 0xC2},
    {"push.b", 0xC3},  {"pushv", 0x80},  {"push", 0xC0},   {"popv", 0x05},   {"popz", 0x9E},
    {"pop", 0x45},     {"conv", 0x07},   {"mul", 0x08},    {"div", 0x09},    {"rem", 0x0A},
    {"mod", 0x0B},     {"add", 0x0C},    {"sub", 0x0D},    {"and", 0x0E},    {"or", 0x0F},
    {"xor", 0x10},     {"neg", 0x11},    {"not", 0x12},    {"shl", 0x13},    {"shr", 0x14},
    {"set", 0x15},     {"dup", 0x86},    {"call", 0xD9},   {"call", 0x99},   {"ret", 0x9C},
    {"exit", 0x9D},    {"bt", 0xB7},     {"bf", 0xB8},     {"b", 0xB6},      {"break", 0xFF},
};

// The suffix of each type code, "" for codes without one.
inline constexpr const char* kVMTypeSuffixes[16] = {".d", ".f", ".i", ".l", ".b", ".v", ".s", ".ds",
                                                    "",   "",   "",   "",   "",   "",   "",   ".e"};

// Instruction word fields.
constexpr uint32_t kVMBranchFormBit = 1u << 29;
constexpr uint32_t kVMOperandBit = 1u << 30;
constexpr uint32_t kVMOneTypeBit = 1u << 31;
constexpr uint32_t kVMBreakWord = 0xFF000000u;   // words at or above it are debugger breaks
// The break sub-function (bits 0-15) that checks the array index on top of the stack (a 4-byte
// int, left there): 0 up to kVMArrayIndexLimit - 1 pass.
constexpr uint32_t kVMBreakArrayIndexCheck = 0xFFFFu;
constexpr int32_t kVMArrayIndexLimit = 32000;

// Variable reference operand (push/pop of type Variable).
constexpr uint32_t kVMVarIdMask = 0x0FFFFFFFu;       // bits 0-27: the variable id
constexpr uint32_t kVMVarNotConfigurable = 1u << 28; // pop with first type Int: clear configurable
constexpr uint32_t kVMVarInstanceInWord = 1u << 29;  // set: instance is the immediate; clear: popped
constexpr uint32_t kVMVarInstanceIdBias = 1u << 30;  // 100000 is added to the instance code
constexpr uint32_t kVMVarNoArrayIndex = 1u << 31;    // set: no index; clear: a packed index is popped
constexpr int32_t kVMScriptVariableBase = 100000;    // ids from here name script variables

// Operand bytes per first type: 8, 4, 4, 8, 4, 4, 4, 4, then 0.
constexpr uint8_t kVMOperandSize[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};

// A little-endian word of the game data (code, operands, entry records, position tables), read
// and written byte by byte; the dispatch loop loads its code words directly instead.
constexpr uint32_t VM_LoadWord(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
constexpr void VM_StoreWord(uint8_t* p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

constexpr uint32_t VM_Opcode(uint32_t word) { return (word >> 24) & 0x1Fu; }
constexpr uint32_t VM_FirstType(uint32_t word) { return (word >> 16) & 0xFu; }
constexpr uint32_t VM_SecondType(uint32_t word) { return (word >> 20) & 0xFu; }
// Bits 16-23 read as one number (dup and ret read the type this way).
constexpr uint32_t VM_TypeByte(uint32_t word) { return (word >> 16) & 0xFFu; }
constexpr int32_t VM_Immediate(uint32_t word) { return static_cast<int16_t>(word & 0xFFFFu); }
constexpr uint32_t VM_ImmediateUnsigned(uint32_t word) { return word & 0xFFFFu; }
constexpr uint32_t VM_CompareKind(uint32_t word) { return (word >> 8) & 0xFu; }
constexpr bool VM_HasOperand(uint32_t word) { return (word & kVMOperandBit) != 0; }
constexpr bool VM_IsBranchForm(uint32_t word) { return (word & kVMBranchFormBit) != 0; }
constexpr bool VM_IsOneTypeForm(uint32_t word) { return (word & kVMOneTypeBit) != 0; }
// Signed 23-bit branch offset in words.
constexpr int32_t VM_BranchOffset(uint32_t word)
{
    return static_cast<int32_t>((word & 0x7FFFFFu) ^ 0x400000u) - 0x400000;
}
// Operand bytes that follow the word.
constexpr uint32_t VM_OperandSize(uint32_t word) { return VM_HasOperand(word) ? kVMOperandSize[VM_FirstType(word)] : 0; }
// The whole instruction's length in bytes.
constexpr uint32_t VM_InstructionSize(uint32_t word) { return 4 + VM_OperandSize(word); }

// Size of a VM stack element of a type: 8 for double and int64, 16 for a variable, 4 for float,
// int32, bool and string, 0 above string.
constexpr int32_t VM_StackElementSize(uint32_t type)
{
    switch (type) {
    case VMType::Double:
    case VMType::Long:
        return 8;
    case VMType::Variable:
        return 16;
    case VMType::Float:
    case VMType::Int:
    case VMType::Bool:
    case VMType::String:
        return 4;
    default:
        return 0;
    }
}

// Building words (the assembler and tests).
constexpr uint32_t VM_Word(uint32_t opcode, uint32_t firstType, uint32_t secondType, uint32_t immediate16,
                           uint32_t flags = 0)
{
    return flags | ((opcode & 0x1Fu) << 24) | ((secondType & 0xFu) << 20) | ((firstType & 0xFu) << 16) |
           (immediate16 & 0xFFFFu);
}
// A branch-form word as the compiler emits it (b is 0xB6......): bits 29 and 31 set.
constexpr uint32_t VM_BranchWord(uint32_t opcode, int32_t offsetWords)
{
    return kVMOneTypeBit | kVMBranchFormBit | ((opcode & 0x1Fu) << 24) | (static_cast<uint32_t>(offsetWords) & 0x7FFFFFu);
}

// Old bytecode (before format 15): the low five bits of an instruction's top byte index this
// table for the new opcode; a result of Set takes the old top byte minus 16 as its kind in
// bits 8-15.
constexpr uint8_t kVMOldOpcodeMap[32] = {0,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                                         20, 21, 21, 21, 21, 21, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31};
constexpr uint32_t VM_RenumberOldWord(uint32_t word)
{
    const uint32_t oldTop = word >> 24;
    const uint32_t opcode = kVMOldOpcodeMap[oldTop & 0x1Fu];
    uint32_t result = (word & ~(0x1Fu << 24)) | (opcode << 24);
    if (opcode == VMOp::Set)
        result = (result & ~0xFF00u) | (((oldTop - 16) & 0xFFu) << 8);
    return result;
}
