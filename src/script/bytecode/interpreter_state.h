#pragma once
// The interpreter's mutable state shared by all runs: the innermost run, the branch counter, the
// variable counts of the loaded VARI chunk, the text of the last caught error and the listing
// switch. The string handles and the constant-string cache keep their own tables beside it.
#include <cstdint>

#include "core/pass_slot.h"
#include "script/bytecode/vari_chunk.h"
#include "script/script_process.h"

struct CountedString;
struct VMContext;
struct VMWithRecord;

struct InterpreterState {
    // The innermost run (read by the error report, the argument getters and the debugger).
    VMContext* currentContext = nullptr;
    // Raised by every branch; every 4096 branches the window messages are pumped.
    uint32_t branchCount = 0;
    // Runs going on, nested through native calls.
    int32_t nestedRuns = 0;
    // Runs started and exceptions thrown so far (wrapping): the dispatch loop tells by it, in one
    // compare, whether a built-in it called ran code of its own or threw, after which it reads its
    // state again.
    uint32_t runEvents = 0;
    // Branches and script calls counted against the budget (InterpreterBudget).
    uint64_t budgetUsed = 0;
    // Stack blocks of finished runs, kept for the next runs (memory-manager blocks), so that a run
    // allocates nothing once warm.
    static constexpr int32_t kSpareStacks = 8;
    uint8_t* spareStacks[kSpareStacks] = {};
    int32_t spareStackSizes[kSpareStacks] = {};
    int32_t spareStackCount = 0;
    // The with-block records of finished runs, kept for the next runs as their stacks are (an
    // event's with-block then takes no block once warm).
    static constexpr int32_t kSpareWithRecordBlocks = 4;
    VMWithRecord* spareWithRecords[kSpareWithRecordBlocks] = {};
    int32_t spareWithCapacities[kSpareWithRecordBlocks] = {};
    int32_t spareWithRecordCount = 0;
    // The counts of the last format-15 VARI chunk loaded.
    VariableCounts variableCounts;
    // The text of the last error caught in caught mode; one count owned.
    CountedString* pendingErrorText = nullptr;
    // Lists each code object's bytecode when it starts running.
    bool listingEnabled = false;
};
// The pass's member (script/script_pass.h).
extern constinit PassSlot<InterpreterState> InterpreterPass;
inline InterpreterState& Interpreter_Get() { return InterpreterPass.Get(); }

// The bound on the branches and script calls of one pass (InterpreterBudget): the process's, set
// by the program; the passes leave it.
inline InterpreterBudget& VM_Budget() { return ScriptProcess_Get().budget; }

// Frees what the interpreter's state holds (the caught error's text, the spare stacks) and empties
// the string handles and the constant-string cache: the end of a pass. No run may be going on.
void InterpreterState_Release();
