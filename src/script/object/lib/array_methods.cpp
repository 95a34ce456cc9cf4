// The Array prototype's methods that work through property access, so that they serve any object
// with a "length": toString, toLocaleString, join, concat, pop, push, reverse, shift, slice,
// splice, and unshift (which works on the element store).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/argument_getters.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/value_string.h"
#include "script/object/conversions.h"
#include "script/object/exceptions.h"
#include "script/object/functions.h"
#include "script/object/lib/array_object.h"
#include "script/object/lib/lib_support.h"
#include "script/object/object_model.h"

namespace {

// Turns an element index into the property name the object model looks up. 24 bytes hold the
// longest value: the 20 digits of 18446744073709551615 and the terminator. The text lives inside
// the object, so `IndexName(i).text` on an unnamed one is valid only until the end of the full
// expression, that is, for the one call it is passed to.
struct IndexName {
    char text[24];
    explicit IndexName(uint64_t index) { std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(index)); }
};

// Goes through JS_Get, so an array answers from its "length" accessor and another object from
// whatever property it carries. The fetched value is released only after the conversion has read
// it.
uint32_t LengthOf(QMObjectBase* object)
{
    ScriptValue length = ScriptValue::MakeUndefined();
    JS_Get(object, length, "length");
    const uint32_t n = Arg_GetUInt32(&length, 0);
    length.Release();
    return n;
}

// n is 64 bits wide because Push can pass 4294967295; a double still holds such a length exactly.
// On an array the write reaches the "length" setter, which resizes the element store.
void PutLength(QMObjectBase* object, uint64_t n)
{
    JS_Put(object, ScriptValue::MakeReal(static_cast<double>(n)), "length", false);
}

// out := [[Get]] of the element (an owned copy).
void GetElement(QMObjectBase* object, uint64_t index, ScriptValue& out)
{
    // The old content is released before the reset, so a caller may pass a value already in use,
    // as Pop and Shift do with `result`. Starting from Unset lets the caller recognise a missing
    // element afterwards.
    out.Release();
    out = ScriptValue::MakeUnset();
    JS_Get(object, out, IndexName(index).text);
}

// Presence is told by the kind: an element that holds undefined is present, and only a value left
// Unset counts as missing. MoveElement, CopyRange and Reverse rely on that difference.
bool HasElement(QMObjectBase* object, uint64_t index)
{
    ScriptValue value = ScriptValue::MakeUnset();
    JS_GetProperty(object, value, IndexName(index).text);
    const bool present = !value.Is(ValueKind::Unset);
    value.Release();
    return present;
}

void PutElement(QMObjectBase* object, uint64_t index, const ScriptValue& value)
{
    JS_Put(object, value, IndexName(index).text, false);
}

void DeleteElement(QMObjectBase* object, uint64_t index)
{
    ScriptValue answer = ScriptValue::MakeUndefined();
    JS_Delete(object, answer, IndexName(index).text, true);
}

// Moves element `from` to `to`: written when present, else the target is deleted.
void MoveElement(QMObjectBase* object, uint64_t from, uint64_t to)
{
    ScriptValue value = ScriptValue::MakeUnset();
    // Deleting the target when the source is missing carries the gap along. Without it the target
    // would keep its old value: shifting [a, missing, c] would leave a at index 0.
    if (HasElement(object, from)) {
        GetElement(object, from, value);
        PutElement(object, to, value);
    } else {
        DeleteElement(object, to);
    }
    value.Release();
}

// A relative position: negative counts from the end; clamped to 0..len.
uint64_t RelativePosition(int32_t value, uint32_t len)
{
    // The sum is taken in 64 bits, as a negative value added to an unsigned 32-bit length would
    // wrap. With len 5, -2 gives 3, -9 gives 0 and 9 gives 5.
    if (value < 0)
        return static_cast<uint64_t>(std::max<int64_t>(int64_t(len) + value, 0));
    return std::min<uint64_t>(static_cast<uint64_t>(value), len);
}

// "join" is looked up on the object at call time, so a replacement set by a script is the one that
// runs. If it is no callable object, the text is built from the class: a class "Foo" gives
// "[object Foo]".
void ArrayToString(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    QMObjectBase* object = JSLib_This(self);
    ScriptValue join = ScriptValue::MakeUnset();
    if (object)
        JS_Get(object, join, "join");
    if (JS_IsCallable(join) && join.Is(ValueKind::Object)) {
        JS_CallValue(object, result, join, 0, nullptr);
    } else {
        const std::string text = std::string("[object ") + (object ? JS_ClassOf(object) : "") + "]";
        JSLib_SetText(result, text.c_str());
    }
    join.Release();
}

// The text of one element for toLocaleString; false after a raise.
bool AppendLocaleText(std::string& text, const ScriptValue& element)
{
    ScriptValue object = ScriptValue::MakeUndefined();
    // The method is looked up on an object, so a primitive element is converted first. An element
    // that cannot be converted ends the whole join with a TypeError.
    if (F_JS_ToObject(object, element) != JSResult::Done || !object.object) {
        object.Release();
        JS_ThrowTypeError("Array.toLocaleString : toString on element caused exception");
        return false;
    }
    ScriptValue method = ScriptValue::MakeUnset();
    JS_Get(object.object, method, "toLocaleString");
    bool ok = true;
    // An element without a callable "toLocaleString" adds no text and still counts as success; an
    // exception pending after the call ends the join.
    if (JS_IsCallable(method) && method.Is(ValueKind::Object)) {
        ScriptValue called = ScriptValue::MakeUndefined();
        if (JS_CallValue(object.object, called, method, 0, nullptr) == JSResult::Pending) {
            ok = false;
        } else {
            ScriptValue fragment = ScriptValue::MakeUnset();
            if (JS_ToString(fragment, called) == JSResult::Done) {
                const char* chars = ScriptValue_GetText(fragment);
                text += chars ? chars : "";
            }
            fragment.Release();
        }
        called.Release();
    }
    method.Release();
    object.Release();
    return ok;
}

// Serves both join and toLocaleString. With `locale` set the arguments are ignored and the
// separator stays a comma. The text is gathered apart and reaches `result` only at the end, so
// every early return leaves `result` as it was.
void Join(ScriptValue& result, QMObjectBase* object, int32_t count, ScriptValue* arguments, bool locale)
{
    std::string separator = ",";
    if (!locale && count > 0) {
        ScriptValue text = ScriptValue::MakeUnset();
        const int32_t code = JS_ToString(text, arguments[0]);
        // Only Failed is turned into a TypeError here. With Pending an exception is already
        // waiting, and it is left alone.
        if (code != JSResult::Done) {
            text.Release();
            if (code == JSResult::Failed)
                JS_ThrowTypeError("Array.join : toString on seperator caused exception");
            return;
        }
        const char* chars = ScriptValue_GetText(text);
        separator = chars ? chars : "";
        text.Release();
    }
    const uint32_t len = LengthOf(object);
    std::string text;
    bool previousMissing = false;
    for (uint32_t k = 0; k < len; ++k) {
        // The separator is held back right after a missing element, but not after undefined or
        // null, which merely add no text. So [1, missing, 3] gives "1,3", while [1, undefined, 3]
        // gives "1,,3".
        if (k > 0 && !previousMissing)
            text += separator;
        ScriptValue element = ScriptValue::MakeUnset();
        GetElement(object, k, element);
        previousMissing = element.Is(ValueKind::Unset);
        bool ok = true;
        if (element.Is(ValueKind::Undefined) || element.Is(ValueKind::Null) || previousMissing) {
        } else if (locale) {
            ok = AppendLocaleText(text, element);
        } else {
            ScriptValue fragment = ScriptValue::MakeUnset();
            const int32_t code = JS_ToString(fragment, element);
            if (code == JSResult::Failed)
                JS_ThrowTypeError("Array.join : toString on element caused exception");
            if (code == JSResult::Done) {
                const char* chars = ScriptValue_GetText(fragment);
                text += chars ? chars : "";
            }
            ok = code == JSResult::Done;
            fragment.Release();
        }
        // Released before `ok` is tested, so that the early return does not leave the element's
        // reference behind.
        element.Release();
        if (!ok)
            return;
    }
    JSLib_SetText(result, text.c_str());
}

void JoinHandler(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    Join(result, JSLib_This(self), count, arguments, false);
}

void ToLocaleString(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    Join(result, JSLib_This(self), count, arguments, true);
}

// Appends one concat operand to A from index n on; false after a raise.
bool ConcatOperand(QMObjectBase* target, uint32_t& n, const ScriptValue& operand)
{
    QMObjectBase* targetStore = JS_Array_Store(target);
    QMObjectBase* source = JS_Array_Store(JSLib_ObjectOf(operand));
    // An array operand is spread straight from its store, not through property access. Missing
    // cells are skipped without advancing n, so later elements close up: [1, missing, 3] adds two
    // elements.
    if (source) {
        for (uint32_t i = 0; i < source->SlotCount(); ++i) {
            const ScriptValue value = *source->GetSlot(static_cast<int32_t>(i));
            if (value.Is(ValueKind::Unset))
                continue;
            if (!JS_Array_SetElement(targetStore, n, value))
                return false;
            ++n;
        }
        return true;
    }
    // An operand without an element store becomes a single element holding its text, so the number
    // 5 is appended as the string "5".
    ScriptValue text = ScriptValue::MakeUnset();
    const int32_t code = JS_ToString(text, operand);
    if (code == JSResult::Failed)
        JS_ThrowTypeError("Array.concat : toString on element caused exception");
    const bool ok = code == JSResult::Done && JS_Array_SetElement(targetStore, n, text);
    if (ok)
        ++n;
    text.Release();
    return ok;
}

void Concat(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    QMObjectBase* answer = JS_Array_New(0);
    uint32_t n = 0;
    // `this` is treated as the first operand, ahead of the arguments, and n carries the next free
    // index from one operand to the next. When an operand raises, `result` is not set.
    ScriptValue thisValue = ScriptValue::MakeUndefined();
    thisValue.SetObject(JSLib_This(self));
    if (!ConcatOperand(answer, n, thisValue))
        return;
    for (int32_t i = 0; i < count; ++i)
        if (!ConcatOperand(answer, n, arguments[i]))
            return;
    result.SetObject(answer);
}

void Pop(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    QMObjectBase* object = JSLib_This(self);
    const uint32_t len = LengthOf(object);
    // An empty object answers undefined and its "length" is not written, unlike in Shift.
    if (len == 0) {
        result.SetUndefined();
        return;
    }
    // Read before the delete, as afterwards there is nothing left to answer with. Unset is an
    // internal mark for a missing element, so the script gets undefined instead.
    GetElement(object, len - 1, result);
    if (result.Is(ValueKind::Unset))
        result.SetUndefined();
    DeleteElement(object, len - 1);
    PutLength(object, len - 1);
}

void Push(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    QMObjectBase* object = JSLib_This(self);
    // Counted in 64 bits: appending to an object whose length is 4294967295 goes on to 4294967296
    // instead of wrapping to 0 and overwriting the first element. The length is written even when
    // there are no arguments.
    uint64_t n = LengthOf(object);
    for (int32_t i = 0; i < count; ++i) PutElement(object, n++, arguments[i]);
    PutLength(object, n);
    result.SetReal(static_cast<double>(n));
}

void Reverse(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    QMObjectBase* object = JSLib_This(self);
    const uint32_t len = LengthOf(object);
    // Half the length is enough, since each turn settles two positions: len 5 swaps 0 with 4 and 1
    // with 3, and 2 stays where it is.
    for (uint32_t lower = 0; lower < len / 2; ++lower) {
        const uint32_t upper = len - lower - 1;
        ScriptValue lowerValue = ScriptValue::MakeUnset();
        ScriptValue upperValue = ScriptValue::MakeUnset();
        // Both values are fetched before either position is written; otherwise the first write
        // would replace the value the second one needs.
        GetElement(object, lower, lowerValue);
        GetElement(object, upper, upperValue);
        const bool lowerPresent = HasElement(object, lower);
        const bool upperPresent = HasElement(object, upper);
        // A gap moves to the mirrored position by a delete, so that no Unset value is ever written
        // as an element. When both are missing nothing is done.
        if (lowerPresent && upperPresent) {
            PutElement(object, upper, lowerValue);
            PutElement(object, lower, upperValue);
        } else if (lowerPresent) {
            PutElement(object, upper, lowerValue);
            DeleteElement(object, lower);
        } else if (upperPresent) {
            PutElement(object, lower, upperValue);
            DeleteElement(object, upper);
        }
        lowerValue.Release();
        upperValue.Release();
    }
    result.SetObject(object);
}

void Shift(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    QMObjectBase* object = JSLib_This(self);
    const uint32_t len = LengthOf(object);
    if (len == 0) {
        // "length" is written even for an empty object, so one that had none is given one.
        PutLength(object, 0);
        result.SetUndefined();
        return;
    }
    GetElement(object, 0, result);
    if (result.Is(ValueKind::Unset))
        result.SetUndefined();
    // The order must be ascending, so that each element is read before the next turn overwrites
    // it. [a, b, c] becomes [b, c, c]; the delete below then drops the last copy and the length
    // becomes 2.
    for (uint32_t k = 1; k < len; ++k) MoveElement(object, k, k - 1);
    DeleteElement(object, len - 1);
    PutLength(object, len - 1);
}

// Copies the present elements [from, to) of the object into A at 0, 1, ... (flags 7).
void CopyRange(QMObjectBase* object, uint64_t from, uint64_t to, QMObjectBase* answer)
{
    // n advances with k even over a missing element, so the spacing is kept: a range from 2 to 5
    // with 3 missing writes positions 0 and 2.
    uint64_t n = 0;
    for (uint64_t k = from; k < to; ++k, ++n) {
        if (!HasElement(object, k))
            continue;
        ScriptValue value = ScriptValue::MakeUnset();
        GetElement(object, k, value);
        value.flags = 7;
        JS_DefineOwnProperty(answer, IndexName(n).text, value, false);
        value.Release();
    }
}

void Slice(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    QMObjectBase* object = JSLib_This(self);
    const uint32_t len = LengthOf(object);
    QMObjectBase* answer = JS_Array_New(0);
    // With len 5, slice(-2) gives start 3 and end 5, and elements 3 and 4 land at 0 and 1. An end
    // before the start makes CopyRange's loop run zero times, so the answer is an empty array.
    const uint64_t start = count > 0 ? RelativePosition(Arg_GetInt32(arguments, 0), len) : 0;
    const uint64_t end = count > 1 ? RelativePosition(Arg_GetInt32(arguments, 1), len) : len;
    CopyRange(object, start, end, answer);
    result.SetObject(answer);
}

void Splice(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    QMObjectBase* object = JSLib_This(self);
    const uint32_t len = LengthOf(object);
    QMObjectBase* answer = JS_Array_New(0);
    const uint64_t start = count > 0 ? RelativePosition(Arg_GetInt32(arguments, 0), len) : 0;
    // Without a count nothing is deleted.
    const int64_t asked = count > 1 ? Arg_GetInt32(arguments, 1) : 0;
    // start is at most len, so the subtraction cannot wrap, and the clamp keeps start +
    // deleteCount inside the object: with len 5 and start 3, a request for 10 deletes 2.
    const uint64_t deleteCount = static_cast<uint64_t>(std::min<int64_t>(std::max<int64_t>(asked, 0), int64_t(len - start)));
    const uint64_t itemCount = count > 2 ? static_cast<uint64_t>(count - 2) : 0;
    // The removed elements are copied out first, because the moves and writes below replace them.
    CopyRange(object, start, start + deleteCount, answer);
    if (itemCount < deleteCount) {
        // Closing up runs upwards, so that no source is overwritten before it is read. With len 5,
        // splice(1, 3, x) moves 4 to 2, deletes 4 and 3, puts x at 1 and sets the length to 3.
        for (uint64_t k = start; k < len - deleteCount; ++k) MoveElement(object, k + deleteCount, k + itemCount);
        for (uint64_t k = len; k > len - deleteCount + itemCount; --k) DeleteElement(object, k - 1);
    } else if (itemCount > deleteCount) {
        // Opening room runs downwards for the same reason. With len 4, splice(1, 1, x, y) moves 3
        // to 4, then 2 to 3, and x and y go to 1 and 2.
        for (uint64_t k = len - deleteCount; k > start; --k) MoveElement(object, k + deleteCount - 1, k + itemCount - 1);
    }
    for (uint64_t j = 0; j < itemCount; ++j) PutElement(object, start + j, arguments[2 + j]);
    PutLength(object, len - deleteCount + itemCount);
    result.SetObject(answer);
}

void Unshift(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    // Works on the cells themselves, so `this` must have an element store; anything else raises a
    // TypeError instead of being handled through its properties.
    QMObjectBase* store = JS_Array_Store(JSLib_This(self));
    if (!store) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    const uint32_t len = store->SlotCount();
    // Added in 64 bits, so that the sum cannot wrap round and slip under the limit test.
    const uint64_t total = uint64_t(len) + static_cast<uint64_t>(std::max(count, 0));
    // Refused before anything is allocated: the bytes of that many cells would pass 32 bits.
    if (total > kArrayCellLimit) {
        JS_ThrowRangeError("Unable to resize array");
        return;
    }
    if (count > 0) {
        store->ResizeDenseCells(static_cast<uint32_t>(total));
        store->SetDenseCount(static_cast<uint32_t>(total));
        // Taken only after the resize, since a pointer fetched earlier could refer to the old
        // block. With len 3 and two arguments, cells 0 to 2 go to 2 to 4; the ranges overlap,
        // hence memmove.
        ScriptValue* cells = store->DenseSlots();
        // The values move with their references; the cells written below are not released.
        std::memmove(static_cast<void*>(cells + count), cells, sizeof(ScriptValue) * len);
        for (int32_t i = 0; i < count; ++i) cells[i].InitCopy(arguments[i]);
    }
    result.SetReal(static_cast<double>(total));
}

}  // namespace

// JS_InitArray calls this on the new Array prototype. The number in each row is the function's
// declared length, not a limit: push walks through however many arguments it is given.
void JS_Array_AddAccessMethods(QMObjectBase* prototype)
{
    const struct {
        const char* name;
        BuiltinHandler handler;
        int32_t length;
    } methods[] = {{"toString", ArrayToString, 0}, {"toLocaleString", ToLocaleString, 0}, {"join", JoinHandler, 0},
                   {"concat", Concat, 1},          {"pop", Pop, 0},                       {"push", Push, 1},
                   {"reverse", Reverse, 0},        {"shift", Shift, 0},                   {"slice", Slice, 2},
                   {"splice", Splice, 2},          {"unshift", Unshift, 1}};
    for (const auto& method : methods) JSLib_AddMethod(prototype, method.name, method.handler, method.length, 6);
}
