#pragma once
// Reading and writing VM stack elements. Elements are packed with 4-byte alignment, so every
// access goes through memcpy (which compiles to plain loads and stores).
#include <cstdint>
#include <cstring>

#include "core/value.h"
#include "script/bytecode/vm_context.h"

template <typename T>
inline T VM_Load(const uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
template <typename T>
inline void VM_Store(uint8_t* at, const T& value)
{
    std::memcpy(at, &value, sizeof value);
}

// Pushes: the stack grows downward.
template <typename T>
inline uint8_t* VM_PushRaw(uint8_t* sp, const T& value)
{
    sp -= sizeof(T);
    VM_Store(sp, value);
    return sp;
}
// The value is moved as two 8-byte halves: one just stored that way (a real's payload, then its
// kind) would hold up a 16-byte load until both stores reach the cache.
inline uint8_t* VM_PushValue(uint8_t* sp, const ScriptValue& value)
{
    uint64_t payload, kind;
    std::memcpy(&payload, &value, 8);
    std::memcpy(&kind, reinterpret_cast<const uint8_t*>(&value) + 8, 8);
    asm("" : "+r"(payload), "+r"(kind));   // or the compiler joins them into one 16-byte load
    sp -= 16;
    std::memcpy(sp, &payload, 8);
    std::memcpy(sp + 8, &kind, 8);
    return sp;
}
inline uint8_t* VM_PushReal(uint8_t* sp, double value) { return VM_PushValue(sp, ScriptValue::MakeReal(value)); }

// Fills value from the element of `type` at `element` and answers the address after it: double,
// float, int32 and int64 give reals, bool a bool, a variable is copied bit for bit (flags too), a
// string a string value holding the element's record without taking a count, 9 undefined (no
// bytes). Any other type leaves value as it was and consumes nothing. Only a variable writes the
// flags word.
const uint8_t* VM_ElementToValue(ScriptValue& value, uint32_t type, const uint8_t* element);

// Releases what an element of `type` owns (a variable's string, array or owned pointer; a string
// element's record) and answers its size.
int32_t VM_ReleaseElement(uint32_t type, uint8_t* element);

// Grows the stack block when fewer than `bytes` plus the headroom are left below sp: the block is
// replaced by a larger one with the old contents at its top end, and sp, the context's frame and
// the current arguments pointer move with it. Answers sp (moved when the block was replaced).
uint8_t* VM_GrowStack(uint8_t* sp, VMContext* context, int32_t bytes = 0);
inline uint8_t* VM_EnsureRoom(uint8_t* sp, VMContext* context, int32_t bytes)
{
    if (sp - context->stackBlock - bytes < kVMStackHeadroom)
        return VM_GrowStack(sp, context, bytes);
    return sp;
}
