/*
 * Makes the string results of built-ins: a fresh record is made, filled and handed to the result
 * through StringResult_Set, while the two sharing functions avoid copying bytes of an argument's
 * text.
 */
#include "library/string_result.h"

#include <cstring>

#include "core/counted_string.h"
#include "core/value_string.h"

CountedString* StringResult_New(size_t bytes)
{
    CountedString* record = CountedString::Make(static_cast<int32_t>(bytes));
    // The terminator is in place before the caller writes the bytes ahead of it.
    record->text[bytes] = '\0';
    return record;
}

void StringResult_Set(ScriptValue& result, CountedString* record) { ScriptValue_SetAdoptedString(result, record); }

void StringResult_SetBytes(ScriptValue& result, const char* text, size_t bytes)
{
    CountedString* record = StringResult_New(bytes);
    // With no bytes text may be null, which memcpy does not accept even for a zero count.
    if (bytes > 0)
        memcpy(record->text, text, bytes);
    StringResult_Set(result, record);
}

void StringResult_SetEmpty(ScriptValue& result) { StringResult_Set(result, StringResult_New(0)); }

void StringResult_Share(ScriptValue& result, const ScriptValue& source)
{
    if (source.Is(ValueKind::String) && source.str != nullptr && source.str->text != nullptr)
        ScriptValue_SetFromCountedString(result, source.str);
    else
        StringResult_SetEmpty(result);
}

// On false the result is untouched, so the caller copies instead. For "hello" with from at its
// third byte, the offset passed on is 2 and characters is 3.
bool StringResult_ShareEnd(ScriptValue& result, const ScriptValue& source, const char* from, int32_t characters,
                           bool selfEncoded)
{
    CountedString* const text = source.Is(ValueKind::String) ? source.str : nullptr;
    if (text == nullptr || text->text == nullptr || text->length < 0 || from < text->text ||
        from > text->text + text->length || text->text[text->length] != '\0')
        return false;
    CountedString* const end = CountedString_ShareEnd(text, static_cast<int32_t>(from - text->text));
    if (end == nullptr)
        return false;
    end->characters = characters;
    end->selfEncoded = selfEncoded;
    // A negative count leaves the record unmeasured, so StringArgument_MeasuredSpan measures it
    // when next asked.
    end->encodingMeasured = characters >= 0;
    StringResult_Set(result, end);
    return true;
}
