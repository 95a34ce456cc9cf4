#include "library/json_text.h"

#include "script/object/lib/json_regexp.h"

#include <json-c/json.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "core/counted_array.h"
#include "core/value_nesting.h"
#include "core/value_string.h"
#include "library/ds_list.h"
#include "library/ds_map.h"
#include "library/ds_state.h"
#include "library/ds_value.h"

namespace {

using Args = ScriptValue*;

// The structures and arrays being converted, outermost first.
using Path = std::vector<const void*>;

json_object* FromValue(const ScriptValue& value, Path& path);

// A structure already on the path, or one nested past the bound, is not entered: it gives null.
// Entering it would recurse for ever, or until the native stack overflows.
bool OnPath(const Path& path, const void* structure)
{
    return path.size() >= size_t(kMaxValueNesting) || std::find(path.begin(), path.end(), structure) != path.end();
}

// Map keys as member names: a string's text, a real truncated to an integer in decimal.
bool MemberName(const ScriptValue& key, std::string& name)
{
    if (const char* text = ScriptValue_GetText(key)) {
        name = text;
        return true;
    }
    if (key.Is(ValueKind::Real) || DS_IsMarked(key)) {
        const double truncated = key.real;
        if (!(truncated > -9.2e18 && truncated < 9.2e18))
            return false;
        name = std::to_string(int64_t(truncated));
        return true;
    }
    return false;
}

json_object* FromMap(const CDS_Map& map, Path& path)
{
    json_object* object = json_object_new_object();
    path.push_back(&map);
    std::string name;
    // Keys that compare equal but hash apart would lead FindNext back to the first of them: the
    // walk takes at most as many steps as the map has entries.
    int32_t steps = map.Size();
    for (const DsMapPair* pair = map.FindFirst(); pair != nullptr && steps-- > 0; pair = map.FindNext(pair->key)) {
        if (!MemberName(pair->key, name))
            continue;
        // A name given again (a real key 2.7 after the string "2") takes the earlier member out and
        // adds the new one at the end, as json-c 0.9's add did; the json-c built here replaces the
        // value where the earlier member stood, which would write the members in another order.
        if (json_object_object_get_ex(object, name.c_str(), nullptr))
            json_object_object_del(object, name.c_str());
        json_object_object_add(object, name.c_str(), FromValue(pair->value, path));
    }
    path.pop_back();
    return object;
}

json_object* FromList(const CDS_List& list, Path& path)
{
    json_object* array = json_object_new_array();
    path.push_back(&list);
    for (int32_t i = 0; i < list.GetLength(); ++i) json_object_array_add(array, FromValue(*list.GetItem(i), path));
    path.pop_back();
    return array;
}

json_object* FromArray(const CountedArray* record, Path& path)
{
    json_object* array = json_object_new_array();
    if (record == nullptr)
        return array;
    path.push_back(record);
    for (int32_t row = 0; row < record->rowCount; ++row) {
        const CountedArrayRow& r = record->rows[row];
        for (int32_t column = 0; column < r.length; ++column) json_object_array_add(array, FromValue(r.values[column], path));
    }
    path.pop_back();
    return array;
}

json_object* FromValue(const ScriptValue& value, Path& path)
{
    if (DS_IsMarked(value)) {
        const double index = value.real;
        if (!(index >= 0 && index < 2147483648.0))
            return nullptr;
        if (value.kindWord & kDsMapMark) {
            const CDS_Map* map = DataStructures_Get().mapPool.Get(int32_t(index));
            return map != nullptr && !OnPath(path, map) ? FromMap(*map, path) : nullptr;
        }
        const CDS_List* list = DataStructures_Get().listPool.Get(int32_t(index));
        return list != nullptr && !OnPath(path, list) ? FromList(*list, path) : nullptr;
    }
    switch (value.Kind()) {
    case ValueKind::Real: return json_object_new_double(value.real);
    case ValueKind::String: {
        const char* text = ScriptValue_GetText(value);
        return json_object_new_string(text != nullptr ? text : "");
    }
    case ValueKind::Array: return OnPath(path, value.arr) ? nullptr : FromArray(value.arr, path);
    case ValueKind::Pointer: {
        char text[32];
        std::snprintf(text, sizeof text, "%p", value.pointer);
        return json_object_new_string(text);
    }
    case ValueKind::Undefined: return json_object_new_object();
    case ValueKind::Int32:
    case ValueKind::Int64: return json_object_new_int(int32_t(uint32_t(uint64_t(value.i64))));
    case ValueKind::Bool: return json_object_new_boolean(value.real != 0);
    default: return nullptr;
    }
}

// Lays text out.
void AppendString(std::string& out, const char* text)
{
    out.push_back('"');
    for (const char* c = text; *c != '\0'; ++c) {
        switch (*c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default:
            if (static_cast<unsigned char>(*c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u00%02x", static_cast<unsigned char>(*c));
                out += escape;
            } else {
                out.push_back(*c);
            }
        }
    }
    out.push_back('"');
}

// JSON cannot spell infinities or NaN. They are written so that the reader gives the same value
// back (a number too large for a double, and the tokener's NaN), never as null, which a map read
// back would drop, nor as printf's "inf" and "nan", which json_decode refuses whole.
void AppendDouble(std::string& out, double value)
{
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-1e999" : "1e999";
        return;
    }
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    out.append(text, written.ptr);
}

void AppendValue(std::string& out, const json_object* value)
{
    switch (json_object_get_type(value)) {
    case json_type_null: out += "null"; break;
    case json_type_boolean: out += json_object_get_boolean(value) ? "true" : "false"; break;
    case json_type_double: AppendDouble(out, json_object_get_double(value)); break;
    case json_type_int: out += std::to_string(json_object_get_int64(value)); break;
    case json_type_string: AppendString(out, json_object_get_string(const_cast<json_object*>(value))); break;
    case json_type_object: {
        out.push_back('{');
        bool first = true;
        json_object_object_foreach(const_cast<json_object*>(value), name, member)
        {
            out += first ? " " : ", ";
            first = false;
            AppendString(out, name);
            out += ": ";
            AppendValue(out, member);
        }
        out += " }";
        break;
    }
    case json_type_array: {
        out.push_back('[');
        const size_t length = json_object_array_length(value);
        for (size_t i = 0; i < length; ++i) {
            out += i == 0 ? " " : ", ";
            AppendValue(out, json_object_array_get_idx(value, i));
        }
        out += " ]";
        break;
    }
    }
}

// JSON values into data-structure values.
void ToValue(const json_object* json, ScriptValue& out)
{
    switch (json_object_get_type(json)) {
    case json_type_null: out.SetUndefined(); break;
    case json_type_boolean: out.SetReal(json_object_get_boolean(json) ? 1 : 0); break;
    case json_type_double:
    case json_type_int: out.SetReal(json_object_get_double(json)); break;
    case json_type_string: ScriptValue_SetString(out, json_object_get_string(const_cast<json_object*>(json))); break;
    default: out.SetReal(0); break;
    }
}

int32_t ToNewMap(const json_object* object);
int32_t ToNewList(const json_object* array);

// A nested structure as a marked real holding its index.
ScriptValue Marked(int32_t index, uint32_t mark)
{
    ScriptValue value = ScriptValue::MakeReal(index);
    value.kindWord |= mark;
    return value;
}

void ObjectToMap(const json_object* object, CDS_Map& map)
{
    json_object_object_foreach(const_cast<json_object*>(object), name, member)
    {
        const json_type type = json_object_get_type(member);
        if (type == json_type_null)
            continue;
        ScriptValue key = ScriptValue::MakeUndefined();
        ScriptValue_InitString(key, name);
        key.flags = 0;
        ScriptValue value = ScriptValue::MakeUndefined();
        if (type == json_type_object)
            value = Marked(ToNewMap(member), kDsMapMark);
        else if (type == json_type_array)
            value = Marked(ToNewList(member), kDsListMark);
        else
            ToValue(member, value);
        // A member whose name was met before keeps the first value: the structure made for the
        // later one is destroyed rather than left without a holder.
        if (!map.Add(key, value) && DS_IsMarked(value)) {
            if (value.kindWord & kDsMapMark)
                DataStructures_Get().mapPool.Destroy(int32_t(value.real));
            else
                DataStructures_Get().listPool.Destroy(int32_t(value.real));
        }
        key.Release();
        value.Release();
    }
}

void ArrayToList(const json_object* array, CDS_List& list)
{
    const size_t length = json_object_array_length(array);
    for (size_t i = 0; i < length; ++i) {
        const json_object* item = json_object_array_get_idx(array, i);
        ScriptValue value = ScriptValue::MakeReal(0);
        switch (json_object_get_type(item)) {
        case json_type_array: value = Marked(ToNewList(item), kDsListMark); break;
        case json_type_object: value = Marked(ToNewMap(item), kDsMapMark); break;
        case json_type_null: break;
        default: ToValue(item, value); break;
        }
        list.Add(value);
        value.Release();
    }
}

int32_t ToNewMap(const json_object* object)
{
    auto* map = new CDS_Map();
    const int32_t index = DataStructures_Get().mapPool.Add(map);
    ObjectToMap(object, *map);
    return index;
}

int32_t ToNewList(const json_object* array)
{
    auto* list = new CDS_List();
    const int32_t index = DataStructures_Get().listPool.Add(list);
    ArrayToList(array, *list);
    return index;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The text json_decode parses: a bare array or any other bare text goes under the key "default".
std::string WrapBareText(const std::string& text)
{
    size_t first = 0;
    while (first < text.size() && IsSpace(text[first])) ++first;
    size_t last = text.size();
    while (last > first && IsSpace(text[last - 1])) --last;
    const char opening = first < last ? text[first] : '\0';
    const char closing = first < last ? text[last - 1] : '\0';
    if (opening == '{' && closing == '}' && last - first >= 2)
        return text;
    if (opening == '[' && closing == ']' && last - first >= 2)
        return "{ \"default\" : " + text + " }";
    return "{ \"default\" : \"" + text + "\" }";
}

void json_encode(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    std::string text;
    if (argc >= 1)
        DsMap_ToJSONText(Arg_GetInt32(args, 0), text);
    ScriptValue_SetString(result, text.c_str());
}

void json_decode(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    result.SetReal(-1);
    if (argc < 1)
        return;
    std::string text;
    if (const char* given = args[0].Is(ValueKind::String) ? ScriptValue_GetText(args[0]) : nullptr) {
        text = given;
    } else {
        char number[400];
        const auto written =
            std::to_chars(number, number + sizeof number, Arg_GetReal(args, 0), std::chars_format::fixed, 2);
        text = "{ \"default\" : \"" + std::string(number, written.ptr) + "\" }";
    }
    text = WrapBareText(text);
    int32_t map = DsMap_FromJSONText(text.c_str(), -1);
    if (map < 0)
        map = DsMap_FromJSONText(("{ \"default\" : \"" + text + "\" }").c_str(), -1);
    result.SetReal(map);
}

constexpr BuiltinRow kJsonRows[] = {
    {"json_encode", json_encode, 1},
    {"json_decode", json_decode, 1},
};

}  // namespace

json_object* Json_FromValue(const ScriptValue& value)
{
    Path path;
    return FromValue(value, path);
}

std::string Json_Text(const json_object* value)
{
    std::string text;
    AppendValue(text, value);
    return text;
}

bool DsMap_ToJSONText(int32_t mapIndex, std::string& text)
{
    const CDS_Map* map = DataStructures_Get().mapPool.Get(mapIndex);
    if (map == nullptr)
        return false;
    Path path;
    json_object* object = FromMap(*map, path);
    text = Json_Text(object);
    json_object_put(object);
    return true;
}

int32_t DsMap_FromJSONText(const char* text, int32_t mapIndex)
{
    if (text == nullptr)
        return -1;
    // The reader takes every depth the writer gives (kMaxValueNesting structures, see OnPath), not
    // the parser's default (31): what a game encoded or saved loads back. The parser's depth counts
    // one more than the structures it lets nest.
    json_tokener* tokener = json_tokener_new_ex(kMaxValueNesting + 1);
    if (tokener == nullptr)
        return -1;
    json_object* root = json_tokener_parse_ex(tokener, text, -1);
    if (json_tokener_get_error(tokener) != json_tokener_success) {
        json_object_put(root);
        root = nullptr;
    }
    json_tokener_free(tokener);
    if (root == nullptr)
        return -1;
    int32_t result = -1;
    if (json_object_get_type(root) == json_type_object) {
        if (mapIndex < 0) {
            result = ToNewMap(root);
        } else if (CDS_Map* map = DataStructures_Get().mapPool.Get(mapIndex)) {
            ObjectToMap(root, *map);
        }
    }
    json_object_put(root);
    return result;
}

void Json_RegisterBuiltins() { Code_Function_RegisterRows(kJsonRows); }

namespace {

class ObjectRuntimeConverters final : public JSJsonConverters {
public:
    json_object* ValueToObject(const ScriptValue& value) override { return Json_FromValue(value); }
    void ScalarToValue(const json_object* json, ScriptValue& out) override { ToValue(json, out); }
    std::string Text(const json_object* json) override { return Json_Text(json); }
};

}  // namespace

JSJsonConverters& Json_ObjectRuntimeConverters()
{
    static ObjectRuntimeConverters converters;
    return converters;
}
