/*
 * Runs with blocks in the interpreter: VM_PushEnv opens a block, and VM_PopEnv at its end either
 * moves self to the next instance and branches, or closes the block. Each open block has a record
 * in the context's array, used as a stack beside the VM stack, which holds just a 4-byte index per
 * block. Both handlers change the context's self and other, so blocks must close in reverse order
 * of opening. VM_EndWithBlocks closes down to a given count, and VM_KeepWithRecords hands the
 * array back to the interpreter for reuse.
 */
#include "script/bytecode/vm_with.h"

#include "core/instance.h"
#include "core/memory_manager.h"
#include "core/value.h"
#include "script/bytecode/interpreter_state.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_error.h"
#include "script/bytecode/vm_execute.h"
#include "script/bytecode/vm_opcode_handlers.h"
#include "script/bytecode/vm_stack.h"

namespace {

constexpr uint32_t kObjectTargetBit = 1u << 23;

// Appends a cleared record marked with the current call depth. Growth (8, 16, 32 and so on) may
// move the array, so a record pointer or reference taken earlier must not be used after this call.
VMWithRecord* OpenRecord(VMContext* context)
{
    InterpreterState& interpreter = Interpreter_Get();
    // A context without an array takes the last spare one, along with its capacity, before
    // anything is allocated.
    if (context->withCapacity == 0 && interpreter.spareWithRecordCount > 0) {
        const int32_t spare = --interpreter.spareWithRecordCount;
        context->withRecords = interpreter.spareWithRecords[spare];
        context->withCapacity = interpreter.spareWithCapacities[spare];
    }
    if (context->withCount == context->withCapacity) {
        const int32_t capacity = context->withCapacity == 0 ? 8 : context->withCapacity * 2;
        MemoryManager::ResizeBlockRef(context->withRecords, sizeof(VMWithRecord) * capacity, __FILE__, __LINE__);
        context->withCapacity = capacity;
    }
    VMWithRecord* record = &context->withRecords[context->withCount++];
    *record = VMWithRecord{};
    record->frameDepth = context->depth;
    return record;
}

void CloseInnermost(VMContext* context)
{
    VMWithRecord& record = context->withRecords[--context->withCount];
    WithIterator_End(&record.iterator, &context->self, &context->other);
}

// The with-frame: one word, the record's index.
uint8_t* PushFrame(uint8_t* sp, VMContext* context) { return VM_PushRaw<int32_t>(sp, context->withCount - 1); }

}  // namespace

// Close the blocks first: withCount is not reset here, and any open records would leave with the
// array. When the spare list is full the array is freed instead.
void VM_KeepWithRecords(VMContext* context)
{
    if (!context->withRecords)
        return;
    InterpreterState& interpreter = Interpreter_Get();
    if (interpreter.spareWithRecordCount == InterpreterState::kSpareWithRecordBlocks) {
        MemFree(context->withRecords);
    } else {
        interpreter.spareWithRecords[interpreter.spareWithRecordCount] = context->withRecords;
        interpreter.spareWithCapacities[interpreter.spareWithRecordCount] = context->withCapacity;
        ++interpreter.spareWithRecordCount;
    }
    context->withRecords = nullptr;
    context->withCapacity = 0;
}

// Works from the innermost block outward. With 5 open and a keepCount of 2, records 4, 3 and 2 are
// closed; a negative keepCount closes them all.
void VM_EndWithBlocks(VMContext* context, int32_t keepCount)
{
    while (context->withCount > keepCount && context->withCount > 0) CloseInnermost(context);
}

VM_HANDLER(VM_PushEnv)
{
    (void)operand;
    // This bit decides how much is popped: a 16-byte value when set, a 4-byte target number when
    // clear.
    if (word & kObjectTargetBit) {
        // An object value names the one object the body runs for.
        ScriptValue value = VM_Load<ScriptValue>(sp);
        sp += 16;
        QMObjectBase* object = value.Is(ValueKind::Object) ? value.object : nullptr;
        VMWithRecord* record = OpenRecord(context);
        // WithIterator_Begin does not run on this path, so the saved pair is filled in by hand,
        // before self and other change.
        record->iterator.savedSelf = context->self;
        record->iterator.savedOther = context->other;
        if (object) {
            // Any object, an instance or a struct of the object model, is the body's self, as a
            // method call's `this` is.
            context->other = context->self;
            context->self = reinterpret_cast<CInstance*>(object);
        } else {
            // The element is already popped, so what it owned has to be released through this
            // copy. A value of object kind with a null pointer also ends up here.
            value.Release();
            VM_ErrorInContext(context, "FOo");
            VM_TakeBranch(context, word);
        }
        return PushFrame(sp, context);
    }

    const int32_t target = VM_Load<int32_t>(sp);
    sp += 4;
    VMWithRecord* record = OpenRecord(context);
    if (const char* error = WithIterator_TargetError(target)) {
        // The block is skipped with an empty frame, so its popenv finds what it pops.
        record->iterator.savedSelf = context->self;
        record->iterator.savedOther = context->other;
        VM_ErrorInContext(context, "%s", error);
        VM_TakeBranch(context, word);
        return PushFrame(sp, context);
    }
    const int32_t count = WithIterator_Begin(&record->iterator, &context->self, &context->other, target);
    // With nothing to visit the body is skipped, but the frame word is still pushed for the
    // closing popenv to pop.
    if (count <= 0) {
        if (VM_CountBranch(context))
            VM_TakeBranch(context, word);
    } else if (count == 2 && record->iterator.cursor) {
        // Two instances are visited in snapshot order: the first now, the second next.
        CInstance* const* cursor = record->iterator.cursor;
        // Begin has left self on the second instance, and the first sits just before the cursor.
        // For a snapshot A, B, self becomes A and B waits for the next popenv. The cursor is
        // cleared so that the iterator does not walk the same snapshot again.
        record->waiting = context->self;
        context->self = *(cursor - 1);
        record->iterator.cursor = nullptr;
    }
    return PushFrame(sp, context);
}

VM_HANDLER(VM_PopEnv)
{
    (void)operand;
    // A record from another call depth belongs to a different frame, and this popenv must neither
    // step nor close it.
    const bool owned = context->withCount > 0 && context->withRecords[context->withCount - 1].frameDepth == context->depth;
    if (!owned)
        return sp + 4;   // no open block of this frame: only the frame word goes
    VMWithRecord& record = context->withRecords[context->withCount - 1];
    // A break out of the block skips the stepping and closes it at once, even with instances left
    // to visit.
    if (VM_TypeByte(word) != kVMWithBreakOutTypeByte) {
        // While the loop goes on, sp is returned unmoved, because the frame word must last until
        // the block closes.
        if (record.waiting) {
            context->self = record.waiting;
            record.waiting = nullptr;
            if (VM_CountBranch(context))
                VM_TakeBranch(context, word);
            return sp;
        }
        if (WithIterator_Next(&record.iterator, &context->self)) {
            if (VM_CountBranch(context))
                VM_TakeBranch(context, word);
            return sp;
        }
    }
    CloseInnermost(context);
    return sp + 4;
}
