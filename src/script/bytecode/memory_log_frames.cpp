/*
 * Turns the interpreter's current call stack into name and line pairs for the memory log. The walk
 * starts at the innermost run's context and follows the call records on its stack block outwards,
 * looking up a source line for each code object. The service object only forwards to that walk.
 */
#include "script/bytecode/memory_log_frames.h"

#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/source_line.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_stack.h"
#include "script/code.h"

namespace {

// A code object's line at a bytecode offset: -1 when it has no position table.
int32_t LineAt(const CCode* code, int32_t offset)
{
    if (code == nullptr || code->positionTable == nullptr) return -1;
    SourcePair pair;
    const SourcePair* found = VM_FindSourcePos(code->positionTable, offset, pair) ? &pair : nullptr;
    return VM_GetSourceLine(found, code->lineSourceText, nullptr);
}

const char* NameOf(const CCode* code) { return code != nullptr && code->name != nullptr ? code->name : ""; }

class InterpreterFrames final : public MemoryLogFrameService {
public:
    size_t CallStack(MemoryLogFrame* frames, size_t capacity) override { return VM_MemoryLogCallStack(frames, capacity); }
};

InterpreterFrames g_frames;

}  // namespace

size_t VM_MemoryLogCallStack(MemoryLogFrame* frames, size_t capacity)
{
    const VMContext* context = Interpreter_Get().currentContext;
    if (context == nullptr) return 0;
    size_t count = 0;
    const auto add = [&](const CCode* code, int32_t line) {
        // Frames beyond the capacity are counted but not stored, so the result can exceed the
        // capacity: 10 frames with room for 4 store 4 and return 10.
        if (count < capacity) frames[count] = MemoryLogFrame{NameOf(code), line};
        ++count;
    };
    add(context->codeObject, LineAt(context->codeObject, context->mark));
    // Each call record holds its caller's state and the instruction after its call.
    const uint8_t* const stackEnd = context->stackBlock + context->stackSize;
    const uint8_t* record = context->frame;
    for (int32_t depth = context->depth; depth > 0 && record != nullptr; --depth) {
        // A record must lie wholly within the stack block before it is read; otherwise the walk
        // stops with the frames found so far.
        if (record < context->stackBlock || record + sizeof(VMFrame) > stackEnd) break;
        const VMFrame frame = VM_Load<VMFrame>(record);
        if (frame.caller.codeObject == nullptr || frame.callerFrameDistance < 0) break;
        // The return instruction is the one after the call, so the entry before it gives the
        // offset of the call itself.
        add(frame.caller.codeObject, LineAt(frame.caller.codeObject, frame.returnInstruction[-1].pc));
        // The distance is measured back from the stack's end: in a block of 4096 bytes, a distance
        // of 96 puts the caller's record at byte 4000.
        record = stackEnd - frame.callerFrameDistance;
    }
    return count;
}

MemoryLogFrameService& VM_MemoryLogFrameService() { return g_frames; }
