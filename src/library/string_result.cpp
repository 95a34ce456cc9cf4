#include "library/string_result.h"

#include <cstring>

#include "core/counted_string.h"
#include "core/value_string.h"

CountedString* StringResult_New(size_t bytes)
{
    CountedString* record = new CountedString(static_cast<int32_t>(bytes));
    record->text[bytes] = '\0';
    return record;
}

void StringResult_Set(ScriptValue& result, CountedString* record) { ScriptValue_SetAdoptedString(result, record); }

void StringResult_SetBytes(ScriptValue& result, const char* text, size_t bytes)
{
    CountedString* record = StringResult_New(bytes);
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
