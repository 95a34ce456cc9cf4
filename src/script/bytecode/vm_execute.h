#pragma once
// Running bytecode: a run of a code object (VM_Execute) on its own VM stack, the plain loop, and
// the calls and returns between script frames within a run.
#include <cstdint>

#include "core/pass_slot.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_context.h"

class CCode;
class CInstance;
class CScript;
class QMObjectBase;
struct ScriptValue;

// Runs the code object from its start offset. result (may be null) receives the value left on top
// of the stack; locals may be null (a locals object is then made for the run and freed after it);
// the argumentCount values of arguments are copied bit for bit (the caller keeps them). A locals
// object made for the run links outwards to outerScope (a script function's scope).
void VM_Execute(CCode& code, CInstance* self, CInstance* other, ScriptValue* result, QMObjectBase* locals,
                int32_t argumentCount, ScriptValue* arguments, QMObjectBase* thisObject,
                QMObjectBase* outerScope = nullptr);

// The plain loop over the context's instructions.
void VM_Run(VMContext* context, ScriptValue* result);

// Enters a script frame: the argumentCount values on top of the stack (argument i at sp + 16 i)
// become the callee's arguments. Answers the callee's empty-stack position. A script without
// bytecode leaves one real 0 in place of its arguments; a null script is a runtime error.
uint8_t* VM_CallScript(CScript* script, int32_t argumentCount, uint8_t* sp, VMContext* context,
                       QMObjectBase* locals, QMObjectBase* thisObject);
// VM_CallScript with no locals and no `this` object given, for a caller that has just found no
// debugger connected.
uint8_t* VM_CallScriptUndebugged(CScript* script, int32_t argumentCount, uint8_t* sp, VMContext* context);
// Leaves the current frame: answers the caller's stack as it was before it pushed the arguments.
uint8_t* VM_ReturnFromFrame(VMContext* context);

// A new locals object with `count` dense slots, all unset.
QMObjectBase* VM_NewLocals(int32_t count);

// Whether pc starts the catch or finally code of a try block of the context's current code, checked
// before the code ran as reached with the thrown value alone on the stack.
bool VM_IsExceptionEntry(const VMContext* context, int32_t pc);
// The same for the code of `buffer` (a frame's own, which need not be the running one).
bool VM_IsExceptionEntryIn(const VMBuffer* buffer, int32_t pc);

// Points the context at its buffer's handler tables (preparing them when needed) and takes the
// handler index of pc.
void VM_EnterBuffer(VMContext* context);
// Moves pc (a branch, call or return) and takes its handler index. A target outside the code ends
// the code.
void VM_Jump(VMContext* context, int32_t pc);
// Jumps to the target of the branch-form instruction being run (its offset counts words from it).
inline void VM_TakeBranch(VMContext* context, uint32_t word)
{
    VM_Jump(context, context->mark + 4 * VM_BranchOffset(word));
}
// Counts a branch taken; every 4096 branches the window's messages are pumped, so that no loop of
// code keeps the window from answering. False (the run stopped) when the budget is spent: the
// branch is then not taken.
bool VM_CountBranch(VMContext* context);
// Counts a branch or a script call against the budget (interpreter_state.h); false, having stopped
// the run, when it is spent.
bool VM_CountAgainstBudget(VMContext* context);
// Ends the run after the instruction being run: no further instruction of it runs, its frames are
// unwound, and it gives no result.
void VM_StopRun(VMContext* context);

// Frees the cached records of the container's string table (when the game data goes).
void VM_FreeConstantStrings();

struct CountedString;
// The records of the container's string table, for a pass (script/script_pass.h): a push of a
// string constant takes one more count of its entry's record instead of copying the text each
// time. An entry is made at the constant's first push and holds for the pass while the host that
// gave its text stays installed (its stamp, interpreter_host.h): the table a host answers with does
// not change under it.
struct ConstantStringCache {
    CountedString** entries = nullptr;   // memory-manager block; one count of each record owned
    int32_t capacity = 0;
    uint64_t hostStamp = 0;              // the host the entries were made from
};
extern constinit PassSlot<ConstantStringCache> ConstantStringsPass;
// The record of string constant `index` as the pass's cache holds it for the installed host, no
// count taken; null where a push must make it first (for the constant's first push, another host,
// or a constant the table does not hold), or where no pass lives.
inline CountedString* VM_CachedConstantString(int32_t index, uint64_t hostStamp)
{
    const ConstantStringCache* const cache = ConstantStringsPass.IfBound();
    if (cache == nullptr || static_cast<uint32_t>(index) >= static_cast<uint32_t>(cache->capacity) ||
        cache->hostStamp != hostStamp)
        return nullptr;
    return cache->entries[index];
}
// add of the container's string constant `index` to a string variable that alone holds its text,
// with the sum stored back in the same variable: the text grows in place (the same text, length
// and kind as a new record would hold). False, with nothing changed, where the variable is not
// such a string or the sum would be too long: the instructions then run one by one.
bool VM_AppendConstantInPlace(ScriptValue& variable, int32_t index);

// The end of a push of a variable of self (push.v self.NAME, no index) whose read the dispatch loop
// made itself and found wanting (`read` its answer, `result` what it left): the messages the
// push's handler gives for them, then the result pushed. Answers the stack pointer.
uint8_t* VM_FinishSelfVariableRead(uint32_t word, uint8_t* sp, const uint32_t* operand, VMContext* context, bool read,
                                   const ScriptValue& result);
// The message of a store to a variable of self (pop.v.v self.NAME, no index) that the dispatch loop
// made itself and that was refused, as the pop's handler gives it.
void VM_ReportSelfVariableWriteRefused(uint32_t word, uint8_t* sp, const uint32_t* operand, VMContext* context);

// Tells the function-name lookup whether "script_execute" is the interpreter's own, as it is in a
// bytecode build of the runner (this one is not). Once per pass of a game that runs bytecode.
void VM_Install();
