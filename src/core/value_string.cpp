/*
 * Makes values into strings by giving them a counted record, and lends out that record's text. The
 * setters differ in the count the value ends up holding: that of a newly made record, one added to
 * a shared record, or the caller's own, taken over.
 */
#include "core/value_string.h"

#include "core/counted_string.h"

bool ScriptValue_SetString(ScriptValue& value, const char* text)
{
    // Made before the release: text may belong to the value's own record.
    CountedString* record = new CountedString(text);
    value.Release();
    value.i64 = 0;
    value.str = record;
    value.flags = 0;
    value.kindWord = ValueKind::String;
    return true;
}

ScriptValue& ScriptValue_InitString(ScriptValue& value, const char* text)
{
    value.i64 = 0;
    value.str = new CountedString(text);
    value.kindWord = ValueKind::String;
    return value;
}

void ScriptValue_SetFromCountedString(ScriptValue& value, CountedString* record)
{
    // Counted before the release, because the value may already hold this very record and
    // releasing it first could drop the last count.
    if (record != nullptr)
        record->AddRef();
    value.Release();
    value.i64 = 0;
    value.str = record;
    value.flags = 0;
    value.kindWord = ValueKind::String;
}

void ScriptValue_SetAdoptedString(ScriptValue& value, CountedString* record)
{
    value.Release();
    value.i64 = 0;
    value.str = record;
    value.flags = 0;
    value.kindWord = ValueKind::String;
}

const char* ScriptValue_GetText(const ScriptValue& value)
{
    if (!value.Is(ValueKind::String) || value.str == nullptr)
        return nullptr;
    return value.str->text;
}
