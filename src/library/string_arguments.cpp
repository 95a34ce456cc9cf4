#include "library/string_arguments.h"

#include <cstring>

#include "core/argument_getters.h"
#include "core/counted_string.h"

UTF8_Span StringArgument_Span(const ScriptValue* arguments, int index)
{
    static const char kEmpty[] = "";
    const char* text = Arg_GetString(arguments, index);
    if (text == nullptr)
        return {kEmpty, kEmpty, 0};
    const ScriptValue& argument = arguments[index];
    const CountedString* record = argument.Is(ValueKind::String) ? argument.str : nullptr;
    // A record's length is its text's byte count up to the terminator.
    if (record != nullptr && record->text == text && record->length >= 0 && text[record->length] == '\0')
        return {text, text + record->length, record->characters, record->selfEncoded};
    return {text, text + strlen(text), -1};
}

UTF8_Span StringArgument_MeasuredSpan(const ScriptValue* arguments, int index)
{
    UTF8_Span span = StringArgument_Span(arguments, index);
    const ScriptValue& argument = arguments[index];
    CountedString* record = argument.Is(ValueKind::String) ? argument.str : nullptr;
    if (record == nullptr || record->text != span.text || record->encodingMeasured)
        return span;
    span.selfEncoded = UTF8_Measure(span.text, span.end, &span.characters);
    record->characters = span.characters;
    record->selfEncoded = span.selfEncoded;
    record->encodingMeasured = true;
    return span;
}

namespace {

// A step back over a character costs about as much as this many steps forward (which go a vector
// register at a time).
constexpr int32_t kBackStepCost = 4;

}  // namespace

const char* StringArgument_Seek(const ScriptValue* arguments, int index, const UTF8_Span& span, int32_t character)
{
    const char* p = span.text;
    if (character <= 0)
        return p;
    const ScriptValue& argument = arguments[index];
    CountedString* record = argument.Is(ValueKind::String) ? argument.str : nullptr;
    // A text of one-byte characters is indexed by its bytes.
    if (span.SingleByte() || record == nullptr || record->text != span.text) {
        UTF8_Skip(span, p, character);
        return p;
    }
    int32_t from = 0;
    if (record->seekOffset < span.end - span.text) {
        const int32_t back = record->seekIndex - character;
        if (back <= 0) {
            from = record->seekIndex;
            p += record->seekOffset;
        } else if (span.selfEncoded && int64_t(back) * kBackStepCost <= character) {
            // Close behind the kept place: walked back to, where the walk from the start is longer.
            p += record->seekOffset;
            from = record->seekIndex - UTF8_SkipBackSelfEncoded(span, p, back);
        }
    }
    UTF8_Skip(span, p, character - from);
    if (p < span.end) {
        record->seekIndex = character;
        record->seekOffset = static_cast<int32_t>(p - span.text);
    }
    return p;
}
