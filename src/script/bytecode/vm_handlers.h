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
