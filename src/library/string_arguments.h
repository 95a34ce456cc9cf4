#pragma once
// The text arguments of the string built-ins, read with the end and the character count their
// string records keep, so that the built-ins measure, search and copy long texts by their bytes.
#include "core/value.h"
#include "library/utf8_text.h"

// The text of argument `index` as Arg_GetString reads it (a non-string raises its type error);
// no text reads as the empty text. A string record gives its byte length and its kept count.
UTF8_Span StringArgument_Span(const ScriptValue* arguments, int index);
// The same, with the text looked through once for its character count and whether it is
// self-encoded, both then kept in its record: for the built-ins that walk a text by characters.
UTF8_Span StringArgument_MeasuredSpan(const ScriptValue* arguments, int index);
// Where character `character` (counted from 0; 0 below it) of argument `index`'s text starts, as
// UTF8_Skip from the start of `span`, that argument's span, finds it: the end when the text has
// fewer characters. The walk goes on from the place the text's record kept from the last one when
// that lies before it (or back from it, in a self-encoded text, where that is the shorter way), and
// keeps the place it reached: a text read character by character is walked once.
const char* StringArgument_Seek(const ScriptValue* arguments, int index, const UTF8_Span& span, int32_t character);
