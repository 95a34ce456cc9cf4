#pragma once
// One run of bytecode: the VMContext and the call records that script calls leave on the VM stack
// (the state shared by all runs is in interpreter_state.h). With "-trace" (g_RunnerOptions.trace)
// every code run and script call is printed.
//
// The VM stack is one memory-manager block used from its high end downward. Its elements are raw
// typed bytes of 4, 8 or 16 bytes packed together (the bytecode's dup counts depend on those
// sizes), so elements are read and written through memcpy (vm_stack.h). A string element is a
// 4-byte handle into the interpreter's string table (vm_string_handles.h), never a pointer.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "script/vm_buffer.h"

class CInstance;
class CCode;
class QMObjectBase;
struct ScriptValue;
struct VMWithRecord;

// What a call changes of the running frame and its return gives back: the code and the tables the
// loop reads it through, the locals and the instance pair. A call saves it whole in its record and
// a return copies it back whole (VM_MoveFrameState), so neither walks from the code object to its
// tables. Plain data, so that a record's copy is written once and never cleared first.
//
// A direct call writes each of its first three 16-byte words whole, and the first store to a local
// the second and third (VM_StoreStateWord): the next call copies the state in those words, and a
// word read back while narrower stores to it are still on their way to the cache waits for them.
struct VMFrameState {
    const CCode* codeObject;
    VMBuffer* buffer;   // its size and instruction index are read through it (VM_CodeSize)
    const VMDecodedInstruction* instructions;
    // The frame's locals object; read it through VM_FrameLocals, which makes a script call's
    // object on first use (pendingLocals slots; -1: none pending), so a call that touches no local
    // makes none. pendingFunction is the function value the call ran, whose scope the object
    // links to when it is made (null: no scope).
    QMObjectBase* locals;
    QMObjectBase* pendingFunction;
    int32_t pendingLocals;
    bool localsGiven;
    // kVMStackLocals bits: whether the cells the frame keeps on the stack are its locals (made
    // at its first store to one, as the object would be), and whether one may hold something to
    // release (set by the loop's stores of a text, the only values it stores to a local that need
    // one).
    uint8_t stackLocalsState;
    // Cells the frame keeps on the VM stack just below its record, its own stack starting below
    // them (VM_StackLocals). While they are its locals and no object is made, the object waits
    // for anything but the dispatch loop's inline instructions to look (VM_MakeStackLocalsNow),
    // which moves their values into it. (With the bits above the state is whole 16-byte words: a
    // derived struct may keep members in a base's unnamed tail padding, which a copy of the base
    // part then may not write.)
    uint16_t stackLocals;
    CInstance* self;
    CInstance* other;
};
static_assert(sizeof(VMFrameState) % 16 == 0, "the frame state moves in whole 16-byte words");
static_assert(offsetof(VMFrameState, instructions) == 16 && offsetof(VMFrameState, locals) == 24 &&
                  offsetof(VMFrameState, pendingFunction) == 32 && offsetof(VMFrameState, pendingLocals) == 40 &&
                  offsetof(VMFrameState, localsGiven) == 44,
              "the words a direct call and a first store to a local write whole");
static_assert(offsetof(VMFrameState, stackLocalsState) == 45 && offsetof(VMFrameState, stackLocals) == 46,
              "the third word's last bytes");
namespace kVMStackLocals {
constexpr uint8_t Live = 1;
constexpr uint8_t Hold = 2;
}  // namespace kVMStackLocals

// Writes the 16 bytes at `at` from their two 8-byte halves in one store.
inline void VM_StoreWord16(uint8_t* at, uint64_t low, uint64_t high)
{
    using Word = long long __attribute__((vector_size(16)));
    Word word = {static_cast<long long>(low), static_cast<long long>(high)};
    asm("" : "+x"(word));   // or the compiler splits it into its halves again
    std::memcpy(at, &word, sizeof word);
}
// Writes the frame state's 16-byte word at `offset` from its two 8-byte halves in one store.
inline void VM_StoreStateWord(VMFrameState* state, size_t offset, uint64_t low, uint64_t high)
{
    VM_StoreWord16(reinterpret_cast<uint8_t*>(state) + offset, low, high);
}
// The third word's second half: pendingLocals, localsGiven, stackLocalsState, stackLocals.
inline uint64_t VM_PendingLocalsHalf(int32_t pendingLocals, bool localsGiven, uint16_t stackLocals = 0,
                                     uint8_t stackLocalsState = 0)
{
    return uint64_t(uint32_t(pendingLocals)) | uint64_t(localsGiven) << 32 | uint64_t(stackLocalsState) << 40 |
           uint64_t(stackLocals) << 48;
}

// Copies a frame state in 16-byte words: left to itself, the compiler may copy it with a string
// instruction, whose start costs more than the whole copy.
inline void VM_MoveFrameState(VMFrameState& to, const VMFrameState& from)
{
    using Word = long long __attribute__((vector_size(16)));
    for (size_t at = 0; at < sizeof(VMFrameState); at += 16) {
        Word word;
        std::memcpy(&word, reinterpret_cast<const uint8_t*>(&from) + at, sizeof word);
        asm("" : "+x"(word));   // or the copies are joined into one again
        std::memcpy(reinterpret_cast<uint8_t*>(&to) + at, &word, sizeof word);
    }
}

// The call record written just below a script call's arguments; the callee's stack starts just
// below it. Bytecode never addresses it, so it is a plain record (written in place, read back
// with memcpy). It holds only what the return needs: the caller's frame state, next instruction
// and record. The caller's mark and pc are those of its call instruction, the one before
// returnInstruction; its arguments lie just above its own record, which counts them. Positions
// in it are distances from the end of the stack block, which survive stack growth.
struct VMFrame {
    VMFrameState caller;           // caller.codeObject is null in the bottom frame of a run
    void* tryRecord;               // try blocks open in this frame (object model)
    const VMDecodedInstruction* returnInstruction;   // the caller's next one, just after its call
    int32_t callerFrameDistance;   // -1: none
    int32_t argumentCount;         // this frame's own arguments, just above the record
    int32_t callerWithCount;       // with-blocks open in the caller when it made the call
    uint8_t argumentShift;         // bytes the arguments were moved down to align them (0 or 4)
};
// A call writes the fields after the caller's state as a 16-byte word and two 8-byte ones
// (VM_WriteCallRecord).
static_assert(offsetof(VMFrame, tryRecord) == sizeof(VMFrameState) &&
                  offsetof(VMFrame, returnInstruction) == offsetof(VMFrame, tryRecord) + 8 &&
                  offsetof(VMFrame, callerFrameDistance) == offsetof(VMFrame, tryRecord) + 16 &&
                  offsetof(VMFrame, argumentCount) == offsetof(VMFrame, callerFrameDistance) + 4 &&
                  offsetof(VMFrame, callerWithCount) == offsetof(VMFrame, callerFrameDistance) + 8 &&
                  offsetof(VMFrame, argumentShift) == offsetof(VMFrame, callerWithCount) + 4 &&
                  sizeof(VMFrame) == offsetof(VMFrame, callerWithCount) + 8,
              "the record's last fields are written as whole words");

// The running code: buffer is its bytecode; its name, positions and source are read through
// codeObject (VM_CodeName, VM_CodePositions, VM_CodeSource) only when a message or the debugger
// needs them, so a call and a return switch no more than the frame state.
struct VMContext : VMFrameState {
    VMContext() : VMFrameState() { pendingLocals = -1; }

    VMContext* inner = nullptr;
    VMContext* outer = nullptr;
    uint8_t* stackBlock = nullptr;
    int32_t stackSize = 0;
    uint8_t* frame = nullptr;        // the current frame's record: the empty-stack position
    int32_t pc = 0;
    int32_t handlerIndex = 0;         // the next instruction to run, in `instructions`
    int32_t depth = 0;
    int32_t mark = 0;

    // The with-blocks open in this run (vm_with.cpp); a with-frame on the stack holds an index here.
    VMWithRecord* withRecords = nullptr;
    int32_t withCount = 0;
    int32_t withCapacity = 0;
};

// The size of the first stack block, the headroom kept below the stack pointer, and the step by
// which the block grows.
constexpr int32_t kVMStackBlockSize = 16384;
// The bound of runs nested through native calls (a built-in that runs code), far beyond what any
// game reaches and well within the native stack, which would overflow and crash the process.
// Past it the run does not start: a box captioned kVMStackOverflowCaption names its code, and the
// code that asked for it goes on. Script calls nested in one run are bounded only by the bytes of
// its stack (InterpreterBudget::stackBytes).
constexpr int32_t kVMMaxNestedRuns = 256;
constexpr const char* kVMStackOverflowCaption = "Stack overflow...";
constexpr int32_t kVMStackHeadroom = 1024;
constexpr int32_t kVMFrameSize = static_cast<int32_t>(sizeof(VMFrame));
static_assert(kVMFrameSize % 8 == 0 && alignof(VMFrame) <= 8, "records below 8-byte aligned arguments stay aligned");

// Zero bytes between a frame's record and its stack: an instruction that pops more than its frame
// holds (malformed bytecode) reads zeros, and the loop stops the run right after it, so nothing
// above the frame (the record, the arguments, the caller's stack) is ever read as a value.
constexpr int32_t kVMStackGap = 64;
// The most locals a frame keeps on the VM stack (VMFrameState::stackLocals); code with more takes
// a locals object.
constexpr int32_t kVMMaxStackLocals = 32;
// Makes the pending locals object of the current frame (VM_FrameLocals): in object mode its slot 0
// holds a null object, as a call given no `this` object starts with, and it links to the scope of
// pendingFunction.
void VM_MakePendingLocals(VMContext* context);
// Links the current frame's made locals to the scope `function` was made in.
void VM_LinkFrameScope(VMContext* context, QMObjectBase* function);
// Links the current frame's locals to the scope `function` was made in: at once where they are
// made, else when they are. (A function's scope is set when it is made and never changes.)
inline void VM_SetFrameFunction(VMContext* context, QMObjectBase* function)
{
    if (context->locals)
        VM_LinkFrameScope(context, function);
    else if (context->pendingLocals >= 0)
        context->pendingFunction = function;
}
// The first of the cells a frame whose record is at `record` keeps on the stack.
inline ScriptValue* VM_StackLocals(uint8_t* record, uint32_t stackLocals)
{
    return reinterpret_cast<ScriptValue*>(record - 16 * static_cast<ptrdiff_t>(stackLocals));
}
// Makes the locals object of every frame of the run whose locals are its cells on the stack
// (kVMStackLocals::Live, counted in CoreProcess::stackFrameLocals), moving their values into it:
// the dispatch loop runs this before anything but its inline instructions, which then sees the
// frames' locals as objects, registered with the collector. Only the innermost run has such
// frames: a run is started only by what the loop runs this before.
void VM_MakeStackLocalsNow(VMContext* context);
// The current frame's locals object (made now when it is pending), or null.
inline QMObjectBase* VM_FrameLocals(VMContext* context)
{
    if (context->locals == nullptr && context->pendingLocals >= 0)
        VM_MakePendingLocals(context);
    return context->locals;
}

// The running code's name ("" when none), its table of source positions and the text its lines
// are read from (null when none).
const char* VM_CodeName(const VMContext* context);
const VMBuffer* VM_CodePositions(const VMContext* context);
const char* VM_CodeSource(const VMContext* context);

// The running code's size in bytes (0 before any code is taken).
inline int32_t VM_CodeSize(const VMContext* context) { return context->buffer ? context->buffer->size : 0; }

// The current frame's empty-stack position: below its record, the locals it keeps on the stack
// and the gap.
inline uint8_t* VM_EmptyStack(const VMContext* context)
{
    return context->frame - 16 * static_cast<ptrdiff_t>(context->stackLocals) - kVMStackGap;
}
