#include "script/script_state.h"

#include "core/runtime_error.h"
#include "script/bytecode/interpreter_state.h"
#include "script/code.h"
#include "script/script_table.h"
#include "script/with_iterator.h"

void Script_ResetState()
{
    // Scripts own code objects: they go before the code state is emptied.
    Script_DeleteAll();
    Code_ResetState();
    WithIterator_ResetState();
    InterpreterState_Reset();
    RuntimeError_ResetState();
}
