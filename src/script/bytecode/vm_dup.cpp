// dup: copies of the top elements, or the exchange of two runs of variables.
#include <cstring>

#include "core/counted_string.h"
#include "core/value.h"
#include "script/bytecode/opcodes.h"
#include "script/bytecode/vm_context.h"
#include "script/bytecode/vm_error.h"
#include "script/bytecode/vm_opcode_handlers.h"
#include "script/bytecode/vm_stack.h"
#include "script/bytecode/vm_string_handles.h"

namespace {

// Pushes a copy of the element of `type` at `source` (below sp). Variables take references;
// a string gets a handle of its own on the same text.
uint8_t* PushCopy(uint8_t* sp, uint32_t type, const uint8_t* source, int32_t size)
{
    if (type == VMType::Variable) {
        ScriptValue copy;
        copy.InitCopy(VM_Load<ScriptValue>(source));
        return VM_PushValue(sp, copy);
    }
    if (type == VMType::String) {
        CountedString* record = VMString_Get(VM_Load<uint32_t>(source));
        if (record)
            record->AddRef();
        return VM_PushRaw(sp, VMString_Adopt(record));
    }
    sp -= size;
    std::memmove(sp, source, static_cast<size_t>(size));
    return sp;
}

uint8_t* Exchange(uint32_t word, uint8_t* sp, VMContext* context, uint32_t type)
{
    if (type > VMType::String)
        return sp;
    if (type != VMType::Variable) {
        VM_ErrorInContext(context, "Argument type %d currently unhandled by DoDup swap mode", static_cast<int>(type));
        return sp;
    }
    const size_t top = 16 * ((word >> 4) & 0xFu);
    const size_t below = 16 * (word & 0xFu);
    uint8_t* const end = VM_EmptyStack(context);
    if (top == 0 || below == 0 || sp + top + below > end)
        return sp;
    uint8_t saved[16 * 15];
    std::memcpy(saved, sp, top);
    std::memmove(sp, sp + top, below);
    std::memcpy(sp + below, saved, top);
    return sp;
}

}  // namespace

VM_HANDLER(VM_DoDup)
{
    (void)operand;
    const uint32_t type = VM_TypeByte(word);
    // Bit 15 asks for one element; otherwise bits 8-14 set ask for an exchange.
    if ((word & 0x8000u) == 0 && (word & 0x7F00u) != 0)
        return Exchange(word, sp, context, type);
    const int32_t size = VM_StackElementSize(type);
    if (size == 0)
        return sp;
    const int32_t n = static_cast<int32_t>(word & 0x7FFFu);
    if (word & 0x8000u) {
        // One element, n elements below the top.
        sp = VM_EnsureRoom(sp, context, size);
        const uint8_t* const end = VM_EmptyStack(context);
        const uint8_t* source = sp + static_cast<ptrdiff_t>(n) * size;
        if (source + size > end)
            return sp;
        return PushCopy(sp, type, source, size);
    }
    // The top n + 1 elements, in their order.
    const int32_t count = n + 1;
    sp = VM_EnsureRoom(sp, context, count * size);
    const uint8_t* const end = VM_EmptyStack(context);
    if (sp + static_cast<ptrdiff_t>(count) * size > end)
        return sp;
    const uint8_t* source = sp + static_cast<ptrdiff_t>(count - 1) * size;
    for (int32_t i = 0; i < count; ++i, source -= size) sp = PushCopy(sp, type, source, size);
    return sp;
}
