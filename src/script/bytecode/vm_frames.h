#pragma once
// The steps of entering and leaving a script frame that every call and return takes: writing the
// call record, pointing the context at a code object, and giving the caller back its code, locals
// and arguments. VM_CallScript and VM_ReturnFromFrame run them after their checks; the dispatch
// loop runs them inline for an ordinary call or return (vm_dispatch.cpp), so that nothing but the
// record and the context is written on the way.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "core/current_arguments.h"
#include "core/core_settings.h"
#include "core/runner_options.h"
#include "core/script_object.h"
#include "core/value.h"
#include "script/bytecode/code_verifier.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/vm_call_support.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_stack.h"
#include "script/code.h"
#include "script/profiler_service.h"

// The room a callee finds below its record: the deepest stack its verified code may reach, so the
// stack never grows within a frame past the bound checked at the call.
constexpr int32_t kVMCalleeRoom = kVMFrameSize + 4 + 16 * kVMMaxStackLocals + kVMStackGap + kVMVerifiedStackLimit + 8192;

inline int32_t VM_DistanceFromEnd(const VMContext* context, const uint8_t* at)
{
    return static_cast<int32_t>(context->stackBlock + context->stackSize - at);
}

// Points the context at a code object's bytecode.
inline void VM_TakeCode(VMContext* context, const CCode& code)
{
    context->codeObject = &code;
    context->buffer = code.bytecode;
}

// Moves pc and takes its handler index; a target outside the code (or code without prepared
// instructions) ends the code.
inline void VM_JumpInline(VMContext* context, int32_t pc)
{
    // The context's instructions and the buffer's index are made and taken together.
    if (pc < 0 || pc >= VM_CodeSize(context) || (pc & 3) != 0 || !context->instructions) [[unlikely]] {
        context->pc = VM_CodeSize(context);
        context->handlerIndex = context->buffer && context->instructions ? context->buffer->instructionCount : 0;
        return;
    }
    context->pc = pc;
    context->handlerIndex = context->buffer->instructionIndex[pc / 4];
}

// Makes the arguments of the frame whose record is at `record` the current arguments: they lie
// just above it, and it counts them.
inline void VM_PublishFrameArguments(const uint8_t* record)
{
    RunningCall_Get().arguments.values = reinterpret_cast<ScriptValue*>(const_cast<uint8_t*>(record) + kVMFrameSize);
    RunningCall_Get().arguments.count = std::launder(reinterpret_cast<const VMFrame*>(record))->argumentCount;
}

// Writes the record of a call whose arguments start at sp (8-byte aligned, moved down by `shift`
// bytes to get there). The call is the running code's instruction before returnInstruction; the
// record lies just below the arguments. The current arguments are left as they are: the caller
// of this makes the callee's current (VM_PublishFrameArguments) before anything can read them.
// callerFrameDistance: where the caller's own record lies (VM_DistanceFromEnd), -1 for none.
inline uint8_t* VM_WriteCallRecord(VMContext* context, uint8_t* sp, int32_t shift, int32_t argumentCount,
                                   const VMDecodedInstruction* returnInstruction, int32_t callerFrameDistance)
{
    // Written in place (the record size keeps 8-byte alignment): a record built aside and copied
    // in stalls on its own stores.
    uint8_t* record = sp - kVMFrameSize;
    VMFrame& frame = *::new (record) VMFrame;   // every field is set below
    VM_MoveFrameState(frame.caller, *context);
    // The rest in three stores, not six: the stores are most of what a call costs.
    VM_StoreWord16(record + offsetof(VMFrame, tryRecord), 0, reinterpret_cast<uintptr_t>(returnInstruction));
    const uint64_t counts = uint64_t(uint32_t(callerFrameDistance)) | uint64_t(uint32_t(argumentCount)) << 32;
    std::memcpy(record + offsetof(VMFrame, callerFrameDistance), &counts, sizeof counts);
    const uint64_t withAndShift = uint64_t(uint32_t(context->withCount)) | uint64_t(uint8_t(shift)) << 32;
    std::memcpy(record + offsetof(VMFrame, callerWithCount), &withAndShift, sizeof withAndShift);
    return record;
}

// VM_WriteCallRecord for a call from the context's current frame, if it has one, making the
// callee's arguments the current ones.
inline uint8_t* VM_WriteFrameRecord(VMContext* context, uint8_t* sp, int32_t shift, int32_t argumentCount,
                                    const VMDecodedInstruction* returnInstruction)
{
    uint8_t* const record = VM_WriteCallRecord(context, sp, shift, argumentCount, returnInstruction,
                                               context->frame ? VM_DistanceFromEnd(context, context->frame) : -1);
    VM_PublishFrameArguments(record);
    return record;
}

// Whether frames may be entered and left the direct way at all: no trace, listing, profiler or
// budget asks for more. Only a handler or the code around a run changes these, so the dispatch
// loop reads them again after each handler.
inline bool VM_DirectFramesAllowed()
{
    return !g_RunnerOptions.trace && !Interpreter_Get().listingEnabled && !Profiler_Active() &&
           VM_Budget().branchesAndCalls == 0;
}

// The same for the dispatch loop's own calls, which the object model's calls do not take: those
// go through VM_CallScript, which enters the direct way where the call gives no `this` object.
inline bool VM_DirectCallsAllowed() { return VM_DirectFramesAllowed() && !CoreSettings_Get().objectModelMode; }

// Whether `code` can be entered the direct way: it is prepared from the entry it starts at and
// was not refused.
inline bool VM_CodeEntersDirectly(const CCode* code)
{
    return code && code->bytecode && code->bytecode->instructions && !code->bytecode->refusal &&
           code->bytecodeOffset == code->bytecode->entry;
}

// Whether a frame for a call whose arguments start at sp fits the direct way: the callee has its
// room without the stack growing (stackFloor: the stack block's start plus its headroom) and the
// arguments are 8-byte aligned. A stack that has to grow takes VM_CallScript, which keeps the bound.
inline bool VM_FrameFitsDirectly(const uint8_t* sp, const uint8_t* stackFloor)
{
    return sp - stackFloor >= kVMCalleeRoom && (reinterpret_cast<uintptr_t>(sp) & 7u) == 0;
}

// VM_FrameFitsDirectly against the lowest address the arguments may start at (VM_DirectCallFloor).
inline bool VM_FrameFitsAbove(const uint8_t* sp, uintptr_t callFloor)
{
    return reinterpret_cast<uintptr_t>(sp) >= callFloor && (reinterpret_cast<uintptr_t>(sp) & 7u) == 0;
}
inline uintptr_t VM_DirectCallFloor(const uint8_t* stackFloor)
{
    return reinterpret_cast<uintptr_t>(stackFloor) + kVMCalleeRoom;
}

// Whether a call of `code` with argumentCount arguments at sp can enter at once, where
// VM_DirectCallsAllowed holds: VM_CodeEntersDirectly and VM_FrameFitsDirectly, and the arguments
// lie within the caller's stack (emptyStack: VM_EmptyStack of the context). (A call made by
// running code needs no look at the last: the stack check its code passed puts the arguments
// there.)
inline bool VM_CallEntersDirectly(const CCode* code, const uint8_t* sp, int32_t argumentCount, const uint8_t* stackFloor,
                                  const uint8_t* emptyStack)
{
    return VM_CodeEntersDirectly(code) && VM_FrameFitsDirectly(sp, stackFloor) &&
           sp + 16 * static_cast<ptrdiff_t>(argumentCount) <= emptyStack;
}

// The count of locals a call of `code` entered by the dispatch loop keeps on the stack: all of
// them where there are a few, none otherwise (the frame's locals object is then made at its first
// use).
inline uint16_t VM_StackLocalsFor(const CCode& code)
{
    return static_cast<uint32_t>(code.localsCount) - 1 < static_cast<uint32_t>(kVMMaxStackLocals)
               ? static_cast<uint16_t>(code.localsCount)
               : 0;
}

// Leaves the `count` cells from `cells`, just below `record`, unset, each in one 16-byte store. A
// few are written as two or four, the rest in the gap below them, which nothing reads.
inline void VM_UnsetStackLocals(uint8_t* record, ScriptValue* cells, uint32_t count)
{
    const ScriptValue unset = ScriptValue::MakeUnset();
    uint64_t unsetHalves[2];
    std::memcpy(unsetHalves, &unset, sizeof unsetHalves);
    static_assert(kVMStackGap >= 4 * 16);
    if (count <= 2) [[likely]] {
        VM_StoreWord16(record - 16, unsetHalves[0], unsetHalves[1]);
        VM_StoreWord16(record - 32, unsetHalves[0], unsetHalves[1]);
    } else if (count <= 4) {
        for (int32_t i = 1; i <= 4; ++i) VM_StoreWord16(record - 16 * i, unsetHalves[0], unsetHalves[1]);
    } else {
        for (uint32_t i = 0; i < count; ++i)
            VM_StoreWord16(reinterpret_cast<uint8_t*>(cells + i), unsetHalves[0], unsetHalves[1]);
    }
}

// Enters `code` for a call that VM_CallEntersDirectly accepts, as VM_CallScript would with no
// locals and no `this` given: its locals object waits for the first use, or where stackLocals
// (VM_StackLocalsFor, or 0) is not 0, that many cells just below the record wait to be its
// locals (VM_StartStackLocals). The call is the
// instruction before returnInstruction, made from a frame (context->frame is set) in a stack block
// that ends at stackEnd. The callee starts at its first decoded instruction, which is its entry.
// Answers the callee's empty-stack position. The context's handlerIndex is left to the caller of
// this: the dispatch loop follows its own next instruction. The callee's arguments are not made the current ones
// (VM_PublishFrameArguments): the dispatch loop keeps them itself until a handler or built-in runs.
// shift: the bytes the arguments were moved down to align them (VM_WriteCallRecord).
// stackLocalsState: kVMStackLocals::Live where the caller of this makes the cells the frame's
// locals at once (VM_TakeStackCells), else 0.
inline uint8_t* VM_EnterFrameDirectly(VMContext* context, const CCode& code, uint8_t* sp, int32_t argumentCount,
                                      const VMDecodedInstruction* returnInstruction, const uint8_t* stackEnd,
                                      int32_t shift = 0, uint16_t stackLocals = 0, uint8_t stackLocalsState = 0)
{
    uint8_t* const record = VM_WriteCallRecord(context, sp, shift, argumentCount, returnInstruction,
                                               static_cast<int32_t>(stackEnd - context->frame));
    const VMBuffer* const buffer = code.bytecode;
    VM_StoreStateWord(context, offsetof(VMFrameState, codeObject), reinterpret_cast<uintptr_t>(&code),
                      reinterpret_cast<uintptr_t>(buffer));
    // No locals object yet, no function scope, the code's locals pending, none given.
    VM_StoreStateWord(context, offsetof(VMFrameState, instructions), reinterpret_cast<uintptr_t>(buffer->instructions), 0);
    VM_StoreStateWord(context, offsetof(VMFrameState, pendingFunction), 0,
                      VM_PendingLocalsHalf(code.localsCount, false, stackLocals, stackLocalsState));
    context->frame = record;
    context->pc = code.bytecodeOffset;
    ++context->depth;
    // Neither the cells nor the gap is cleared: the cells become the locals at the first store to
    // one, as an object would be made then, and the callee's code passed the stack check, so it
    // never pops past its own stack into the gap.
    return record - 16 * static_cast<ptrdiff_t>(stackLocals) - kVMStackGap;
}

// The count of frames that keep their locals on the stack (CoreProcess::stackFrameLocals) is
// changed through a counter the caller names: the process's own, or the dispatch loop's change to
// it since the loop last showed its frames (which adds it to the process's before anything but
// its inline instructions runs), so that a direct call and its return touch no memory of the
// process's.

// Makes the `count` cells (not 0) a frame whose record is at `record` keeps on the stack its
// locals, each unset, counted among the frames that keep theirs there (in `framesCounted`); the
// frame's state (Live) is the caller's of this to write: at a direct entry (VM_EnterFrameDirectly)
// or at the first store (VM_StartStackLocals). Answers the first cell.
inline ScriptValue* VM_TakeStackCells(uint8_t* record, uint32_t count, int64_t& framesCounted)
{
    ScriptValue* const cells = VM_StackLocals(record, count);
    VM_UnsetStackLocals(record, cells, count);
    ++framesCounted;
    return cells;
}

// Makes the cells the current frame keeps on the stack its locals, each unset, at its first store
// to a local: its stackLocals are not 0, and it has no object, none pending in its place and no
// function scope (pendingLocals counts the cells). Answers the first cell.
inline ScriptValue* VM_StartStackLocals(VMContext* context, int64_t& framesCounted)
{
    const uint32_t count = context->stackLocals;
    ScriptValue* const cells = VM_TakeStackCells(context->frame, count, framesCounted);
    // The word whole, as a call copies it.
    VM_StoreStateWord(context, offsetof(VMFrameState, pendingFunction), 0,
                      VM_PendingLocalsHalf(static_cast<int32_t>(count), false, static_cast<uint16_t>(count),
                                           kVMStackLocals::Live));
    return cells;
}

// Marks the current frame's cells on the stack as perhaps holding something to release, in one
// 16-byte store of the word as a call copies it.
inline void VM_StackLocalsMayHold(VMContext* context)
{
    using Word = long long __attribute__((vector_size(16)));
    uint8_t* const at = reinterpret_cast<uint8_t*>(static_cast<VMFrameState*>(context)) + offsetof(VMFrameState, pendingFunction);
    Word word;
    std::memcpy(&word, at, sizeof word);
    word[1] |= static_cast<long long>(uint64_t(kVMStackLocals::Hold) << 40);
    std::memcpy(at, &word, sizeof word);
}

// Whether the current frame, whose record is at `record`, can return at once, where
// VM_DirectCallsAllowed holds: it has a caller in this run, and no try block or with-block of its
// own is open. The record alone tells the caller: every frame entered counts in the depth until it
// is left, and the one thing that sets the depth to 0 with frames open, VM_StopRun, moves the run
// to its end entry, which the loop reads back after every handler and built-in that may stop it,
// so no instruction of a stopped run's frames runs again.
inline bool VM_ReturnLeavesDirectly(const VMContext* context, const uint8_t* record)
{
    const VMFrame& frame = *std::launder(reinterpret_cast<const VMFrame*>(record));
    return frame.caller.codeObject && !frame.tryRecord && context->withCount <= frame.callerWithCount;
}

// Gives the caller of the frame whose record is at `record` back its instance pair, code, frame
// and locals, freeing the callee's own locals and releasing its arguments (the caller's become
// the current ones only where the caller of this makes them so); the caller's
// place in its code is left to the caller of this (the record's returnInstruction). stackEnd: the
// end of the context's stack block. A frame that kept its locals on the stack leaves the count of
// such frames in `framesCounted` (see VM_TakeStackCells). Answers the caller's stack as it was
// before it pushed the arguments.
inline uint8_t* VM_LeaveFrame(VMContext* context, uint8_t* record, const uint8_t* stackEnd, int64_t& framesCounted)
{
    const VMFrame& frame = *std::launder(reinterpret_cast<const VMFrame*>(record));
    if (QMObjectBase* const locals = context->locals) {
        if (!context->localsGiven)
            QMObjectBase_GiveFrameLocals(locals);
    } else if (const uint8_t state = context->stackLocalsState; state != 0) {
        // Locals kept on the stack: what they own goes, and the cells with the frame.
        if (state & kVMStackLocals::Hold) [[unlikely]] {
            const uint32_t count = context->stackLocals;
            ScriptValue* const cells = VM_StackLocals(record, count);
            for (uint32_t i = 0; i < count; ++i) cells[i].Release();
        }
        --framesCounted;
    }
    // The caller's code, its tables, locals and instance pair, as they were at the call.
    VM_MoveFrameState(*context, frame.caller);
    // A record with a caller always lies below the caller's own record.
    uint8_t* const callerRecord = const_cast<uint8_t*>(stackEnd) - frame.callerFrameDistance;
    context->frame = callerRecord;

    // The arguments go: what they own is released (nothing reads them after the return). Most
    // hold nothing to release, which their kind words alone tell; one real, the commonest, is told
    // by one look, and two to four reals by one test of their kind words or'd together.
    uint8_t* const arguments = record + kVMFrameSize;
    const int32_t argumentCount = frame.argumentCount;
    uint8_t* const argumentsEnd = arguments + 16 * static_cast<ptrdiff_t>(argumentCount);
    static_assert(ValueKind::Real == 0);
    const auto kindOf = [arguments](int32_t i) {
        return VM_Load<uint32_t>(arguments + 16 * i + offsetof(ScriptValue, kindWord));
    };
    if (argumentCount == 1 && kindOf(0) == ValueKind::Real) [[likely]]
        return argumentsEnd + frame.argumentShift;
    constexpr uint32_t kFewestToldAtOnce = 2;
    constexpr uint32_t kMostToldAtOnce = 4;
    if (static_cast<uint32_t>(argumentCount) - kFewestToldAtOnce <= kMostToldAtOnce - kFewestToldAtOnce) {
        uint32_t kinds = kindOf(0) | kindOf(1);
        if (argumentCount > 2)
            kinds |= kindOf(2);
        if (argumentCount > 3)
            kinds |= kindOf(3);
        if (kinds == ValueKind::Real) [[likely]]
            return argumentsEnd + frame.argumentShift;
    }
    for (uint8_t* at = arguments; at < argumentsEnd; at += 16) {
        ScriptValue kindOnly;
        kindOnly.kindWord = VM_Load<uint32_t>(at + offsetof(ScriptValue, kindWord));
        if (kindOnly.NeedsRelease()) [[unlikely]] {
            VM_ReleaseCallArguments(at, static_cast<int32_t>((argumentsEnd - at) / 16));
            break;
        }
    }
    return argumentsEnd + frame.argumentShift;
}

// VM_LeaveFrame, with the caller going on after its call instruction, its arguments the current
// ones: its mark and pc are the call's.
inline uint8_t* VM_RestoreCaller(VMContext* context, uint8_t* record)
{
    const VMDecodedInstruction* const next = std::launder(reinterpret_cast<const VMFrame*>(record))->returnInstruction;
    uint8_t* const sp =
        VM_LeaveFrame(context, record, context->stackBlock + context->stackSize, CoreProcess_Get().stackFrameLocals);
    VM_PublishFrameArguments(context->frame);
    context->handlerIndex = static_cast<int32_t>(next - context->instructions);
    context->mark = next[-1].pc;
    context->pc = next[-1].next;
    return sp;
}
