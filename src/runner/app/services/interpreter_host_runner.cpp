#include "runner/app/services/interpreter_host_runner.h"

#include "debugger/debug_link.h"
#include "debugger/debug_watches.h"
#include "io/ext/extension_packages.h"
#include "runner/input/input_pump.h"
#include "runner/load/code_chunk_loaders.h"
#include "script/bytecode/vm_debug.h"

namespace {

class RunnerInterpreterHost final : public InterpreterHost {
public:
    const char* DebugString(uint32_t index) override { return Debug_WatchString(index); }
    bool DebuggerConnected() override { return DebugLink_Connected(); }
    void ExecuteDebug(VMContext* context, ScriptValue* result, bool createdLocals) override
    {
        VM_ExecuteDebug(context, result, createdLocals);
    }
    void ProcessMessages() override { IO_ProcessMessages(); }
    const char* ConstantString(uint32_t index) override { return Bytecode_ContainerString(index); }
    void CallExtension(int32_t id, int32_t argumentCount, ScriptValue* arguments, ScriptValue* result) override
    {
        Extension_Call(id, argumentCount, arguments, *result);
    }
};

}  // namespace

InterpreterHost& InterpreterHost_Runner()
{
    static RunnerInterpreterHost host;
    return host;
}
