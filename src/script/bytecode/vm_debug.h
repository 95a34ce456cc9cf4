#pragma once
// The interpreter's debugging side, used only while a remote debugger is connected: a second loop
// (VM_ExecuteDebug) that can stop before any instruction, at a breakpoint, at the next source line
// while the debugger steps, or when the debugger asks for a break; the breakpoint table; the step
// state; and the time check that keeps the debugger served during long runs. The plain loop never
// looks at any of it.
//
// Breakpoints name an instruction by its bytecode block and byte offset. The loop compares each
// instruction it is about to run with the table instead of writing break words into the code, so
// the verified code and its decoded instructions stay as they were loaded.
#include <cstdint>

#include "core/pass_slot.h"
#include "platform/service_slot.h"

class VMBuffer;
struct ScriptValue;
struct VMContext;

// What the loop needs of the debugger above it. The null link never stops and serves nothing.
class VMDebugLink {
public:
    virtual ~VMDebugLink() = default;
    // Serves the debugger once (the time check calls it during long runs).
    virtual void Tick() = 0;
    // Holds the game until the debugger releases it or asks for a step.
    virtual void WaitWhilePaused() = 0;
};
// Installing null puts back the null link.
extern constinit ServiceSlot<VMDebugLink> VM_DebugLink;

namespace VMStepMode {
constexpr int32_t None = -1;
constexpr int32_t Into = 0;
constexpr int32_t Over = 1;
constexpr int32_t Out = 2;
}  // namespace VMStepMode

constexpr int32_t kVMBreakpointCapacity = 255;
constexpr int32_t kVMTimeCheckInstructions = 20000;
constexpr int64_t kVMTimeCheckMicroseconds = 500000;

struct VMBreakpoint {
    const VMBuffer* buffer = nullptr;   // compared only, never read through; null: an empty entry
    int32_t pc = -1;
};

struct VMDebugState {
    VMBreakpoint breakpoints[kVMBreakpointCapacity];
    int32_t breakpointCount = 0;
    uint32_t instructionCounter = 0;
    int64_t lastServiceTime = 0;   // written by the debugger each time it is served
    int32_t stepMode = VMStepMode::None;
    int32_t stepDepth = 0;
    // The code and line where the step began (or the last stop): no stop while they stay the same.
    const char* stepSource = nullptr;
    int32_t stepLine = -1;
    bool pendingBreak = false;
    // The instruction the loop is stopped before (for the debugger's frame state).
    bool stopped = false;
};
// The pass's member (script/script_pass.h).
extern constinit PassSlot<VMDebugState> VMDebugPass;
inline VMDebugState& VMDebug_State() { return VMDebugPass.Get(); }

// Empties the breakpoint table, zeroes the counter and clears the step state.
void VMDebug_ResetState();

// Adds a breakpoint (an address already present, or a full table, changes nothing). False when
// nothing was added.
bool VM_SetBreakpoint(const VMBuffer* buffer, int32_t pc);
// Removes the breakpoint of that instruction; nothing when there is none.
void VM_ClearBreakpoint(const VMBuffer* buffer, int32_t pc);
void VM_ClearBreakpoints();
bool VM_HasBreakpoint(const VMBuffer* buffer, int32_t pc);

// The source line of the instruction at pc of the context's code (-1 without position table or
// source text).
int32_t VM_DebugSourceLine(const VMContext* context, int32_t pc);

// Records where a step begins (the context's next instruction, or nothing without a context) and
// sets the step mode.
void VM_BeginStep(const VMContext* context, int32_t mode);

// Runs a prepared context to its end as VM_Run does, stopping where the debugger asks. The locals
// are freed by the caller (the flag only says whether the run made them).
void VM_ExecuteDebug(VMContext* context, ScriptValue* result, bool createdLocals);
