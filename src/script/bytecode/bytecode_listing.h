#pragma once
// The bytecode listing: one line per instruction, with its offset, raw bytes, mnemonic, type
// suffixes and a readable operand:
//
//   00000010 : 0100000000005ec0             push.i    1
//
// The interpreter prints it when a code object starts running while its listing switch is on.
#include <cstdint>

struct tagIConsole;
class VMBuffer;

// String operands (types .s and .ds) are listed with the texts that the interpreter's host
// (VM_Host().ConstantString and DebugString) answers; a null answer lists an empty text.

// The interpreter's listing switch; off at start.
bool VM_ListingEnabled();
void VM_SetListingEnabled(bool enabled);

// The mnemonic of an instruction's top byte (bits 24-31), "unknown" for bytes without one.
const char* VM_MnemonicOf(uint32_t topByte);
// The suffix of a type code (".d", ".i", ...), "" for codes without one.
const char* VM_TypeSuffixOf(uint32_t typeCode);

// Prints the instruction at `offset` of the code (codeSize bytes) and answers the offset of the
// next one. An instruction that runs past the end of the code is listed with the bytes that are
// there and without its operand.
int32_t VM_ListInstruction(const char* codeName, const uint8_t* code, int32_t codeSize, int32_t offset,
                           tagIConsole& console);
// Lists every instruction of the buffer from offset 0 to its end.
void VM_ListBuffer(const char* codeName, const VMBuffer& buffer, tagIConsole& console);
