/*
 * Provides the script engine's strings: the methods of the String prototype, the String function
 * and constructor, and the String objects whose characters can be read by index. A handler
 * typically converts this to text first, then its arguments, and returns with result untouched if
 * a conversion raises. Text is kept as zero-terminated UTF-8; methods that take positions convert
 * it to UTF-16 units first, while Replace and Split search the UTF-8 bytes directly. JS_InitString
 * needs the Object prototype in the runtime state and stores the String prototype there, where
 * JS_String_NewObject picks it up for later objects.
 */
#include "script/object/lib/string_builtins.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <utf8proc.h>

#include "core/script_object.h"
#include "core/value.h"
#include "core/value_convert.h"
#include "core/value_string.h"
#include "core/variable_names.h"
#include "script/object/conversions.h"
#include "script/object/exceptions.h"
#include "script/object/functions.h"
#include "script/object/lib/array_object.h"
#include "script/object/lib/builtin_families.h"
#include "script/object/lib/lib_support.h"
#include "script/object/object_model.h"
#include "script/object/runtime_state.h"
#include "script/object/strings.h"

namespace {

constexpr const char* kNoMessage = "NoMessage";

// The text of a value, held for the scope of a method.
class Text {
public:
    Text() = default;
    ~Text() { m_value.Release(); }
    // The destructor releases m_value, so a copied Text would release the same string a second
    // time.
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    // JSResult code of the conversion.
    int32_t From(const ScriptValue& value)
    {
        // Dropping the previous text first lets one Text be converted again without leaking.
        m_value.Release();
        m_value = ScriptValue::MakeUnset();
        return JS_ToString(m_value, value);
    }
    const char* Chars() const
    {
        // Callers never see null: a value without text reads as "". The pointer is borrowed, so
        // the Text has to stay alive while it is used.
        const char* chars = ScriptValue_GetText(m_value);
        return chars ? chars : "";
    }
    const ScriptValue& Value() const { return m_value; }

private:
    ScriptValue m_value = ScriptValue::MakeUnset();
};

// S, the text of this; false after raising TypeError "NoMessage" (or with a raise pending).
bool ThisText(Text& text, CInstance* self)
{
    // A missing this object is converted as undefined instead of being passed on as a null object.
    ScriptValue thisValue = ScriptValue::MakeUndefined();
    thisValue.SetObject(JSLib_This(self));
    if (!JSLib_This(self))
        thisValue = ScriptValue::MakeUndefined();
    const int32_t code = text.From(thisValue);
    // Only Failed raises here. With Pending an exception is already on its way, and a second raise
    // would replace it.
    if (code == JSResult::Failed)
        JS_ThrowTypeError(kNoMessage);
    return code == JSResult::Done;
}

// Handlers call this without checking count, and leave an index past the last argument to
// JSLib_Arg. Like ThisText, it returns false only with an exception raised, so the caller just
// returns.
bool ArgumentText(Text& text, int32_t count, ScriptValue* arguments, int32_t i)
{
    const int32_t code = text.From(JSLib_Arg(count, arguments, i));
    if (code == JSResult::Failed)
        JS_ThrowTypeError(kNoMessage);
    return code == JSResult::Done;
}

// ToInteger clamped into 32 bits, for positions.
int64_t PositionOf(const ScriptValue& value)
{
    // The bounds are plus and minus 10^15, so the answer needs 64 bits and must be checked against
    // a length before it is narrowed. Clamping comes before the cast because converting an
    // out-of-range double to an integer is undefined, and it leaves room to add a length without
    // overflow.
    const double n = JS_ToInteger(value);
    if (n < -1e15)
        return -1000000000000000;
    if (n > 1e15)
        return 1000000000000000;
    return static_cast<int64_t>(n);
}

void ToStringOrValueOf(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    QMObjectBase* object = JSLib_This(self);
    // Unlike the methods that convert any this to text, toString and valueOf accept a String
    // object only and read its stored primitive value. Converting this here instead could lead
    // back into this very handler.
    if (!JSLib_ClassIs(object, "String")) {
        JS_ThrowTypeError(kNoMessage);
        return;
    }
    const ScriptValue* primitive = JSLib_OwnNamed(object, "[[PrimitiveValue]]");
    const char* chars = primitive ? ScriptValue_GetText(*primitive) : nullptr;
    JSLib_SetText(result, chars ? chars : "");
}

void CharAt(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    Text s;
    if (!ThisText(s, self))
        return;
    const C_UTF16String units(s.Chars());
    const int64_t at = PositionOf(JSLib_Arg(count, arguments, 0));
    // Positions count UTF-16 units, so a character above U+FFFF takes up two of them. A position
    // outside the text gives the empty string.
    if (at < 0 || at >= units.Length()) {
        JSLib_SetText(result, "");
        return;
    }
    // The unit travels as a number because JS_String_FromCodeUnits takes script values. Half of a
    // surrogate pair is passed alone and is therefore encoded by itself.
    const ScriptValue unit = ScriptValue::MakeReal(units.Units()[at]);
    JS_String_FromCodeUnits(result, 1, &unit);
}

void CharCodeAt(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    Text s;
    if (!ThisText(s, self))
        return;
    const C_UTF16String units(s.Chars());
    const int64_t at = PositionOf(JSLib_Arg(count, arguments, 0));
    // The range test comes before the read, so Units() is not indexed outside the text; a position
    // out of range answers 0.
    result.SetReal(at < 0 || at >= units.Length() ? 0.0 : units.Units()[at]);
}

void Concat(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    Text s;
    if (!ThisText(s, self))
        return;
    std::string text = s.Chars();
    for (int32_t i = 0; i < count; ++i) {
        // Declared inside the loop so that each argument's text is released before the next is
        // converted. The first argument that fails ends the call before result is written.
        Text fragment;
        if (!ArgumentText(fragment, count, arguments, i))
            return;
        text += fragment.Chars();
    }
    JSLib_SetText(result, text.c_str());
}

void IndexOf(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    Text s;
    Text search;
    if (!ThisText(s, self) || !ArgumentText(search, count, arguments, 0))
        return;
    const C_UTF16String units(s.Chars());
    const C_UTF16String needle(search.Chars());
    // Clamping makes the later cast to int32_t lossless: with 5 units, a start of 9 becomes 5 and
    // a start of -2 becomes 0.
    const int64_t start = std::clamp<int64_t>(count >= 2 ? PositionOf(arguments[1]) : 0, 0, units.Length());
    // An empty search text is found at the clamped start itself, so "hello" searched for "" from 9
    // answers 5.
    if (needle.Length() == 0) {
        result.SetReal(static_cast<double>(start));
        return;
    }
    result.SetReal(units.IndexOf(needle, static_cast<int32_t>(start)));
}

void LastIndexOf(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    Text s;
    Text search;
    if (!ThisText(s, self) || !ArgumentText(search, count, arguments, 0))
        return;
    const C_UTF16String units(s.Chars());
    const C_UTF16String needle(search.Chars());
    const int64_t position = count >= 2 ? PositionOf(arguments[1]) : units.Length();
    // The search starts no later than the last place where the whole needle fits, which keeps
    // memcmp inside the text. For "abcabc" and "abc" that is min(6, 6 - 3) = 3, a match at once. A
    // needle longer than the text makes k negative, so the loop is skipped and the answer stays
    // -1.
    int64_t k = std::min<int64_t>(position, units.Length() - needle.Length());
    double answer = -1;
    for (; k >= 0; --k) {
        if (std::memcmp(units.Units() + k, needle.Units(), sizeof(uint16_t) * static_cast<size_t>(needle.Length())) == 0) {
            answer = static_cast<double>(k);
            break;
        }
    }
    result.SetReal(answer);
}

void LocaleCompare(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    Text s;
    Text other;
    if (!ThisText(s, self) || !ArgumentText(other, count, arguments, 0))
        return;
    // The comparison is by UTF-8 bytes, which is code point order, and does not depend on a
    // locale. strcmp promises only a sign, so the result is folded to -1, 0 or 1.
    const int c = std::strcmp(s.Chars(), other.Chars());
    result.SetReal(c < 0 ? -1 : (c > 0 ? 1 : 0));
}

// slice and substring: start and end as the method clamps them, in units.
void Substring(ScriptValue& result, CInstance* self, int32_t count, ScriptValue* arguments, bool slice)
{
    Text s;
    if (!ThisText(s, self))
        return;
    const C_UTF16String units(s.Chars());
    const int64_t len = units.Length();
    int64_t start = PositionOf(JSLib_Arg(count, arguments, 0));
    const ScriptValue& endValue = JSLib_Arg(count, arguments, 1);
    // An undefined end means the end of the text; it must be tested before the conversion, which
    // would turn it into a number.
    int64_t end = endValue.Is(ValueKind::Undefined) ? len : PositionOf(endValue);
    if (slice) {
        // In slice a negative position counts back from the end: with 6 units, -3 and -1 become 3
        // and 5, giving two units. Bounds that cross are not swapped; the length is held at 0 and
        // the result is empty.
        auto clampRelative = [len](int64_t v) { return v < 0 ? std::max<int64_t>(len + v, 0) : std::min(v, len); };
        start = clampRelative(start);
        end = clampRelative(end);
        units.SubstringToValue(result, static_cast<int32_t>(start), static_cast<int32_t>(std::max<int64_t>(end - start, 0)));
        return;
    }
    // In substring a negative position becomes 0 and crossed bounds are exchanged: with 6 units,
    // (4, 1) reads units 1 to 3.
    start = std::clamp<int64_t>(start, 0, len);
    end = std::clamp<int64_t>(end, 0, len);
    if (start > end)
        std::swap(start, end);
    units.SubstringToValue(result, static_cast<int32_t>(start), static_cast<int32_t>(end - start));
}

void Slice(ScriptValue& r, CInstance* s, CInstance*, int32_t c, ScriptValue* a) { Substring(r, s, c, a, true); }
void SubstringHandler(ScriptValue& r, CInstance* s, CInstance*, int32_t c, ScriptValue* a) { Substring(r, s, c, a, false); }

// Maps every code point through the simple case mapping.
void MapCase(ScriptValue& result, CInstance* self, bool upper)
{
    Text s;
    if (!ThisText(s, self))
        return;
    std::string text;
    UTF8Cursor cursor(s.Chars());
    // Whole code points are mapped, so a character above U+FFFF is not split into halves. A zero
    // from the cursor marks the end of the text.
    while (uint32_t cp = cursor.Next()) {
        uint32_t mapped = cp;
        // The simple mappings only: U+00DF has no one-letter capital (the library's table gives U+1E9E).
        if (cp <= 0x10FFFF && !(upper && cp == 0xDF)) {
            const utf8proc_int32_t m = upper ? utf8proc_toupper(static_cast<utf8proc_int32_t>(cp))
                                             : utf8proc_tolower(static_cast<utf8proc_int32_t>(cp));
            mapped = static_cast<uint32_t>(m);
        }
        char bytes[4];
        text.append(bytes, static_cast<size_t>(JS_EncodeUTF8(mapped, bytes)));
    }
    JSLib_SetText(result, text.c_str());
}

void ToLowerCase(ScriptValue& r, CInstance* s, CInstance*, int32_t, ScriptValue*) { MapCase(r, s, false); }
void ToUpperCase(ScriptValue& r, CInstance* s, CInstance*, int32_t, ScriptValue*) { MapCase(r, s, true); }

bool IsTrimmed(uint32_t cp)
{
    // Only these eight code points are trimmed; any other counts as text.
    return cp == 0x09 || cp == 0x0A || cp == 0x0C || cp == 0x0D || cp == 0x20 || cp == 0xA0 || cp == 0x2028 || cp == 0x2029;
}

void Trim(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    Text s;
    if (!ThisText(s, self))
        return;
    // One pass finds both ends: begin is set at the first code point to keep, and end moves past
    // each later one, so inner blanks survive. For "  a b " begin is byte 2 and end byte 5, which
    // leaves "a b".
    UTF8Cursor cursor(s.Chars());
    const char* begin = cursor.position;
    const char* end = begin;
    bool leading = true;
    while (true) {
        // Taken before Next() moves the cursor, as begin needs the start of the code point and end
        // the position after it.
        const char* at = cursor.position;
        const uint32_t cp = cursor.Next();
        if (cp == 0)
            break;
        if (leading && IsTrimmed(cp))
            continue;
        if (leading) {
            leading = false;
            begin = at;
        }
        if (!IsTrimmed(cp))
            end = cursor.position;
    }
    // If leading is still set, the text was empty or all blanks, and begin and end were never
    // moved to any kept text.
    const std::string text = leading ? std::string() : std::string(begin, static_cast<size_t>(end - begin));
    JSLib_SetText(result, text.c_str());
}

void Replace(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    Text s;
    Text search;
    if (!ThisText(s, self) || !ArgumentText(search, count, arguments, 0))
        return;
    const std::string text = s.Chars();
    const std::string needle = search.Chars();
    // The search value is always taken as literal text, and only its first occurrence is replaced.
    // An empty search text matches at 0, so the replacement goes in front.
    const size_t p = text.find(needle);
    // Without a match the text comes back unchanged, and the replacement is neither called nor
    // converted, so it cannot raise.
    if (p == std::string::npos) {
        JSLib_SetText(result, text.c_str());
        return;
    }
    const size_t q = p + needle.size();
    const ScriptValue& replacement = JSLib_Arg(count, arguments, 1);
    std::string answer = text.substr(0, p);
    if (JS_IsCallable(replacement) && replacement.Is(ValueKind::Object)) {
        // The function receives the matched text, its position and the whole text. The two strings
        // are copies owned by this array.
        ScriptValue callArguments[3];
        callArguments[0].InitCopy(search.Value());
        callArguments[1] = ScriptValue::MakeReal(static_cast<double>(p));
        callArguments[2].InitCopy(s.Value());
        ScriptValue called = ScriptValue::MakeUndefined();
        const int32_t code = JS_CallValue(JSLib_This(self), called, replacement, 3, callArguments);
        // The copies are released before the outcome is looked at, so a call that raised does not
        // leak them.
        for (ScriptValue& value : callArguments) value.Release();
        Text fragment;
        // The returned value is converted only when the call completed; otherwise the method ends
        // without writing result.
        const bool ok = code == JSResult::Done && fragment.From(called) == JSResult::Done;
        called.Release();
        if (!ok)
            return;
        answer += fragment.Chars();
    } else {
        Text with;
        if (!ArgumentText(with, count, arguments, 1))
            return;
        const char* r = with.Chars();
        for (size_t i = 0; r[i]; ++i) {
            if (r[i] != '$') {
                answer += r[i];
                continue;
            }
            // A dollar sign and the character after it form one pattern: "$$" is a dollar sign,
            // "$&" the match, "$`" the text before it and "$'" the text after it. Replacing "b" in
            // "abc" with "[$&$$]" gives "a[b$]c". Unknown patterns such as "$1" are copied as they
            // stand.
            const char next = r[i + 1];
            switch (next) {
            // This continue goes to the for loop and skips the extra ++i below, which would step
            // over the terminating zero and read past the end of the replacement.
            case '\0': answer += '$'; continue;
            case '$': answer += '$'; break;
            case '&': answer += needle; break;
            case '`': answer += text.substr(0, p); break;
            case '\'': answer += text.substr(q); break;
            default:
                answer += '$';
                answer += next;
                break;
            }
            ++i;
        }
    }
    answer += text.substr(q);
    JSLib_SetText(result, answer.c_str());
}

void Split(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    Text s;
    if (!ThisText(s, self))
        return;
    QMObjectBase* answer = JS_Array_New(0);
    // -1 means no limit, as the element count does not reach it. A limit of 4294967295 also
    // becomes -1 through the casts below.
    int32_t limit = -1;
    if (count >= 2) {
        ScriptValue n = ScriptValue::MakeReal(0.0);
        JS_ToUint32(n, arguments[1]);
        limit = static_cast<int32_t>(static_cast<uint32_t>(n.real));
    }
    Text separator;
    if (!ArgumentText(separator, count, arguments, 0))
        return;
    // Set only after both arguments are converted, so an exception leaves result as it was.
    result.SetObject(answer);
    auto append = [answer](const std::string& fragment) {
        ScriptValue element = ScriptValue::MakeUndefined();
        ScriptValue_SetString(element, fragment.c_str());
        char name[16];
        // The current element count is the next free index, so each fragment lands directly behind
        // the last.
        std::snprintf(name, sizeof name, "%u", JS_Array_Store(answer)->SlotCount());
        JS_Array_PutByName(answer, element, name);
        element.Release();
    };
    // Tested after the separator's conversion, so an exception from that conversion is raised even
    // when the limit is 0.
    if (limit == 0)
        return;
    const std::string text = s.Chars();
    if (count == 0) {
        append(text);
        return;
    }
    const char* r = separator.Chars();
    // An empty text gives an empty array for an empty separator, and otherwise an array holding
    // one empty string.
    if (text.empty()) {
        if (*r != '\0')
            append(text);
        return;
    }
    const auto length = static_cast<int32_t>(text.size());
    int32_t p = 0;
    int32_t q = 0;
    // p is where the current fragment starts and q where a separator is tried. For "a,b" and ","
    // the match at q = 1 appends "a" and moves both to 2; q then runs to 3 and the final append
    // adds "b".
    while (q != length) {
        JSLiteralMatch* match = JS_MatchLiteralAt(text.c_str(), q, r);
        // A match that ends where the fragment starts is empty and would add nothing and not
        // advance. Skipping it makes an empty separator cut "ab" into "a" and "b" instead of
        // looping forever.
        if (!match || match->end == p) {
            delete match;
            ++q;
            continue;
        }
        // The match belongs to this function, so its end is read before it is deleted.
        const int32_t e = match->end;
        delete match;
        append(text.substr(static_cast<size_t>(p), static_cast<size_t>(q - p)));
        if (static_cast<int32_t>(JS_Array_Store(answer)->SlotCount()) == limit)
            return;
        p = e;
        q = e;
    }
    // The remainder is appended even when empty: "a," gives "a" and "".
    append(text.substr(static_cast<size_t>(p)));
}

void FromCharCode(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    JS_String_FromCodeUnits(result, count, arguments);
}

// A high unit followed by a low one encodes a single code point above U+FFFF.
bool IsHigh(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

double JS_ToUint16(const ScriptValue& value)
{
    ScriptValue number = ScriptValue::MakeReal(0.0);
    JS_ToNumber(number, value);
    const double n = number.real;
    // These values have no usable integer remainder and answer 0 before the cast.
    if (std::isnan(n) || std::isinf(n) || n == 0)
        return 0;
    // The narrowing keeps the value modulo 65536: 65601 becomes 65 and -1 becomes 65535.
    return static_cast<double>(static_cast<uint16_t>(Real_TruncateToInt64(n)));
}

void JS_String_FromCodeUnits(ScriptValue& result, int32_t count, const ScriptValue* values)
{
    std::string text;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t unit = static_cast<uint32_t>(JS_ToUint16(values[i]));
        // A high unit in last place has nothing to pair with and is encoded alone, which is the
        // path CharAt takes for half a pair.
        if (IsHigh(unit) && i + 1 < count) {
            const auto next = static_cast<uint32_t>(JS_ToUint16(values[i + 1]));
            if (!IsLow(next))
                continue;   // the high unit is dropped; the next one is taken by itself
            // For 0xD83D and 0xDE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600. The low unit is
            // then skipped, as it has been used.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
            ++i;
        }
        if (unit == 0)
            break;   // string values end at a zero byte
        char bytes[4];
        text.append(bytes, static_cast<size_t>(JS_EncodeUTF8(unit, bytes)));
    }
    JSLib_SetText(result, text.c_str());
}

QMObjectBase* JS_String_NewObject(const char* text)
{
    QMObjectBase* object = JS_NewOrdinaryObject();
    object->SetPropertyString("[[Class]]", "String", 0);
    // An object made before JS_InitString has stored the prototype gets no prototype link.
    if (JSRuntime_Get().stringPrototype)
        object->SetPropertyObject("[[Prototype]]", JSRuntime_Get().stringPrototype, 0);
    object->SetPropertyBool("[[Extensible]]", true, 0);
    // Own property lookup goes through this function, which works out the characters from
    // [[PrimitiveValue]] on demand.
    object->SetPropertyPointer("[[GetOwnProperty]]", reinterpret_cast<void*>(&JS_String_GetOwnProperty), 0);
    object->SetPropertyString("[[PrimitiveValue]]", text, 0);
    const C_UTF16String units(text);
    // One enumerable name per unit, so that the property iterator lists the indices.
    for (int32_t i = 0; i < units.Length(); ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%d", i);
        // The value is only a placeholder: JS_String_GetOwnProperty passes over undefined entries
        // and supplies the character itself. Storing another value here would hide the character.
        object->SetPropertyValue(name, ScriptValue::MakeUndefined(), 7);
    }
    object->SetPropertyReal("length", units.Length(), 0);
    return object;
}

void JS_String_Call(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    if (count == 0 || arguments[0].Is(ValueKind::Unset)) {
        JSLib_SetText(result, "");
        return;
    }
    ScriptValue text = ScriptValue::MakeUnset();
    const int32_t code = JS_ToString(text, arguments[0]);
    if (code == JSResult::Done) {
        // The string moves from text to result without a copy, so text must not be released on
        // this path.
        result.Release();
        result = text;
        return;
    }
    text.Release();
    if (code == JSResult::Failed)
        JS_ThrowTypeError(kNoMessage);
}

void JS_String_Construct(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    Text text;
    if (count != 0) {
        const int32_t code = text.From(arguments[0]);
        if (code == JSResult::Pending)
            return;
        if (code == JSResult::Failed) {
            JS_ThrowTypeError("Could not convert argument to a string in new String");
            return;
        }
    }
    // The result is a new String object made here; the self argument is not used. Without
    // arguments it wraps the empty string.
    result.SetObject(JS_String_NewObject(count != 0 ? text.Chars() : ""));
}

void JS_String_GetOwnProperty(QMObjectBase* object, ScriptValue& out, const char* name)
{
    out.Release();
    out = ScriptValue::MakeUnset();
    // An undefined entry counts as absent, so that the index placeholders fall through to the
    // character lookup below.
    if (const ScriptValue* named = JSLib_OwnNamed(object, name); named && !named->Is(ValueKind::Undefined)) {
        out.InitCopy(*named);
        out.flags = named->flags & ~ValueFlag::OwnedPointer;
        return;
    }
    const int32_t slot = Code_Variable_LookupSlot(*object, name);
    if (slot >= 0 && static_cast<uint32_t>(slot) < object->SlotCount()) {
        const ScriptValue* cell = object->PeekSlot(slot);
        if (cell && !cell->Is(ValueKind::Undefined) && !cell->Is(ValueKind::Unset)) {
            out.InitCopy(*cell);
            return;
        }
    }
    ScriptValue nameValue = ScriptValue::MakeUndefined();
    ScriptValue_SetString(nameValue, name);
    // A name is an index only if its integer, printed again, gives the same text. "1" passes; "01"
    // prints as "1", "-1" loses its sign through fabs, and both are refused with out left unset.
    const double index = std::fabs(JS_ToInteger(nameValue));
    nameValue.Release();
    // Capped before the cast because a larger double does not fit int32_t. "9999999999" turns into
    // 2147483647, which no longer equals the name and is refused.
    const auto whole = static_cast<int32_t>(std::min(index, 2147483647.0));
    char canonical[16];
    std::snprintf(canonical, sizeof canonical, "%d", whole);
    if (std::strcmp(canonical, name) != 0)
        return;
    const ScriptValue* primitive = JSLib_OwnNamed(object, "[[PrimitiveValue]]");
    const char* text = primitive ? ScriptValue_GetText(*primitive) : nullptr;
    const C_UTF16String units(text ? text : "");
    // From here the name is a valid index: one at or past the length answers undefined, where a
    // name that is no index answers unset.
    out = ScriptValue::MakeUndefined();
    if (whole < units.Length()) {
        const ScriptValue unit = ScriptValue::MakeReal(units.Units()[whole]);
        JS_String_FromCodeUnits(out, 1, &unit);
        // The character is enumerable but neither writable nor configurable.
        out.flags = ValueFlag::Enumerable;
    }
}

void JS_InitString()
{
    QMObjectBase* prototype = JSLib_NewPrototype("[[String]]", JSRuntime_Get().objectPrototype);
    prototype->SetPropertyReal("length", 0, 0);
    prototype->SetPropertyString("[[PrimitiveValue]]", "", 0);
    // Objects from JS_String_NewObject take their prototype from here, so this has to run before
    // scripts create any.
    JSRuntime_Get().stringPrototype = prototype;
    // Methods bound to JS_Unimplemented still exist as properties, so a script finds a function
    // under those names.
    const struct {
        const char* name;
        BuiltinHandler handler;
        int32_t length;
    } methods[] = {{"toString", ToStringOrValueOf, 0},
                   {"valueOf", ToStringOrValueOf, 0},
                   {"charAt", CharAt, 1},
                   {"charCodeAt", CharCodeAt, 1},
                   {"concat", Concat, 1},
                   {"indexOf", IndexOf, 1},
                   {"lastIndexOf", LastIndexOf, 1},
                   {"localeCompare", LocaleCompare, 1},
                   {"match", JS_Unimplemented, 1},
                   {"replace", Replace, 1},
                   {"search", JS_Unimplemented, 1},
                   {"slice", Slice, 2},
                   {"split", Split, 2},
                   {"substring", SubstringHandler, 2},
                   {"toLowerCase", ToLowerCase, 0},
                   {"toLocaleLowerCase", JS_Unimplemented, 0},
                   {"toUpperCase", ToUpperCase, 0},
                   {"toLocaleUpperCase", JS_Unimplemented, 0},
                   {"trim", Trim, 0}};
    for (const auto& method : methods) JSLib_AddMethod(prototype, method.name, method.handler, method.length, 6);
    // Calling String as a function and using it with new take separate handlers: the first gives
    // plain text, the second an object.
    QMObjectBase* constructor = JSLib_NewConstructor(JS_String_Call, JS_String_Construct, 1, prototype, 0, 0);
    // fromCharCode sits on the constructor, not the prototype, since it builds text from its
    // arguments and ignores this.
    JSLib_AddMethod(constructor, "fromCharCode", FromCharCode, 1, 0);
    JSLib_SetGlobal("String", constructor);
}
