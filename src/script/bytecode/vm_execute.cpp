#include "script/bytecode/vm_execute.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "core/builtin_registry.h"
#include "core/console.h"
#include "core/current_arguments.h"
#include "core/current_builtin.h"
#include "core/memory_manager.h"
#include "core/runner_options.h"
#include "core/script_object.h"
#include "core/value.h"
#include "platform/gs_assert.h"
#include "platform/message_box.h"
#include "script/bytecode/interpreter_host.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/bytecode_listing.h"
#include "script/bytecode/code_verifier.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vari_chunk.h"
#include "script/bytecode/vm_dispatch.h"
#include "script/bytecode/vm_error.h"
#include "script/bytecode/vm_frames.h"
#include "script/bytecode/vm_handlers.h"
#include "script/bytecode/vm_stack.h"
#include "script/bytecode/vm_string_handles.h"
#include "core/core_settings.h"
#include "script/bytecode/vm_with.h"
#include "script/code.h"
#include "script/object/exceptions.h"
#include "script/object/functions.h"
#include "script/profiler_service.h"
#include "script/script_table.h"

namespace {

// Points the context at a code object's bytecode, from its start offset.
void SwitchToCode(VMContext* context, const CCode& code)
{
    VM_TakeCode(context, code);
    context->pc = code.bytecodeOffset;
    if (Interpreter_Get().listingEnabled) VM_ListBuffer(VM_CodeName(context), *code.bytecode, DebugConsole);
}

void ReleaseArguments(ScriptValue* first, int32_t count)
{
    uint8_t* at = reinterpret_cast<uint8_t*>(first);
    for (int32_t i = 0; i < count; ++i, at += 16) {
        ScriptValue value = VM_Load<ScriptValue>(at);
        value.Release();
        value.SetUndefined();
        VM_Store(at, value);
    }
}

// Object-model mode: slot 0 of a frame's locals is the object the code runs for.
void SetThisSlot(QMObjectBase* locals, QMObjectBase* thisObject)
{
    if (!CoreSettings_Get().objectModelMode || !locals || locals->SlotCount() == 0)
        return;
    ScriptValue* slot = locals->GetSlot(0);
    slot->SetObject(thisObject);
    slot->flags = ValueFlag::Enumerable | ValueFlag::Writable;
}

// A stack block of at least `size` bytes (a spare one when there is; `size` becomes its size).
// Its bytes are not cleared: code reads only what it pushed, and the gap below each frame is
// cleared when the frame is made.
uint8_t* TakeStack(int32_t& size)
{
    InterpreterState& s = Interpreter_Get();
    for (int32_t i = s.spareStackCount - 1; i >= 0; --i) {
        if (s.spareStackSizes[i] < size)
            continue;
        uint8_t* block = s.spareStacks[i];
        size = s.spareStackSizes[i];
        --s.spareStackCount;
        s.spareStacks[i] = s.spareStacks[s.spareStackCount];
        s.spareStackSizes[i] = s.spareStackSizes[s.spareStackCount];
        return block;
    }
    return static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(size)));
}

// Keeps a finished run's block for the next run; blocks grown past a megabyte go.
void KeepStack(uint8_t* block, int32_t size)
{
    InterpreterState& s = Interpreter_Get();
    if (s.spareStackCount == InterpreterState::kSpareStacks || size > (1 << 20)) {
        MemFree(block);
        return;
    }
    s.spareStacks[s.spareStackCount] = block;
    s.spareStackSizes[s.spareStackCount] = size;
    ++s.spareStackCount;
}

// A call past the bounds of a run: the error names the calling code; should the game go on, the
// arguments give way to a real 0 (as for a script without code) and the run ends.
uint8_t* Overflow(VMContext* context, uint8_t* sp, int32_t argumentCount, const char* what)
{
    VM_ErrorInContext(context, "Stack overflow in %s: %s", VM_CodeName(context), what);
    ReleaseArguments(reinterpret_cast<ScriptValue*>(sp), argumentCount);
    sp = VM_PushReal(sp + 16 * argumentCount, 0.0);
    VM_StopRun(context);
    return sp;
}

// Whether the run, ending now, leaves a value on top: as the check before running found for the
// instruction that ran last.
bool ValueOnTop(const VMContext* context)
{
    const VMBuffer* buffer = context->buffer;
    if (!buffer || !buffer->valueOnTop || context->mark < 0 || context->mark >= VM_CodeSize(context))
        return false;
    return (buffer->valueOnTop[buffer->instructionIndex[context->mark / 4]] & kVMValueOnTop) != 0;
}

// VM_EnterBuffer, with the common case of code already prepared and not refused inline: script
// calls take it on every call.
inline void EnterBuffer(VMContext* context)
{
    const VMBuffer& buffer = *context->buffer;
    if (!buffer.instructions || buffer.refusal) {
        VM_EnterBuffer(context);
        return;
    }
    context->instructions = buffer.instructions;
    VM_JumpInline(context, context->pc);
}

// Whether a call of `code` from a running frame can enter as the dispatch loop's direct call does.
bool EntersDirectly(const CCode& code, int32_t argumentCount, const uint8_t* sp, const VMContext* context)
{
    return context->frame && VM_DirectFramesAllowed() &&
           VM_CallEntersDirectly(&code, sp, argumentCount, context->stackBlock + kVMStackHeadroom,
                                 VM_EmptyStack(context));
}

uint8_t* EnterDirectly(const CCode& code, int32_t argumentCount, uint8_t* sp, VMContext* context)
{
    uint8_t* const calleeStack = VM_EnterFrameDirectly(context, code, sp, argumentCount,
                                                       context->instructions + context->handlerIndex,
                                                       context->stackBlock + context->stackSize);
    context->handlerIndex = 0;
    VM_PublishFrameArguments(context->frame);
    return calleeStack;
}

}  // namespace

bool VM_IsExceptionEntry(const VMContext* context, int32_t pc) { return VM_IsExceptionEntryIn(context->buffer, pc); }

bool VM_IsExceptionEntryIn(const VMBuffer* buffer, int32_t pc)
{
    if (!buffer || !buffer->valueOnTop || !buffer->instructionIndex || pc < 0 || pc >= buffer->size || (pc & 3) != 0)
        return false;
    const int32_t index = buffer->instructionIndex[pc / 4];
    if (!buffer->instructions || index < 0 || index >= buffer->instructionCount || buffer->instructions[index].pc != pc)
        return false;
    return (buffer->valueOnTop[index] & kVMExceptionEntry) != 0;
}

void VM_StopRun(VMContext* context)
{
    VM_Jump(context, VM_CodeSize(context));
    context->depth = 0;
    context->mark = -1;
}

const char* VM_CodeName(const VMContext* context)
{
    return context->codeObject && context->codeObject->name ? context->codeObject->name : "";
}

const VMBuffer* VM_CodePositions(const VMContext* context)
{
    return context->codeObject ? context->codeObject->positionTable : nullptr;
}

const char* VM_CodeSource(const VMContext* context)
{
    return context->codeObject ? context->codeObject->lineSourceText : nullptr;
}

namespace {

// Makes the locals object of a frame whose locals are its cells on the stack (state: the frame's
// own, in the context or in its callee's record), moving their values into it.
void MakeLocalsFromStack(VMFrameState& state, uint8_t* record)
{
    const uint32_t count = state.stackLocals;
    QMObjectBase* const locals = VM_NewLocals(static_cast<int32_t>(count));
    ScriptValue* const cells = VM_StackLocals(record, count);
    ScriptValue* const slots = locals->DenseSlots();
    for (uint32_t i = 0; i < count; ++i) {
        // The object's cells come unset, holding nothing. Only the loop's inline stores write the
        // cells, and of what needs releasing they store texts alone (an array, which names its
        // owner cell by address, goes through the handler).
        GS_ASSERT(!cells[i].NeedsRelease() || cells[i].Is(ValueKind::String), "a cell on the stack holds a text at most");
        slots[i] = cells[i];
        cells[i] = ScriptValue::MakeUnset();
    }
    state.locals = locals;
    state.pendingLocals = -1;
    state.stackLocalsState = 0;
    --CoreProcess_Get().stackFrameLocals;
}

// Whether every cell a frame keeps on the stack as its locals is unset: none was stored to (no
// store leaves a local unset).
bool NoCellStoredTo(const VMFrameState& state, uint8_t* record)
{
    const ScriptValue* const cells = VM_StackLocals(record, state.stackLocals);
    for (uint32_t i = 0; i < state.stackLocals; ++i)
        if (!cells[i].Is(ValueKind::Unset))
            return false;
    return true;
}

// The frame's cells are no longer its locals: they wait for its first store again.
void TakeBackCells(VMFrameState& state)
{
    state.stackLocalsState = 0;
    --CoreProcess_Get().stackFrameLocals;
}

}  // namespace

void VM_MakeStackLocalsNow(VMContext* context)
{
    const uint8_t* const stackEnd = context->stackBlock + context->stackSize;
    VMFrameState* state = context;
    uint8_t* record = context->frame;
    while (CoreProcess_Get().stackFrameLocals > 0 && record) {
        if (state->locals == nullptr && (state->stackLocalsState & kVMStackLocals::Live)) {
            // Cells a frame took at its entry and never stored to are given back: its first store
            // makes its locals, as it would have without them.
            if (NoCellStoredTo(*state, record))
                TakeBackCells(*state);
            else
                MakeLocalsFromStack(*state, record);
        }
        const VMFrame& frame = *std::launder(reinterpret_cast<const VMFrame*>(record));
        if (!frame.caller.codeObject || frame.callerFrameDistance < 0)
            break;
        state = &std::launder(reinterpret_cast<VMFrame*>(record))->caller;
        record = const_cast<uint8_t*>(stackEnd) - frame.callerFrameDistance;
    }
    GS_ASSERT(CoreProcess_Get().stackFrameLocals == 0, "every frame counted as keeping its locals on the stack is found");
}

void VM_MakePendingLocals(VMContext* context)
{
    if (context->stackLocalsState & kVMStackLocals::Live) {
        MakeLocalsFromStack(*context, context->frame);
        return;
    }
    QMObjectBase* locals = VM_NewLocals(context->pendingLocals);
    locals->m_nextScope = context->pendingFunction ? JS_FunctionScope(context->pendingFunction) : nullptr;
    SetThisSlot(locals, nullptr);
    context->locals = locals;
    context->pendingLocals = -1;
    context->pendingFunction = nullptr;
}

void VM_LinkFrameScope(VMContext* context, QMObjectBase* function)
{
    context->locals->m_nextScope = JS_FunctionScope(function);
}

QMObjectBase* VM_NewLocals(int32_t count)
{
    QMObjectBase* locals = QMObjectBase_TakeFrameLocals(static_cast<uint32_t>(count > 0 ? count : 0));
    locals->m_nextScope = nullptr;
    return locals;
}

void VM_EnterBuffer(VMContext* context)
{
    if (!context->buffer->instructions)
        VM_PrepareBuffer(*context->buffer);
    context->instructions = context->buffer->instructions;
    if (context->buffer->refusal) {
        VM_ErrorInContext(context, "Malformed code in %s: %s", VM_CodeName(context), context->buffer->refusal);
        VM_Jump(context, VM_CodeSize(context));
        return;
    }
    VM_Jump(context, context->pc);
}

void VM_Jump(VMContext* context, int32_t pc) { VM_JumpInline(context, pc); }

uint8_t* VM_GrowStack(uint8_t* sp, VMContext* context, int32_t bytes)
{
    if (sp - context->stackBlock - bytes >= kVMStackHeadroom)
        return sp;
    // The block doubles (at least), so a deep run copies its stack only a few times.
    int32_t growth = context->stackSize;
    while (growth < bytes + kVMStackHeadroom) growth += kVMStackBlockSize;
    const int32_t newSize = context->stackSize + growth;
    uint8_t* block = static_cast<uint8_t*>(MemAllocClear(static_cast<size_t>(newSize)));
    std::memcpy(block + growth, context->stackBlock, static_cast<size_t>(context->stackSize));
    const ptrdiff_t shift = (block + growth) - context->stackBlock;
    uint8_t* const oldStart = context->stackBlock;
    uint8_t* const oldEnd = oldStart + context->stackSize;
    auto inOldBlock = [&](const void* p) {
        return static_cast<const uint8_t*>(p) >= oldStart && static_cast<const uint8_t*>(p) <= oldEnd;
    };
    if (RunningCall_Get().arguments.values && inOldBlock(RunningCall_Get().arguments.values))
        RunningCall_Get().arguments.values =
            reinterpret_cast<ScriptValue*>(reinterpret_cast<uint8_t*>(RunningCall_Get().arguments.values) + shift);
    context->frame += shift;
    MemFree(context->stackBlock);
    context->stackBlock = block;
    context->stackSize = newSize;
    return sp + shift;
}

const uint8_t* VM_ElementToValue(ScriptValue& value, uint32_t type, const uint8_t* element)
{
    switch (type) {
    case VMType::Double:
        value.real = VM_Load<double>(element);
        value.kindWord = ValueKind::Real;
        return element + 8;
    case VMType::Float:
        value.real = VM_Load<float>(element);
        value.kindWord = ValueKind::Real;
        return element + 4;
    case VMType::Int:
        value.real = VM_Load<int32_t>(element);
        value.kindWord = ValueKind::Real;
        return element + 4;
    case VMType::Long:
        value.real = static_cast<double>(VM_Load<int64_t>(element));
        value.kindWord = ValueKind::Real;
        return element + 8;
    case VMType::Bool:
        value.real = VM_Load<int32_t>(element);
        value.kindWord = ValueKind::Bool;
        return element + 4;
    case VMType::Variable:
        value = VM_Load<ScriptValue>(element);
        return element + 16;
    case VMType::String:
        value.i64 = 0;
        value.str = VMString_Get(VM_Load<uint32_t>(element));
        value.kindWord = ValueKind::String;
        return element + 4;
    case VMType::Declare:
        value.i64 = 0;
        value.kindWord = ValueKind::Undefined;
        return element;
    default:
        return element;
    }
}

int32_t VM_ReleaseElement(uint32_t type, uint8_t* element)
{
    if (type == VMType::Variable) {
        ScriptValue value = VM_Load<ScriptValue>(element);
        if (value.NeedsRelease()) {
            value.Release();
            value.i64 = 0;
            VM_Store(element, value);
        }
    } else if (type == VMType::String) {
        VMString_Release(VM_Load<uint32_t>(element));
        VM_Store<uint32_t>(element, kVMNullString);
    }
    return VM_StackElementSize(type);
}

uint8_t* VM_CallScript(CScript* script, int32_t argumentCount, uint8_t* sp, VMContext* context, QMObjectBase* locals,
                       QMObjectBase* thisObject)
{
    if (!script) {
        VM_ErrorInContext(context, "call to non-existent script\n");
        // Nothing runs: the arguments give way to one real 0, as for a script without bytecode.
        ReleaseArguments(reinterpret_cast<ScriptValue*>(sp), argumentCount);
        return VM_PushReal(sp + 16 * argumentCount, 0.0);
    }
    CCode* code = script->GetCode();
    if (!code || !code->bytecode) {
        ReleaseArguments(reinterpret_cast<ScriptValue*>(sp), argumentCount);
        return VM_PushReal(sp + 16 * argumentCount, 0.0);
    }
    // The common call enters as the dispatch loop's direct call does: its locals wait for their
    // first use (in the object model only where no `this` object is given and no debugger reads
    // the frames).
    if (!locals && !thisObject && EntersDirectly(*code, argumentCount, sp, context) &&
        !(CoreSettings_Get().objectModelMode && VM_Host().DebuggerConnected()))
        return EnterDirectly(*code, argumentCount, sp, context);

    if (g_RunnerOptions.trace)
        DebugConsole.Output("script call = %s\n", script->name);

    if (sp + 16 * static_cast<ptrdiff_t>(argumentCount) > VM_EmptyStack(context)) {
        VM_ErrorInContext(context, "VM stack underflow in %s", VM_CodeName(context));
        return sp;
    }
    if (VM_Budget().branchesAndCalls != 0 && !VM_CountAgainstBudget(context)) {
        ReleaseArguments(reinterpret_cast<ScriptValue*>(sp), argumentCount);
        return VM_PushReal(sp + 16 * argumentCount, 0.0);
    }
    // The stack grows by doubling: a call that would take it past its budget ends the run.
    if (sp - context->stackBlock - kVMCalleeRoom < kVMStackHeadroom &&
        int64_t(context->stackSize) + std::max<int64_t>(context->stackSize, kVMCalleeRoom + kVMStackHeadroom) >
            VM_Budget().stackBytes)
        return Overflow(context, sp, argumentCount, "script calls nested too deep");
    sp = VM_EnsureRoom(sp, context, kVMCalleeRoom);
    // argument0 and the rest are read as an array of values, which needs 8-byte alignment.
    int32_t shift = 0;
    if ((reinterpret_cast<uintptr_t>(sp) & 7u) != 0) {
        std::memmove(sp - 4, sp, 16 * static_cast<size_t>(argumentCount));
        sp -= 4;
        shift = 4;
    }
    uint8_t* record = VM_WriteFrameRecord(context, sp, shift, argumentCount, context->instructions + context->handlerIndex);

    SwitchToCode(context, *code);
    context->frame = record;
    context->stackLocals = 0;
    context->stackLocalsState = 0;
    EnterBuffer(context);

    context->pendingLocals = -1;
    context->pendingFunction = nullptr;
    if (locals) {
        context->localsGiven = true;
        context->locals = locals;
    } else if (CoreSettings_Get().objectModelMode && (thisObject || VM_Host().DebuggerConnected())) {
        // Slot 0 holds the object the code runs for from the start; a debugger reads the locals
        // of every frame as they are.
        context->localsGiven = false;
        context->locals = VM_NewLocals(code->localsCount);
    } else {
        context->localsGiven = false;
        context->locals = nullptr;
        context->pendingLocals = code->localsCount;
    }
    SetThisSlot(context->locals, thisObject);

    ++context->depth;
    if (Profiler_Active()) [[unlikely]]
        Profiler().Begin(ProfileCategory::Code, code->index);
    std::memset(record - kVMStackGap, 0, kVMStackGap);
    return record - kVMStackGap;
}

uint8_t* VM_CallScriptUndebugged(CScript* script, int32_t argumentCount, uint8_t* sp, VMContext* context)
{
    const CCode* code = script ? script->GetCode() : nullptr;
    if (code && EntersDirectly(*code, argumentCount, sp, context))
        return EnterDirectly(*code, argumentCount, sp, context);
    return VM_CallScript(script, argumentCount, sp, context, nullptr, nullptr);
}

uint8_t* VM_ReturnFromFrame(VMContext* context)
{
    if (Profiler_Active()) [[unlikely]]
        Profiler().End();
    --context->depth;

    uint8_t* record = context->frame;
    // Read in place: the record is 8-byte aligned and nothing below writes over it.
    VMFrame& frame = *std::launder(reinterpret_cast<VMFrame*>(record));
    // Try blocks still open in the frame end with it.
    JS_FreeTryRecords(frame.tryRecord);
    frame.tryRecord = nullptr;
    if (!frame.caller.codeObject)
        return record + kVMFrameSize;

    // With-blocks left open by the returning code (an exit or ret inside the body) end here.
    if (context->withCount > frame.callerWithCount)
        VM_EndWithBlocks(context, frame.callerWithCount);

    return VM_RestoreCaller(context, record);
}

void VM_Run(VMContext* context, ScriptValue* result)
{
    Interpreter_Get().currentContext = context;
    uint8_t* sp = VM_EmptyStack(context);
    const int32_t savedArgumentCount = RunningCall_Get().arguments.count;

    for (;;) {
        // Verified code: every instruction finds its operands on the stack and every branch an
        // instruction, so the loop only follows the decoded instructions to the end marker.
        sp = VM_RunInstructions(context, sp);
        if (context->depth <= 0)
            break;
        // A script that runs off its end gives its caller a real 0.
        sp = VM_ReturnFromFrame(context);
        sp = VM_PushReal(sp, 0.0);
    }

    RunningCall_Get().arguments.count = savedArgumentCount;
    if (sp < VM_EmptyStack(context) && ValueOnTop(context)) {
        if (result) {
            result->Release();
            *result = VM_Load<ScriptValue>(sp);
        }
    }
}

namespace {

// A run's bottom record: no caller, no try blocks, the run's arguments. Written in place in
// 16-byte words: a record built aside and copied costs a string instruction to clear it, and a
// load that its fields' narrow stores cannot forward to.
void WriteBottomRecord(uint8_t* record, int32_t argumentCount)
{
    constexpr int32_t kLastWord = kVMFrameSize - 16;
    static_assert(offsetof(VMFrame, callerFrameDistance) == kLastWord && offsetof(VMFrame, argumentCount) == kLastWord + 4,
                  "the record is zero words, then its distance and count and zeros");
    for (int32_t at = 0; at < kLastWord; at += 16) VM_StoreWord16(record + at, 0, 0);
    constexpr uint64_t kNoCaller = uint32_t(-1);
    VM_StoreWord16(record + kLastWord, kNoCaller | uint64_t(uint32_t(argumentCount)) << 32, 0);
}

}  // namespace

void VM_Execute(CCode& code, CInstance* self, CInstance* other, ScriptValue* result, QMObjectBase* locals,
                int32_t argumentCount, ScriptValue* arguments, QMObjectBase* thisObject, QMObjectBase* outerScope)
{
    if (!code.bytecode)
        return;
    if (g_RunnerOptions.trace)
        DebugConsole.Output("script = %s\n", code.name ? code.name : "");
    if (argumentCount < 0 || !arguments)
        argumentCount = 0;
    if (Interpreter_Get().nestedRuns >= kVMMaxNestedRuns) {
        // The bound stands where the native stack would overflow: as a loop that catches that
        // overflow does, the box names the code and this run ends, and the game goes on.
        Platform_ShowMessageBox(kVMStackOverflowCaption, code.name ? code.name : "", MessageBoxKind::Information);
        return;
    }
    RunningCall_BeginNestedRun();
    ++Interpreter_Get().nestedRuns;
    ++Interpreter_Get().runEvents;

    VMContext context;
    // The arguments are copied to the top of the block; a run with very many of them gets a block
    // large enough to hold them with the usual room below.
    int32_t size = kVMStackBlockSize;
    const int64_t needed = 16 + 16 * int64_t(argumentCount) + kVMFrameSize + kVMStackGap + kVMStackHeadroom;
    while (size < needed + kVMStackHeadroom) size += kVMStackBlockSize;
    context.stackBlock = TakeStack(size);
    context.stackSize = size;
    uint8_t* argumentCopy = context.stackBlock + size - 16 - 16 * argumentCount;
    if (argumentCount > 0)
        std::memcpy(argumentCopy, arguments, 16 * static_cast<size_t>(argumentCount));

    const CurrentScriptArguments savedArguments = RunningCall_Get().arguments;
    RunningCall_Get().arguments.count = argumentCount;
    RunningCall_Get().arguments.values = argumentCount > 0 ? reinterpret_cast<ScriptValue*>(argumentCopy) : nullptr;

    uint8_t* record = argumentCopy - kVMFrameSize;
    WriteBottomRecord(record, argumentCount);
    context.frame = record;
    std::memset(record - kVMStackGap, 0, kVMStackGap);

    context.self = self;
    context.other = other;
    SwitchToCode(&context, code);
    context.depth = 0;

    VMContext* const outer = Interpreter_Get().currentContext;
    if (outer)
        outer->inner = &context;
    context.outer = outer;
    context.inner = nullptr;
    Interpreter_Get().currentContext = &context;

    EnterBuffer(&context);

    InterpreterHost& host = VM_Host();
    const bool debugged = host.DebuggerConnected();
    bool createdLocals = false;
    if (locals) {
        context.localsGiven = true;
        context.locals = locals;
    } else {
        context.localsGiven = false;
        // The VARI chunk's count covers every code entry; a code object's own count can only be
        // smaller, unless the game data has no VARI counts (old formats).
        const int32_t count = VARI_Counts().locals > code.localsCount ? VARI_Counts().locals : code.localsCount;
        if (!outerScope && !thisObject && !debugged && !CoreSettings_Get().objectModelMode) {
            // Made on first use, as a script call's are: most event code touches no local.
            context.locals = nullptr;
            context.pendingLocals = count;
        } else {
            context.locals = VM_NewLocals(count);
            context.locals->m_nextScope = outerScope;
            createdLocals = true;
        }
    }
    SetThisSlot(context.locals, thisObject);

    if (debugged)
        host.ExecuteDebug(&context, result, createdLocals);
    else
        VM_Run(&context, result);

    // Frames left behind by a stopped run (an error in caught mode) are unwound so that their
    // locals and arguments are given back.
    // (The record is read in place: it is 8-byte aligned and only the run wrote it.)
    while (context.frame && std::launder(reinterpret_cast<const VMFrame*>(context.frame))->caller.codeObject) {
        context.depth = 1;
        VM_ReturnFromFrame(&context);
    }
    if (context.frame) {
        VMFrame& bottomFrame = *std::launder(reinterpret_cast<VMFrame*>(context.frame));
        if (bottomFrame.tryRecord) {
            JS_FreeTryRecords(bottomFrame.tryRecord);
            bottomFrame.tryRecord = nullptr;
        }
    }
    if (context.withCount > 0) VM_EndWithBlocks(&context, 0);
    if (context.withRecords) VM_KeepWithRecords(&context);

    if (outer)
        outer->inner = nullptr;
    Interpreter_Get().currentContext = outer;
    RunningCall_Get().arguments = savedArguments;
    // The caller's argument values take back what the code left in its copies (an argument it
    // wrote released the old content they shared): the caller's release then finds what is there.
    // A grown stack keeps the copies at the same distance from its end.
    if (argumentCount > 0)
        std::memcpy(static_cast<void*>(arguments), context.stackBlock + context.stackSize - 16 - 16 * argumentCount,
                    16 * static_cast<size_t>(argumentCount));

    KeepStack(context.stackBlock, context.stackSize);
    if (!context.localsGiven && context.locals)
        QMObjectBase_GiveFrameLocals(context.locals);
    --Interpreter_Get().nestedRuns;
}

// Whether this runner is a bytecode build, fixed when it is built. It is a native build that also
// runs bytecode games: their "script_execute" is the registered built-in, which passes at most 15
// arguments and reports a script that does not exist without ending the game.
constexpr bool kBytecodeRunnerBuild = false;

void VM_Install() { Code_Build().scriptExecuteByInterpreter = kBytecodeRunnerBuild; }
