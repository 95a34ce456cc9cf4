#pragma once
// The stack check of one code entry, made before any of it runs. Every path from the entry's first
// instruction is followed with the shape of the VM stack: which 4-byte cells hold plain numbers,
// string handles, with-frames or the four parts of a variable. An instruction may take off the
// stack only what its types say lies there (a variable only where a variable was pushed, so a
// run never releases or copies bytes that were not a value), branches may lead only to the start
// of an instruction of the entry (or to its end), and where paths meet the shapes must agree.
// Code that passes cannot underflow its frame, and its stack depth is bounded.
#include <cstdint>
#include <vector>

// The deepest stack one entry may reach, in bytes.
constexpr int32_t kVMVerifiedStackLimit = 65536;

constexpr uint8_t kVMValueOnTop = 1;
constexpr uint8_t kVMExceptionEntry = 2;

struct VMVerifiedCode {
    // Per instruction, numbered from the entry's first one: bit 0 (kVMValueOnTop) whether the run's
    // result may be taken from the top of the stack when the run ends right after it (a variable
    // lies there); bit 1 (kVMExceptionEntry) whether it starts the catch or finally code of a try
    // block, checked as reached with the thrown value alone on the frame's stack.
    std::vector<uint8_t> valueOnTop;
    // The number of instructions from the entry's first one to the end of the code.
    int32_t instructionCount = 0;
};

// Checks the entry that starts at byte `entry` of `code` (`length` bytes, whole words). With
// `oldOpcodes` the words are read through the renumbering of old bytecode. Answers "" when the
// entry is sound, else what is wrong; `out` (may be null) receives what the interpreter keeps.
const char* VM_VerifyCode(const uint8_t* code, uint32_t length, uint32_t entry, bool oldOpcodes, VMVerifiedCode* out);
