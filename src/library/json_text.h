#pragma once
// JSON text and the data structures: a JSON object is a ds_map, a JSON array a ds_list, and
// nesting is carried by the nested-map and nested-list marks of the stored values. Parsing and the
// value tree are json-c's; the text is laid out here, in the runner's own spacing:
//   { "a": 1.000000, "b": [ 1.000000, "x" ] }     empty: { } and [ ]
// Reals print with six decimals, infinities as 1e999 and -1e999 and NaN as NaN (which the parser
// reads back to the same values), integers in decimal, strings with '"', '\\' and '/' escaped,
// \b \t \n \r, and other control characters as \u00XX.
#include <cstdint>
#include <string>

#include "core/value.h"

struct json_object;

// A new json-c value (the caller owns it; null is JSON null) for a script value: a marked map or
// list index naming a live structure gives its object or array; reals give doubles, strings
// strings, arrays one flat array row after row, pointers their "%p" text, undefined an empty
// object, 32- and 64-bit integers an integer of their low 32 bits, booleans a boolean; anything
// else null. A structure met again inside itself gives null, so structures that mark each other
// end instead of recursing for ever, and so does one nested deeper than kMaxValueNesting
// (core/value_nesting.h).
json_object* Json_FromValue(const ScriptValue& value);

// The JSON text of a json-c value, laid out as above.
std::string Json_Text(const json_object* value);

// The JSON text of the map of that index; false (text untouched) when the index names no map.
bool DsMap_ToJSONText(int32_t mapIndex, std::string& text);

// Parses the text. With mapIndex < 0 a new map receives the root object's members and its index
// is answered; with a live mapIndex the members are added to that map and -1 answered. -1 when the
// text does not parse or its root is not an object.
int32_t DsMap_FromJSONText(const char* text, int32_t mapIndex);

// The script-object runtime's JSON object converts its values with the functions above; the
// wiring installs this.
class JSJsonConverters;
JSJsonConverters& Json_ObjectRuntimeConverters();

// json_encode and json_decode, registered with the file family.
void Json_RegisterBuiltins();
