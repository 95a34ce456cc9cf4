// The string built-ins that measure, search, cut and splice texts: string_length, string_pos,
// string_copy, string_char_at, string_ord_at, string_byte_length, string_byte_at,
// string_set_byte_at, string_delete, string_insert and string_count. Positions count characters
// from 1, except in the _byte_ built-ins, which count bytes from 1.
#include <cstring>

#include "core/argument_getters.h"
#include "core/counted_string.h"
#include "core/error_report.h"
#include "library/math_library_rows.h"
#include "library/string_arguments.h"
#include "library/string_result.h"
#include "library/utf8_text.h"

namespace {

constexpr const char* kSetByteBeyondEnd = "string_set_byte_at : index beyond end of string";

size_t ByteLength(const char* text) { return text != nullptr ? strlen(text) : 0; }

// A text's record keeps its character count once measured (texts do not change while shared), and
// whether it is self-encoded, with which the count holds as the text grows by ASCII in place.
MATH_LIBRARY_HANDLER(string_length)
{
    const UTF8_Span text = StringArgument_MeasuredSpan(arguments, 0);
    if (text.characters >= 0) {
        result.SetReal(text.characters);
        return;
    }
    result.SetReal(UTF8_LengthWithin(text.text, text.end));
}

MATH_LIBRARY_HANDLER(string_byte_length)
{
    result.SetReal(static_cast<double>(ByteLength(Arg_GetString(arguments, 0))));
}

MATH_LIBRARY_HANDLER(string_pos)
{
    const char* needle = Arg_GetString(arguments, 0);
    result.SetReal(UTF8_FindIn(needle, StringArgument_MeasuredSpan(arguments, 1)) + 1);
}

// A new record of the bytes [first, last), which hold `characters` characters and are
// self-encoded when the text they come from is.
void SetCharacters(ScriptValue& result, const char* first, const char* last, int32_t characters, bool selfEncoded)
{
    const size_t bytes = static_cast<size_t>(last - first);
    CountedString* record = StringResult_New(bytes);
    if (bytes > 0)
        memcpy(record->text, first, bytes);
    record->characters = characters;
    record->selfEncoded = selfEncoded;
    record->encodingMeasured = true;
    StringResult_Set(result, record);
}

MATH_LIBRARY_HANDLER(string_copy)
{
    const UTF8_Span text = StringArgument_MeasuredSpan(arguments, 0);
    int32_t index = Arg_GetInt32(arguments, 1);
    const int32_t count = Arg_GetInt32(arguments, 2);
    if (index < 1)
        index = 1;
    const char* first = StringArgument_Seek(arguments, 0, text, index - 1);
    const char* last = first;
    const int32_t taken = UTF8_SkipFrom(text, last, index - 1, count > 0 ? count : 0);
    // A copy to the end of the text is the end of its record's text, shared where it is long enough.
    if (last == text.end && StringResult_ShareEnd(result, arguments[0], first, taken, text.selfEncoded))
        return;
    SetCharacters(result, first, last, taken, text.selfEncoded);
}

// The character of the first argument's text at a 1-based index (below 1 taken as 1), or null
// when there is none.
const char* CharacterAt(const ScriptValue* arguments, const UTF8_Span& text, int32_t index)
{
    const char* p = StringArgument_Seek(arguments, 0, text, index < 1 ? 0 : index - 1);
    return p != text.end ? p : nullptr;
}

MATH_LIBRARY_HANDLER(string_char_at)
{
    const UTF8_Span text = StringArgument_MeasuredSpan(arguments, 0);
    const char* p = CharacterAt(arguments, text, Arg_GetInt32(arguments, 1));
    if (p == nullptr) {
        StringResult_SetEmpty(result);
        return;
    }
    const uint32_t c = UTF8_DecodeChar(p);
    char encoded[3];
    char* end = encoded;
    UTF8_WriteChar(end, c);
    StringResult_SetBytes(result, encoded, c == 0 ? 0 : static_cast<size_t>(end - encoded));
}

MATH_LIBRARY_HANDLER(string_ord_at)
{
    const UTF8_Span text = StringArgument_MeasuredSpan(arguments, 0);
    const char* p = CharacterAt(arguments, text, Arg_GetInt32(arguments, 1));
    result.SetReal(p != nullptr ? static_cast<double>(UTF8_DecodeChar(p)) : -1.0);
}

MATH_LIBRARY_HANDLER(string_byte_at)
{
    const char* text = Arg_GetString(arguments, 0);
    const int32_t index = Arg_GetInt32(arguments, 1);
    const size_t bytes = ByteLength(text);
    if (bytes == 0) {
        result.SetReal(0.0);  // no byte to read
        return;
    }
    int64_t i = static_cast<int64_t>(index) - 1;
    if (i < 0)
        i = 0;
    if (i > static_cast<int64_t>(bytes) - 1)
        i = static_cast<int64_t>(bytes) - 1;
    result.SetReal(static_cast<int8_t>(text[i]));
}

MATH_LIBRARY_HANDLER(string_set_byte_at)
{
    const char* text = Arg_GetString(arguments, 0);
    const int32_t index = Arg_GetInt32(arguments, 1);
    const int32_t byte = Arg_GetInt32(arguments, 2);
    const size_t bytes = ByteLength(text);
    const int64_t i = static_cast<int64_t>(index) - 1;
    CountedString* copy = StringResult_New(bytes);
    if (bytes > 0)
        memcpy(copy->text, text, bytes);
    if (i < 0 || i >= static_cast<int64_t>(bytes)) {
        Error_ReportRuntime(kSetByteBeyondEnd, false);
    } else {
        copy->text[i] = static_cast<char>(byte & 0xFF);
        if (copy->text[i] == '\0')
            copy->length = static_cast<int32_t>(i);  // a zero byte ends the string there
    }
    StringResult_Set(result, copy);
}

// The record is sized for the rest re-encoded at its longest and keeps the bytes written.
MATH_LIBRARY_HANDLER(string_delete)
{
    const UTF8_Span text = StringArgument_MeasuredSpan(arguments, 0);
    const int32_t index = Arg_GetInt32(arguments, 1);
    const int32_t count = Arg_GetInt32(arguments, 2);
    // A position outside the text leaves it as it is.
    const int32_t position = index >= 1 ? index - 1 : -1;
    // Characters removed from the start of a self-encoded text leave the rest's bytes as they are:
    // the end of its record's text, shared where it is long enough, else copied.
    if (position == 0 && count > 0 && text.selfEncoded && text.characters >= 0) {
        const char* rest = text.text;
        const int32_t left = text.characters - UTF8_SkipFrom(text, rest, 0, count);
        if (!StringResult_ShareEnd(result, arguments[0], rest, left, true))
            SetCharacters(result, rest, text.end, left, true);
        return;
    }
    CountedString* copy = StringResult_New(static_cast<size_t>(text.end - text.text) + kUTF8ReencodeGrowth);
    UTF8_Written written;
    const size_t bytes = UTF8_WriteDeletedSpan(copy->text, text, position, count, &written);
    copy->characters = written.characters;
    copy->selfEncoded = written.selfEncoded;
    // Saying "not self-encoded" of a text that is only costs speed: the count makes it a measure.
    copy->encodingMeasured = written.characters >= 0;
    copy->text[bytes] = '\0';
    copy->length = static_cast<int32_t>(bytes);
    StringResult_Set(result, copy);
}

MATH_LIBRARY_HANDLER(string_insert)
{
    const char* inserted = Arg_GetString(arguments, 0);
    const UTF8_Span text = StringArgument_MeasuredSpan(arguments, 1);
    const int32_t index = Arg_GetInt32(arguments, 2);
    // An index past the last character inserts at the end.
    const char* split = StringArgument_Seek(arguments, 1, text, index >= 1 ? index - 1 : 0);
    const size_t head = static_cast<size_t>(split - text.text);
    const size_t middle = ByteLength(inserted);
    const size_t tail = static_cast<size_t>(text.end - split);
    if (head + middle + tail > kStringMaxBytes) {
        StringResult_SetBytes(result, text.text, head + tail);
        return;
    }
    CountedString* joined = StringResult_New(head + middle + tail);
    memcpy(joined->text, text.text, head);
    if (middle > 0)
        memcpy(joined->text + head, inserted, middle);
    memcpy(joined->text + head + middle, split, tail);
    StringResult_Set(result, joined);
}

MATH_LIBRARY_HANDLER(string_count)
{
    const char* needle = Arg_GetString(arguments, 0);
    const UTF8_Span text = StringArgument_Span(arguments, 1);
    double count = 0;
    if (needle != nullptr) {
        // Each search resumes one byte after the start of the last occurrence, so occurrences
        // overlap, and an empty needle counts every byte.
        for (const char* from = text.text; from < text.end;) {
            const char* found = UTF8_FindWithin(from, text.end, needle, nullptr);
            if (found == nullptr)
                break;
            ++count;
            from = found + 1;
        }
    }
    result.SetReal(count);
}

constexpr MathLibraryRow kRows[] = {
    {"string_length", MathLibrary_WithArguments<string_length, 1>, 1},
    {"string_pos", MathLibrary_WithArguments<string_pos, 2>, 2},
    {"string_copy", MathLibrary_WithArguments<string_copy, 3>, 3},
    {"string_char_at", MathLibrary_WithArguments<string_char_at, 2>, 2},
    {"string_ord_at", MathLibrary_WithArguments<string_ord_at, 2>, 2},
    {"string_byte_length", MathLibrary_WithArguments<string_byte_length, 1>, 1},
    {"string_byte_at", MathLibrary_WithArguments<string_byte_at, 2>, 2},
    {"string_set_byte_at", MathLibrary_WithArguments<string_set_byte_at, 3>, 3},
    {"string_delete", MathLibrary_WithArguments<string_delete, 3>, 3},
    {"string_insert", MathLibrary_WithArguments<string_insert, 3>, 3},
    {"string_count", MathLibrary_WithArguments<string_count, 2>, 2},
};

}  // namespace

MathLibraryRows StringText_Rows() { return MathLibrary_RowsOf(kRows); }
