#include "script/script_pass.h"

#include "core/runtime_error.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vm_debug.h"
#include "script/bytecode/vm_execute.h"
#include "script/bytecode/vm_string_handles.h"
#include "script/code.h"
#include "script/object/runtime_state.h"
#include "script/script_process.h"
#include "script/script_table.h"
#include "script/with_iterator.h"

namespace {

// A slot read with no pass living makes one (test programs and tools that begin no pass).
void ScriptPass_MakeIfNone();

}  // namespace

constinit PassSlot<CodeState> CodePass{ScriptPass_MakeIfNone};
constinit PassSlot<ScriptTableState> ScriptTablePass{ScriptPass_MakeIfNone};
constinit PassSlot<WithIteratorState> WithIteratorPass{ScriptPass_MakeIfNone};
constinit PassSlot<InterpreterState> InterpreterPass{ScriptPass_MakeIfNone};
constinit PassSlot<StringHandleState> StringHandlesPass{ScriptPass_MakeIfNone};
constinit PassSlot<ConstantStringCache> ConstantStringsPass{ScriptPass_MakeIfNone};
constinit PassSlot<VMDebugState> VMDebugPass{ScriptPass_MakeIfNone};
constinit PassSlot<JSRuntimeState> JSRuntimePass{ScriptPass_MakeIfNone};

struct ScriptPass {
    CodeState code;
    ScriptTableState scripts;
    WithIteratorState withIterator;
    InterpreterState interpreter;
    StringHandleState stringHandles;
    ConstantStringCache constantStrings;
    VMDebugState debug;
    JSRuntimeState runtime;

    ScriptPass()
    {
        CodePass.Bind(&code);
        ScriptTablePass.Bind(&scripts);
        WithIteratorPass.Bind(&withIterator);
        InterpreterPass.Bind(&interpreter);
        StringHandlesPass.Bind(&stringHandles);
        ConstantStringsPass.Bind(&constantStrings);
        VMDebugPass.Bind(&debug);
        JSRuntimePass.Bind(&runtime);
    }
    ScriptPass(const ScriptPass&) = delete;
    ScriptPass& operator=(const ScriptPass&) = delete;
    ~ScriptPass()
    {
        CodePass.Bind(nullptr);
        ScriptTablePass.Bind(nullptr);
        WithIteratorPass.Bind(nullptr);
        InterpreterPass.Bind(nullptr);
        StringHandlesPass.Bind(nullptr);
        ConstantStringsPass.Bind(nullptr);
        VMDebugPass.Bind(nullptr);
        JSRuntimePass.Bind(nullptr);
    }
};

namespace {

void ScriptPass_MakeIfNone()
{
    ScriptPass*& living = ScriptProcess_Get().pass;
    if (living == nullptr)
        living = new ScriptPass;
}

}  // namespace

void ScriptPass_Begin()
{
    ScriptPass_End();
    ScriptPass_MakeIfNone();
}

void ScriptPass_End()
{
    ScriptPass*& living = ScriptProcess_Get().pass;
    if (living == nullptr)
        return;
    // Scripts own code objects: they go before the code-object table.
    Script_DeleteAll();
    Code_DeleteCodeObjects();
    WithIterator_FreeBuffers();
    InterpreterState_Release();
    living->runtime.pendingException.Release();
    ScriptPass* ending = living;
    living = nullptr;
    delete ending;
    // The runtime errors' flags are the core's (core code raises them too); the code that set
    // them ran in this pass. None is put back when no pass lived, so no core pass is made for it.
    RuntimeError_ResetState();
}
