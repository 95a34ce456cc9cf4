#include "debugger/debug_guarded_run.h"

#include "core/runtime_error.h"
#include "script/object/runtime_state.h"

namespace {

// The branches and script calls one guarded run may make.
constexpr uint64_t kGuardedBudget = 1000000;

}  // namespace

DebugGuardedRun::DebugGuardedRun()
    : m_wasCaught(VM_ErrorsCaught()), m_savedBudget(VM_Budget()), m_savedUnwindStop(JSRuntime_Get().unwindStop)
{
    VM_SetErrorsCaught(true);
    // The run the debugger interrupted, if any: the guarded code's throws stop short of it.
    if (Interpreter_Get().currentContext)
        JSRuntime_Get().unwindStop = Interpreter_Get().currentContext;
    Begin();
}

DebugGuardedRun::~DebugGuardedRun()
{
    JSRuntime_Get().unwindStop = m_savedUnwindStop;
    VM_Budget() = m_savedBudget;
    VM_SetErrorPending(false);
    VM_SetErrorsCaught(m_wasCaught);
}

void DebugGuardedRun::Begin()
{
    VM_SetErrorPending(false);
    const uint64_t limit = Interpreter_Get().budgetUsed + kGuardedBudget;
    InterpreterBudget& budget = VM_Budget();
    budget = m_savedBudget;
    if (budget.branchesAndCalls == 0 || budget.branchesAndCalls > limit)
        budget.branchesAndCalls = limit;
}

bool DebugGuardedRun::Failed() const
{
    return VM_ErrorPending() || Interpreter_Get().budgetUsed > VM_Budget().branchesAndCalls;
}
