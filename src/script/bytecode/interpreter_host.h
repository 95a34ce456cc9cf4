#pragma once
// What the interpreter needs from the layers above it: the window's message pump, the container's
// string tables, extension functions and the debugger. Without a host the interpreter runs with no
// window, no container strings, no extensions and no debugger.
#include <cstdint>

#include "platform/service_slot.h"

struct ScriptValue;
struct VMContext;

class InterpreterHost {
public:
    InterpreterHost();
    virtual ~InterpreterHost() = default;
    InterpreterHost(const InterpreterHost&) = delete;
    InterpreterHost& operator=(const InterpreterHost&) = delete;
    // Pumps the window's messages (long loops keep the window alive).
    virtual void ProcessMessages() = 0;
    // The container's string table (push.s): the text of entry `index`, or null for an index
    // outside the table. The listing reads it too.
    virtual const char* ConstantString(uint32_t index) = 0;
    // The debugger's watch strings (push.ds): entry `index`, or null. The listing reads it too.
    virtual const char* DebugString(uint32_t index) = 0;
    // Extension function `id` (call ids above 500000, less that base); result stays as given when
    // no extension answers.
    virtual void CallExtension(int32_t id, int32_t argumentCount, ScriptValue* arguments, ScriptValue* result) = 0;
    // While a debugger is connected, runs go through ExecuteDebug instead of the plain loop.
    virtual bool DebuggerConnected() = 0;
    virtual void ExecuteDebug(VMContext* context, ScriptValue* result, bool createdLocals) = 0;

    // A number no other host of the process has had: what the records made of a host's string
    // table are kept under (vm_execute.h), so that a host made where an earlier one lay is never
    // taken for it.
    uint64_t Stamp() const { return m_stamp; }

private:
    uint64_t m_stamp;
};

// The host of a program without window, container, extensions or debugger; hosts that give only
// some of these derive from it.
class NullInterpreterHost : public InterpreterHost {
public:
    void ProcessMessages() override {}
    const char* ConstantString(uint32_t) override { return nullptr; }
    const char* DebugString(uint32_t) override { return nullptr; }
    void CallExtension(int32_t, int32_t, ScriptValue*, ScriptValue*) override {}
    bool DebuggerConnected() override { return false; }
    void ExecuteDebug(VMContext*, ScriptValue*, bool) override {}
};

// The installed host, or the null one.
// Installing null puts back the null host.
extern constinit ServiceSlot<InterpreterHost> VM_Host;
