#pragma once
// What the script layer keeps for the whole process, beside the pass that owns a game's script state
// (script/script_pass.h). Each member says why it outlives the passes. Trivially destructible, so
// code that runs while the process ends still reads it.
#include <cstdint>

struct ScriptPass;
class QMObjectBase;
struct VariableListNode;

// The most bytes one run's VM stack may take: script calls nest as deep as memory allows, and
// runaway recursion still ends with a clear error before memory runs out.
constexpr int64_t kVMStackBudgetBytes = int64_t{256} << 20;

struct InterpreterBudget {
    // A bound on the branches (with-loop turns included) and script calls that the code of one pass
    // may make, set by a program that runs code it cannot trust to end (the fuzz target): past it,
    // each run ends at its next branch or call. 0, the default, sets no bound.
    uint64_t branchesAndCalls = 0;
    // The bound of each run's stack (kVMStackBudgetBytes; a test may lower it).
    int64_t stackBytes = kVMStackBudgetBytes;
    // The longest text, in bytes, that a repeat or a join of texts makes; 0: the longest a record
    // can count. A longer result is the empty text.
    int64_t longestText = 0;
};

// A function object's own "[[Call_Script]]" node as last found (object/functions.h).
struct JSCallScriptMemo {
    const QMObjectBase* function = nullptr;
    const VariableListNode* node = nullptr;
    uint64_t epoch = 0;
};
constexpr uint32_t kJSCallScriptMemos = 16;

// What the quick property forms found for an object and a property's variable id (object_model.cpp):
// no node of the name in the object's named list, and (`lookupFindsSlot`) the default look-up
// finding the name's slot.
struct SlotAccessMemo {
    const QMObjectBase* object = nullptr;
    uint64_t epoch = 0;
    int32_t id = 0;
    bool lookupFindsSlot = false;
};
constexpr uint32_t kSlotAccessMemos = 64;

struct ScriptProcess {
    // The pass that lives; null between passes.
    ScriptPass* pass = nullptr;
    // Set by the program, not by a game: the passes leave it.
    InterpreterBudget budget;
    // Whether the profiler records now (profiler_service.h): set by the installed profiler, read
    // on every call.
    bool profilerActive = false;
    // Caches checked against their key and the named-list epoch (NamedList_Epoch(), which never
    // repeats in the process) at every use, so an answer from an earlier pass is never taken.
    JSCallScriptMemo callScriptMemos[kJSCallScriptMemos];
    SlotAccessMemo slotAccessMemos[kSlotAccessMemos];
    // Raised whenever a script may be given other code and whenever a code object goes: a script
    // call trusts the code it remembers only while this stands where it stood when the call found
    // it (vm_buffer.h). Kept for the process, so that it never goes back at a new pass.
    uint32_t codeGeneration = 0;
    // The interpreter hosts made so far, each host's stamp (interpreter_host.h): kept for the
    // process, as the hosts are, so that no two hosts ever share one.
    uint64_t interpreterHosts = 0;
};

// Read on every call and branch, hence inline.
extern constinit ScriptProcess g_ScriptProcess;
inline ScriptProcess& ScriptProcess_Get() { return g_ScriptProcess; }
inline void Script_NoteCodeChange() { ++g_ScriptProcess.codeGeneration; }
