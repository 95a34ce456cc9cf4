// The instruction encoding: fields of a word, operand and element sizes, old-code renumbering.
#include <gtest/gtest.h>

#include "script/bytecode/opcodes.h"

namespace {

TEST(BytecodeOpcodes, WordFields)
{
    // call.i with 3 arguments and an operand; top byte 0xD9.
    const uint32_t call = VM_Word(VMOp::Call, VMType::Int, 0, 3, kVMOperandBit | kVMOneTypeBit);
    EXPECT_EQ(call >> 24, 0xD9u);
    EXPECT_EQ(VM_Opcode(call), VMOp::Call);
    EXPECT_EQ(VM_FirstType(call), VMType::Int);
    EXPECT_EQ(VM_ImmediateUnsigned(call), 3u);
    EXPECT_EQ(VM_InstructionSize(call), 8u);
    // pop.v.v with instance -7: the immediate reads back signed.
    const uint32_t pop = VM_Word(VMOp::Pop, VMType::Variable, VMType::Variable, static_cast<uint16_t>(-7), kVMOperandBit);
    EXPECT_EQ(pop >> 24, 0x45u);
    EXPECT_EQ(VM_Immediate(pop), -7);
    EXPECT_EQ(VM_SecondType(pop), VMType::Variable);
    // set with comparison kind 5 in bits 8-11.
    EXPECT_EQ(VM_CompareKind(VM_Word(VMOp::Set, VMType::Double, VMType::Double, 5 << 8)), 5u);
    // Branch offsets are signed 23-bit word counts.
    for (int32_t offset : {0, 1, -1, 4194303, -4194304}) EXPECT_EQ(VM_BranchOffset(VM_BranchWord(VMOp::Branch, offset)), offset);
    EXPECT_EQ(VM_BranchWord(VMOp::Branch, 2) >> 24, 0xB6u);
}

TEST(BytecodeOpcodes, OperandAndElementSizes)
{
    const uint32_t operandBytes[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    const int32_t elementBytes[16] = {8, 4, 4, 8, 4, 16, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (uint32_t type = 0; type < 16; ++type) {
        const uint32_t word = VM_Word(VMOp::Push, type, 0, 0, kVMOperandBit);
        EXPECT_EQ(VM_InstructionSize(word), 4 + operandBytes[type]) << type;
        EXPECT_EQ(VM_InstructionSize(word & ~kVMOperandBit), 4u) << type;
        EXPECT_EQ(VM_StackElementSize(type), elementBytes[type]) << type;
    }
}

TEST(BytecodeOpcodes, OldCodeIsRenumbered)
{
    // An old comparison (top byte 0x13) becomes set with kind 3; the other bits stay.
    EXPECT_EQ(VM_RenumberOldWord(0x13220000u), 0x15220300u);
    // Old 0x11 to 0x16 are the six comparisons, kinds 1 to 6.
    for (uint32_t old = 0x11; old <= 0x16; ++old) {
        const uint32_t word = VM_RenumberOldWord((old << 24) | 0x000000FFu);
        EXPECT_EQ(VM_Opcode(word), VMOp::Set);
        EXPECT_EQ((word >> 8) & 0xFFu, old - 0x10);
        EXPECT_EQ(word & 0xFFu, 0xFFu);
    }
    // Flag bits 29-31 stay: old 0x9D (call) becomes 0x99; old 0xFF stays the debugger break.
    EXPECT_EQ(VM_RenumberOldWord(0xDA000000u) >> 24, 0xD9u);
    EXPECT_EQ(VM_RenumberOldWord(0xFF000000u), 0xFF000000u);
    EXPECT_EQ(VM_Opcode(VM_RenumberOldWord(0x41000000u)), VMOp::Pop);
    EXPECT_EQ(VM_Opcode(VM_RenumberOldWord(0xB7000000u)), VMOp::Branch);
}

}  // namespace
