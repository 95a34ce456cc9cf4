#pragma once
// Printable text of script values: growable text buffers, the text walk that prints every array
// record once, and the text builder of the operator error messages.
#include <cstddef>
#include <cstdint>

#include "core/core_process.h"
#include "core/value.h"

// Appends text (with its terminator) at cursor in a growable block of `capacity` bytes that starts
// at buffer, growing it to twice its size (or to what is needed, plus one) through the memory
// manager. The cursor stays on the terminator.
void TextBuffer_Append(char*& cursor, char*& buffer, size_t& capacity, const char* text);

// Text walk state (RunningCall_Get().textWalk*): every call of ScriptValue_AppendText advances the
// counter; records stamped at or after the start of the outermost call have been printed in this walk.

// Appends the printable text of a value: reals as Number_FormatReal gives them, strings as their
// text, arrays as "{ { 1,2 }, { a },  }", undefined as "undefined", bools as "0"/"1". An unset value
// is a runtime error ("STRING argument is unset") and appends nothing. Arrays nested deeper than
// kMaxValueNesting (core/value_nesting.h) print as "{  }", as an array already printed does.
void ScriptValue_AppendText(char*& cursor, char*& buffer, size_t& capacity, const ScriptValue& value);

// A growable text for messages; a new builder is all zero.
struct TextBuilder {
    char* buffer = nullptr;
    int32_t capacity = 0;
    int32_t used = 0;

    TextBuilder() = default;
    TextBuilder(const TextBuilder&) = delete;
    TextBuilder& operator=(const TextBuilder&) = delete;
    ~TextBuilder();

    TextBuilder& AppendValue(const ScriptValue& value);
    // The text so far ("" while empty).
    const char* Text() const { return buffer != nullptr ? buffer : ""; }
};
