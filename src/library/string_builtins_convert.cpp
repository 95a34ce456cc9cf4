// The string built-ins that turn values into text and back: string, string_format, chr, ansi_char
// and ord.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/argument_getters.h"
#include "core/counted_string.h"
#include "core/value_memory.h"
#include "core/value_number_text.h"
#include "core/value_string.h"
#include "core/value_text.h"
#include "library/math_library_rows.h"
#include "library/string_builtins.h"
#include "library/string_result.h"
#include "library/utf8_text.h"

namespace {

// The text of string_format is cut to this many characters.
constexpr size_t kFormattedMax = 255;
// The initial size of the text buffer of `string`.
constexpr size_t kValueTextInitial = 256;

MATH_LIBRARY_HANDLER(string)
{
    const ScriptValue& value = arguments[0];
    if (value.Is(ValueKind::String)) {
        StringResult_Share(result, value);
        return;
    }
    if (value.Is(ValueKind::Real)) {
        char text[kNumberTextCapacity];
        const size_t length = Number_FormatReal(value.real, text);
        StringResult_SetBytes(result, text, length);
        return;
    }
    char* text = ScriptValue_ToNewText(value);
    ScriptValue_SetAdoptedString(result, CountedString::Adopt(text, static_cast<int32_t>(strlen(text))));
}

// printf's "%W.Df" in the C locale: right-aligned in W characters, left-aligned in -W for a
// negative W. Answers the length written to out (which holds kFormattedMax + 1 bytes).
size_t FormatFixed(double value, int64_t width, int32_t decimals, char* out)
{
    // Enough for the 309 integer digits of the largest double, a sign, a point and the decimals.
    char digits[340 + kFormattedMax];
    const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    const size_t length = written.ec == std::errc() ? static_cast<size_t>(written.ptr - digits) : 0;
    const bool left = width < 0;
    const uint64_t field = static_cast<uint64_t>(left ? -width : width);
    const size_t padding = field > length ? static_cast<size_t>(std::min<uint64_t>(field - length, kFormattedMax)) : 0;
    size_t o = 0;
    auto put = [&](char c) {
        if (o < kFormattedMax)
            out[o++] = c;
    };
    if (!left)
        for (size_t i = 0; i < padding; ++i)
            put(' ');
    for (size_t i = 0; i < length; ++i)
        put(digits[i]);
    if (left)
        for (size_t i = 0; i < padding; ++i)
            put(' ');
    out[o] = '\0';
    return o;
}

MATH_LIBRARY_HANDLER(string_format)
{
    const ScriptValue& value = arguments[0];
    const int32_t total = Arg_GetInt32(arguments, 1);
    const int32_t decimals = Arg_GetInt32(arguments, 2);
    if (value.Is(ValueKind::String)) {
        StringResult_Share(result, value);
        return;
    }
    const double number = Arg_GetReal(arguments, 0);
    // The width is total + decimals; negative decimals print none, and more than the text can
    // hold would only be cut off.
    const int64_t width = static_cast<int64_t>(total) + decimals;
    const int32_t places = decimals < 0 ? 0 : (decimals > static_cast<int32_t>(kFormattedMax) ? kFormattedMax : decimals);
    char text[kFormattedMax + 1];
    const size_t length = FormatFixed(number, width, places, text);
    StringResult_SetBytes(result, text, length);
}

MATH_LIBRARY_HANDLER(chr)
{
    const int32_t n = Arg_GetInt32(arguments, 0);
    char text[3];
    size_t length;
    if (n <= 0x7F) {
        text[0] = static_cast<char>(n & 0x7F);
        length = text[0] != '\0' ? 1 : 0;
    } else if (n <= 0x7FF) {
        text[0] = static_cast<char>(0xC0 | ((n >> 6) & 0x1F));
        text[1] = static_cast<char>(0x80 | (n & 0x3F));
        length = 2;
    } else {
        // Three bytes even when the low 16 bits are below 0x800.
        text[0] = static_cast<char>(0xE0 | ((n >> 12) & 0x0F));
        text[1] = static_cast<char>(0x80 | ((n >> 6) & 0x3F));
        text[2] = static_cast<char>(0x80 | (n & 0x3F));
        length = 3;
    }
    StringResult_SetBytes(result, text, length);
}

MATH_LIBRARY_HANDLER(ansi_char)
{
    const char byte = static_cast<char>(Arg_GetInt32(arguments, 0) & 0xFF);
    StringResult_SetBytes(result, &byte, byte != '\0' ? 1 : 0);
}

MATH_LIBRARY_HANDLER(ord)
{
    const char* text = Arg_GetString(arguments, 0);
    result.SetReal(text != nullptr ? static_cast<double>(UTF8_DecodeChar(text)) : 0.0);
}

constexpr MathLibraryRow kRows[] = {
    {"string", MathLibrary_WithArguments<string, 1>, 1},
    {"string_format", MathLibrary_WithArguments<string_format, 3>, 3},
    {"chr", MathLibrary_WithArguments<chr, 1>, 1},
    {"ansi_char", MathLibrary_WithArguments<ansi_char, 1>, 1},
    {"ord", MathLibrary_WithArguments<ord, 1>, 1},
};

}  // namespace

char* ScriptValue_ToNewText(const ScriptValue& value)
{
    size_t capacity = kValueTextInitial;
    char* buffer = static_cast<char*>(Code_Main_Alloc(capacity));
    buffer[0] = '\0';
    char* cursor = buffer;
    ScriptValue_AppendText(cursor, buffer, capacity, value);
    return buffer;
}

MathLibraryRows StringConvert_Rows() { return MathLibrary_RowsOf(kRows); }
