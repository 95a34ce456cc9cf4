#pragma once
// Script code that the debugger runs on its own account (watch expressions, the getters behind
// script objects' properties). While a guard lives, runtime errors are caught instead of reported
// and a run is stopped after a bound of branches and calls, so that a debugger read can neither end
// nor hold the game; an exception thrown there is not unwound into the game code the debugger
// holds. The modes and the bound in force before are put back when it goes.
#include <cstdint>

#include "script/bytecode/interpreter_state.h"

class DebugGuardedRun {
public:
    DebugGuardedRun();
    ~DebugGuardedRun();
    DebugGuardedRun(const DebugGuardedRun&) = delete;
    DebugGuardedRun& operator=(const DebugGuardedRun&) = delete;

    // Clears the error of an earlier run and gives the next run its bound (a bound already set
    // is kept when it is nearer).
    void Begin();
    // Whether the run since Begin raised an error or went past its bound.
    bool Failed() const;

private:
    bool m_wasCaught;
    InterpreterBudget m_savedBudget;
    VMContext* m_savedUnwindStop;
};
