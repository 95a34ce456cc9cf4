#include "script/bytecode/vm_debug.h"
#include "platform/service_slot.h"

#include "core/clock.h"
#include "core/current_arguments.h"
#include "core/value.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/code_verifier.h"
#include "script/bytecode/source_line.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_execute.h"
#include "script/bytecode/vm_stack.h"
#include "script/object/exceptions.h"
#include "script/object/runtime_state.h"
#include "script/vm_buffer.h"

namespace {

class NoDebugLink final : public VMDebugLink {
public:
    void Tick() override {}
    void WaitWhilePaused() override {}
};

NoDebugLink g_noLink;

// As the plain loop finds it: whether the run, ending now, leaves its result on top.
bool ValueOnTop(const VMContext* context)
{
    const VMBuffer* buffer = context->buffer;
    if (!buffer || !buffer->valueOnTop || !buffer->instructionIndex || context->mark < 0 ||
        context->mark >= VM_CodeSize(context))
        return false;
    return (buffer->valueOnTop[buffer->instructionIndex[context->mark / 4]] & kVMValueOnTop) != 0;
}

// The time check: every 20,001 instructions the clock is read, and the debugger is served when
// half a second has passed since it was last served.
void TimeCheck()
{
    VMDebugState& s = VMDebug_State();
    if (++s.instructionCounter <= static_cast<uint32_t>(kVMTimeCheckInstructions))
        return;
    s.instructionCounter = 0;
    if (Clock().Now() - s.lastServiceTime > kVMTimeCheckMicroseconds)
        VM_DebugLink().Tick();
}

// Whether the step asks for a stop before the instruction at pc.
bool StepStops(const VMContext* context, int32_t pc)
{
    const VMDebugState& s = VMDebug_State();
    if (s.stepMode < 0)
        return false;
    const char* const source = VM_CodeSource(context);
    if (!VM_CodePositions(context) || !source || !*source)
        return false;
    const int32_t line = VM_DebugSourceLine(context, pc);
    if (source == s.stepSource && line == s.stepLine)
        return false;
    if (s.stepMode == VMStepMode::Into)
        return true;
    if (s.stepMode == VMStepMode::Out)
        return context->depth <= s.stepDepth && source != s.stepSource;
    return context->depth <= s.stepDepth;
}

// Holds the game before the instruction at pc: the step ends, and the place becomes the last stop.
void Stop(VMContext* context, int32_t pc)
{
    VMDebugState& s = VMDebug_State();
    s.pendingBreak = false;
    s.stepMode = VMStepMode::None;
    s.stepSource = VM_CodeSource(context);
    s.stepLine = VM_DebugSourceLine(context, pc);
    context->mark = pc;
    context->pc = pc;
    Interpreter_Get().currentContext = context;
    s.stopped = true;
    VM_DebugLink().WaitWhilePaused();
    s.stopped = false;
}

// Runs the context's instructions one at a time to the entry after the last one.
uint8_t* RunInstructions(VMContext* context, uint8_t* sp)
{
    for (;;) {
        if (!context->instructions)
            return sp;
        const VMDecodedInstruction* ip = context->instructions + context->handlerIndex;
        if (!ip->handler)
            return sp;
        TimeCheck();
        if (VMDebug_State().pendingBreak || StepStops(context, ip->pc) ||
            (VMDebug_State().breakpointCount > 0 && VM_HasBreakpoint(context->buffer, ip->pc)))
            Stop(context, ip->pc);
        context->handlerIndex = static_cast<int32_t>(ip - context->instructions) + 1;
        context->mark = ip->pc;
        context->pc = ip->next;
        Interpreter_Get().currentContext = context;
        sp = ip->handler(ip->word, sp, ip->operand, context);
        Interpreter_Get().currentContext = context;
        if (JS_Unwinding()) [[unlikely]]
            sp = JS_TakeException(context, sp);
    }
}

}  // namespace

constinit ServiceSlot<VMDebugLink> VM_DebugLink{"VMDebugLink", g_noLink};
const ServiceListing g_linkListed{VM_DebugLink};

void VMDebug_ResetState() { VMDebug_State() = VMDebugState{}; }

bool VM_HasBreakpoint(const VMBuffer* buffer, int32_t pc)
{
    for (int32_t i = 0; i < kVMBreakpointCapacity; ++i) {
        const VMBreakpoint& b = VMDebug_State().breakpoints[i];
        if (b.buffer == buffer && b.pc == pc && buffer)
            return true;
    }
    return false;
}

bool VM_SetBreakpoint(const VMBuffer* buffer, int32_t pc)
{
    if (!buffer || VM_HasBreakpoint(buffer, pc))
        return false;
    for (VMBreakpoint& b : VMDebug_State().breakpoints) {
        if (b.buffer == nullptr) {
            b.buffer = buffer;
            b.pc = pc;
            ++VMDebug_State().breakpointCount;
            return true;
        }
    }
    return false;
}

void VM_ClearBreakpoint(const VMBuffer* buffer, int32_t pc)
{
    for (VMBreakpoint& b : VMDebug_State().breakpoints) {
        if (b.buffer == buffer && b.pc == pc && buffer) {
            b = VMBreakpoint{};
            --VMDebug_State().breakpointCount;
            return;
        }
    }
}

void VM_ClearBreakpoints()
{
    for (VMBreakpoint& b : VMDebug_State().breakpoints) b = VMBreakpoint{};
    VMDebug_State().breakpointCount = 0;
}

int32_t VM_DebugSourceLine(const VMContext* context, int32_t pc)
{
    if (!context || !VM_CodePositions(context) || !VM_CodeSource(context))
        return -1;
    SourcePair pair;
    // The position lookup takes pc past the instruction word, as the loop has read it.
    if (!VM_FindSourcePos(VM_CodePositions(context), pc + 4, pair))
        return -1;
    return VM_GetSourceLine(&pair, VM_CodeSource(context), nullptr);
}

void VM_BeginStep(const VMContext* context, int32_t mode)
{
    VMDebugState& s = VMDebug_State();
    if (context && context->codeObject) {
        s.stepLine = VM_DebugSourceLine(context, context->pc);
        s.stepSource = VM_CodeSource(context);
        s.stepDepth = context->depth;
    } else {
        s.stepLine = -1;
        s.stepSource = nullptr;
        s.stepDepth = 0;
    }
    s.stepMode = mode;
}

void VM_ExecuteDebug(VMContext* context, ScriptValue* result, bool createdLocals)
{
    (void)createdLocals;   // VM_Execute frees the locals a run made, whichever loop ran it
    Interpreter_Get().currentContext = context;
    uint8_t* sp = VM_EmptyStack(context);
    const int32_t savedArgumentCount = RunningCall_Get().arguments.count;
    for (;;) {
        sp = RunInstructions(context, sp);
        if (context->depth <= 0)
            break;
        // A script that runs off its end gives its caller a real 0.
        sp = VM_ReturnFromFrame(context);
        sp = VM_PushReal(sp, 0.0);
    }
    RunningCall_Get().arguments.count = savedArgumentCount;
    if (sp < VM_EmptyStack(context) && ValueOnTop(context) && result) {
        result->Release();
        *result = VM_Load<ScriptValue>(sp);
    }
}
