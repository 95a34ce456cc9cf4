#include "debugger/debug_guarded_run.h"

#include "core/runtime_error.h"

namespace {

// The branches and script calls one guarded run may make.
constexpr uint64_t kGuardedBudget = 1000000;

}  // namespace

DebugGuardedRun::DebugGuardedRun() : m_wasCaught(VM_ErrorsCaught()), m_savedBudget(VM_Budget())
{
    VM_SetErrorsCaught(true);
    Begin();
}

DebugGuardedRun::~DebugGuardedRun()
{
    VM_Budget() = m_savedBudget;
    VM_SetErrorPending(false);
    VM_SetErrorsCaught(m_wasCaught);
}

void DebugGuardedRun::Begin()
{
    VM_SetErrorPending(false);
    m_limit = g_Interpreter.budgetUsed + kGuardedBudget;
    InterpreterBudget& budget = VM_Budget();
    budget = m_savedBudget;
    if (budget.branchesAndCalls == 0 || budget.branchesAndCalls > m_limit)
        budget.branchesAndCalls = m_limit;
}

bool DebugGuardedRun::Failed() const
{
    return VM_ErrorPending() || g_Interpreter.budgetUsed > VM_Budget().branchesAndCalls;
}
