// The string built-ins that make changed copies: string_lower, string_upper, string_repeat,
// string_letters, string_digits, string_lettersdigits, string_replace and string_replace_all.
// Case changes use our own tables (utf8_case.h), never the process locale.
#include <cstring>

#include "core/argument_getters.h"
#include "core/counted_string.h"
#include "core/memory_manager.h"
#include "library/math_library_rows.h"
#include "library/string_arguments.h"
#include "library/string_result.h"
#include "library/utf8_case.h"
#include "library/utf8_text.h"

namespace {

// Every character of text through map, re-encoded: sized in a first pass, written in a second.
void SetMapped(ScriptValue& result, const char* text, uint32_t (*map)(uint32_t))
{
    if (text == nullptr)
        text = "";
    size_t bytes = 0;
    for (const char* p = text; *p != '\0';)
        bytes += static_cast<size_t>(UTF8_CharSize(map(UTF8_ReadChar(p))));
    CountedString* record = StringResult_New(bytes);
    char* out = record->text;
    for (const char* p = text; *p != '\0';)
        UTF8_WriteChar(out, map(UTF8_ReadChar(p)));
    // A character that decodes to 0 (an over-long encoding) ends the text.
    record->length = static_cast<int32_t>(strlen(record->text));
    StringResult_Set(result, record);
}

MATH_LIBRARY_HANDLER(string_lower) { SetMapped(result, Arg_GetString(arguments, 0), Char_ToLower); }

MATH_LIBRARY_HANDLER(string_upper) { SetMapped(result, Arg_GetString(arguments, 0), Char_ToUpper); }

MATH_LIBRARY_HANDLER(string_repeat)
{
    const char* text = Arg_GetString(arguments, 0);
    const int32_t count = Arg_GetInt32(arguments, 1);
    const size_t bytes = text != nullptr ? strlen(text) : 0;
    // A result too long for a string record gives the empty string rather than a short buffer.
    if (count <= 0 || bytes == 0 || bytes > kStringMaxBytes / static_cast<size_t>(count)) {
        StringResult_SetEmpty(result);
        return;
    }
    CountedString* record = StringResult_New(bytes * static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        memcpy(record->text + bytes * static_cast<size_t>(i), text, bytes);
    StringResult_Set(result, record);
}

bool IsLetter(uint32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }
bool IsLetterOrDigit(uint32_t c) { return IsLetter(c) || IsDigit(c); }

// The characters of text that keep says to keep, one byte each.
void SetFiltered(ScriptValue& result, const char* text, bool (*keep)(uint32_t))
{
    if (text == nullptr)
        text = "";
    size_t bytes = 0;
    for (const char* p = text; *p != '\0';)
        bytes += keep(UTF8_ReadChar(p)) ? 1 : 0;
    CountedString* record = StringResult_New(bytes);
    char* out = record->text;
    for (const char* p = text; *p != '\0';) {
        const uint32_t c = UTF8_ReadChar(p);
        if (keep(c))
            *out++ = static_cast<char>(c);
    }
    StringResult_Set(result, record);
}

MATH_LIBRARY_HANDLER(string_letters) { SetFiltered(result, Arg_GetString(arguments, 0), IsLetter); }
MATH_LIBRARY_HANDLER(string_digits) { SetFiltered(result, Arg_GetString(arguments, 0), IsDigit); }
MATH_LIBRARY_HANDLER(string_lettersdigits) { SetFiltered(result, Arg_GetString(arguments, 0), IsLetterOrDigit); }

// The text of span with the first (or every) occurrence of needle replaced, written at out
// (unterminated) when given; answers the bytes. For a text and a needle both self-encoded, where
// characters match where their bytes do and a match of bytes starts at a character (the needle
// starts with a first byte), and the characters the search skips after a match are its bytes.
size_t WriteReplacedBytes(char* out, const UTF8_Span& span, const char* needle, size_t needleBytes,
                          const char* replacement, size_t replacementBytes, bool all, int32_t* replaced)
{
    *replaced = 0;
    size_t bytes = 0;
    auto put = [&](const char* from, size_t count) {
        if (out != nullptr && count > 0)
            memcpy(out + bytes, from, count);
        bytes += count;
    };
    const char* rest = span.text;
    while (rest < span.end) {
        const char* at = UTF8_FindBytes(rest, span.end, needle, needleBytes);
        if (at == nullptr)
            break;
        put(rest, static_cast<size_t>(at - rest));
        put(replacement, replacementBytes);
        ++*replaced;
        rest = at + needleBytes;
        if (!all)
            break;
    }
    put(rest, static_cast<size_t>(span.end - rest));
    return bytes;
}

void SetReplaced(ScriptValue& result, const ScriptValue* arguments, bool all)
{
    // The text is read once (a wrong argument reports its error once); no text reads as "".
    const UTF8_Span span = StringArgument_MeasuredSpan(arguments, 0);
    const char* text = span.text;
    const char* needle = Arg_GetString(arguments, 1);
    const char* replacement = Arg_GetString(arguments, 2);
    const size_t needleBytes = needle != nullptr ? strlen(needle) : 0;
    int32_t needleChars = 0;
    if (span.selfEncoded && needleBytes > 0 && UTF8_Measure(needle, needle + needleBytes, &needleChars)) {
        const size_t replacementBytes = replacement != nullptr ? strlen(replacement) : 0;
        int32_t replacementChars = 0;
        const bool selfEncoded =
            replacementBytes == 0 || UTF8_Measure(replacement, replacement + replacementBytes, &replacementChars);
        int32_t replaced = 0;
        const size_t bytes =
            WriteReplacedBytes(nullptr, span, needle, needleBytes, replacement, replacementBytes, all, &replaced);
        if (bytes <= kStringMaxBytes) {
            CountedString* record = StringResult_New(bytes);
            WriteReplacedBytes(record->text, span, needle, needleBytes, replacement, replacementBytes, all, &replaced);
            // Whole characters of the text around self-encoded replacements: a text of their characters.
            if (selfEncoded && span.characters >= 0) {
                record->characters =
                    static_cast<int32_t>(span.characters + int64_t(replaced) * (replacementChars - needleChars));
                record->selfEncoded = true;
                record->encodingMeasured = true;
            }
            StringResult_Set(result, record);
            return;
        }
    }
    char* replaced = nullptr;
    String_ReplaceUTF8(&replaced, text, needle, replacement, all);
    CountedString* record = CountedString::Adopt(replaced, static_cast<int32_t>(strlen(replaced)));
    StringResult_Set(result, record);
}

MATH_LIBRARY_HANDLER(string_replace) { SetReplaced(result, arguments, false); }
MATH_LIBRARY_HANDLER(string_replace_all) { SetReplaced(result, arguments, true); }

constexpr MathLibraryRow kRows[] = {
    {"string_lower", MathLibrary_WithArguments<string_lower, 1>, 1},
    {"string_upper", MathLibrary_WithArguments<string_upper, 1>, 1},
    {"string_repeat", MathLibrary_WithArguments<string_repeat, 2>, 2},
    {"string_letters", MathLibrary_WithArguments<string_letters, 1>, 1},
    {"string_digits", MathLibrary_WithArguments<string_digits, 1>, 1},
    {"string_lettersdigits", MathLibrary_WithArguments<string_lettersdigits, 1>, 1},
    {"string_replace", MathLibrary_WithArguments<string_replace, 3>, 3},
    {"string_replace_all", MathLibrary_WithArguments<string_replace_all, 3>, 3},
};

}  // namespace

MathLibraryRows StringEdit_Rows() { return MathLibrary_RowsOf(kRows); }
