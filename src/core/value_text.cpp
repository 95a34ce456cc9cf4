/*
 * Turns any script value into text at the end of a growable block. ScriptValue_AppendText chooses
 * by kind and, for arrays, calls itself through AppendArray for the elements. The counter, start
 * and depth kept in the running call tell which array records this walk has already printed, so
 * cyclic data comes to an end. TextBuilder prints one value at a time into a scratch block and
 * joins the results in a block of its own.
 */
#include "core/value_text.h"

#include <cstring>

#include "core/counted_array.h"
#include "core/runtime_error.h"
#include "core/value_memory.h"
#include "core/value_nesting.h"
#include "core/value_number_text.h"
#include "core/object_runtime.h"
#include "core/value_string.h"

void TextBuffer_Append(char*& cursor, char*& buffer, size_t& capacity, const char* text)
{
    // Kept as a distance, since reallocating may move the block and leave the old cursor pointing
    // into freed memory.
    const size_t offset = buffer != nullptr ? static_cast<size_t>(cursor - buffer) : 0;
    const size_t length = strlen(text);
    const size_t needed = offset + length + 1;
    if (capacity < needed) {
        size_t grown = 2 * capacity;
        // With capacity 256, offset 250 and 10 characters, 261 bytes are needed and doubling to
        // 512 is enough. With capacity 4, offset 0 and 20 characters, doubling gives only 8, so
        // the block becomes 22.
        if (grown < needed + 1)
            grown = needed + 1;
        buffer = static_cast<char*>(Code_Main_ReAlloc(buffer, grown));
        capacity = grown;
        cursor = buffer + offset;
    }
    memcpy(cursor, text, length + 1);
    // The cursor now stands on the copied terminator, which the next append overwrites.
    cursor += length;
}

namespace {

void AppendPointer(char*& cursor, char*& buffer, size_t& capacity, const void* pointer)
{
    // Zero-padded upper-case hexadecimal of the pointer's full width.
    char text[2 * sizeof(uintptr_t) + 1];
    uintptr_t bits = reinterpret_cast<uintptr_t>(pointer);
    // Filled from the last digit backwards, as the lowest four bits come off first: 0x1F stores F,
    // then 1, then zeros up to the front.
    for (int i = static_cast<int>(2 * sizeof(uintptr_t)) - 1; i >= 0; --i) {
        text[i] = "0123456789ABCDEF"[bits & 0xF];
        bits >>= 4;
    }
    text[2 * sizeof(uintptr_t)] = '\0';
    TextBuffer_Append(cursor, buffer, capacity, text);
}

void AppendArray(char*& cursor, char*& buffer, size_t& capacity, CountedArray* record)
{
    TextBuffer_Append(cursor, buffer, capacity, "{ ");
    // Arrays nested past the bound are printed like those already printed, without their elements.
    if (record != nullptr && record->visitStamp < RunningCall_Get().textWalkStart && RunningCall_Get().textWalkDepth <= uint32_t(kMaxValueNesting)) {
        // Stamped before the elements are printed: an array that contains itself then meets a
        // stamp no lower than the walk's start and prints only its braces, instead of recursing
        // again.
        record->visitStamp = RunningCall_Get().textWalkCounter;
        for (int32_t r = 0; r < record->rowCount; ++r) {
            TextBuffer_Append(cursor, buffer, capacity, "{ ");
            // Rows are re-read for every element: an object's "toString" may run script code
            // that writes to this record.
            for (int32_t c = 0; c < record->rows[r].length; ++c) {
                if (c > 0)
                    TextBuffer_Append(cursor, buffer, capacity, ",");
                ScriptValue_AppendText(cursor, buffer, capacity, record->rows[r].values[c]);
            }
            // Written after every row, the last one included, so a comma and spaces stand before
            // the closing brace of a non-empty array.
            TextBuffer_Append(cursor, buffer, capacity, " }, ");
        }
    }
    TextBuffer_Append(cursor, buffer, capacity, " }");
}

}  // namespace

void ScriptValue_AppendText(char*& cursor, char*& buffer, size_t& capacity, const ScriptValue& value)
{
    // The counter moves on before the start is taken, so stamps left by earlier walks lie below
    // the new start. If the last walk ended at 40, this one starts at 41 and a record stamped 40
    // is printed again.
    ++RunningCall_Get().textWalkCounter;
    if (RunningCall_Get().textWalkDepth == 0)
        RunningCall_Get().textWalkStart = RunningCall_Get().textWalkCounter;
    ++RunningCall_Get().textWalkDepth;

    char number[kNumberTextCapacity];
    switch (value.Kind()) {
    case ValueKind::Real:
        Number_FormatReal(value.real, number);
        TextBuffer_Append(cursor, buffer, capacity, number);
        break;
    case ValueKind::String:
        if (const char* text = ScriptValue_GetText(value))
            TextBuffer_Append(cursor, buffer, capacity, text);
        break;
    case ValueKind::Array:
        AppendArray(cursor, buffer, capacity, value.arr);
        break;
    case ValueKind::Pointer:
        AppendPointer(cursor, buffer, capacity, value.pointer);
        break;
    case ValueKind::Undefined:
        TextBuffer_Append(cursor, buffer, capacity, "undefined");
        break;
    case ValueKind::Object:
        if (value.object == nullptr)
            TextBuffer_Append(cursor, buffer, capacity, "null");
        else
            ObjectRuntime().AppendText(cursor, buffer, capacity, value);
        break;
    case ValueKind::Int32:
        Number_FormatInt64(value.i32, number);
        TextBuffer_Append(cursor, buffer, capacity, number);
        break;
    case ValueKind::Int64:
        Number_FormatInt64(value.i64, number);
        TextBuffer_Append(cursor, buffer, capacity, number);
        break;
    case ValueKind::Bool:
        TextBuffer_Append(cursor, buffer, capacity, value.real == 0.0 ? "0" : "1");
        break;
    case ValueKind::Unset:
        VM_Error("STRING argument is unset");
        break;
    default:
        break;
    }

    // Every case leaves the switch by break to get here. A return from inside it would keep the
    // depth above zero, and the next outermost call would not begin a new walk.
    --RunningCall_Get().textWalkDepth;
}

TextBuilder::~TextBuilder()
{
    Code_Main_Free(buffer);
}

TextBuilder& TextBuilder::AppendValue(const ScriptValue& value)
{
    size_t scratchCapacity = 256;
    char* scratch = static_cast<char*>(Code_Main_Alloc(scratchCapacity));
    // A value that appends nothing, such as a string without text, leaves this terminator in
    // place, so the copy below still has a valid empty text to take.
    scratch[0] = '\0';
    char* cursor = scratch;
    ScriptValue_AppendText(cursor, scratch, scratchCapacity, value);
    const int32_t n = static_cast<int32_t>(cursor - scratch);

    // An empty builder gives -1 on the left, so even an empty text allocates a block. Five
    // characters then make a block of 6 * 3 / 2 = 9 bytes; five more leave 3 on the left against
    // 6, and the block grows to 13.
    if (capacity - used - 1 < n + 1) {
        int32_t grown = (capacity == 0 ? n + 1 : capacity) * 3 / 2;
        if (grown < used + n + 1)
            grown = (used + n + 1) * 3 / 2;
        char* block = static_cast<char*>(Code_Main_Alloc(static_cast<size_t>(grown)));
        if (buffer != nullptr)
            memcpy(block, buffer, static_cast<size_t>(capacity));
        else
            block[0] = '\0';
        Code_Main_Free(buffer);
        buffer = block;
        capacity = grown;
    }
    memcpy(buffer + used, scratch, static_cast<size_t>(n) + 1);
    // The terminator is not counted in used, so the next value starts on top of it.
    used += n;
    Code_Main_Free(scratch);
    return *this;
}
