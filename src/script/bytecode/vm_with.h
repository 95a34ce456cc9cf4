#pragma once
// With-blocks of bytecode (pushenv and popenv). The instances a block visits are kept in a
// record of the run, and the with-frame on the VM stack is one 4-byte word holding that record's
// index: a frame of instance pointers would not fit the stack's 32-bit cells.
#include <cstdint>

#include "script/with_iterator.h"

struct VMContext;

// The byte in bits 16-23 of a popenv that is a break's way out of its block: the block ends at once.
constexpr uint32_t kVMWithBreakOutTypeByte = 0xF0;

struct VMWithRecord {
    WithIterator iterator;     // the snapshot; its saved self and other are restored at the end
    CInstance* waiting;        // a block of two instances: the second, visited after the first
    int32_t frameDepth;        // the run's call depth when the block began
};

// Gives the run's block of with records (none open) to the interpreter's spares, or frees it.
void VM_KeepWithRecords(VMContext* context);

// Ends the run's open with-blocks down to `keepCount` (innermost first), restoring self and other
// as each end does.
void VM_EndWithBlocks(VMContext* context, int32_t keepCount);
