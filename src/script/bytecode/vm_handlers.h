#pragma once
// The interpreter's instruction handlers as the buffer preparation picks them: one handler per
// opcode, with fast paths for four common instruction shapes (call of a built-in, call of a
// script, pop of a variable into a local, conversion of an int to a variable).
#include <cstdint>

#include "script/vm_buffer.h"

// The handler of an opcode (0-31).
VMInstructionHandler VM_OpcodeHandler(uint32_t opcode);
// The handler for one instruction, fast paths included; operand points at the word after it.
VMInstructionHandler VM_SelectHandler(uint32_t word, const uint32_t* operand);

// Verifies the buffer's code from its entry (code_verifier.h) and builds its handler table (one
// entry per instruction from the entry, fast paths included, and a last null entry), its
// position-to-index table (per 4-byte position, the number of the instruction that starts there)
// and its table of instructions after which a result lies on top. Code that does not verify gets
// no handlers and its refusal. Nothing when the tables exist.
void VM_PrepareBuffer(VMBuffer& buffer);
