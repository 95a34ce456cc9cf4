// The Array prototype's methods that work on the element store directly: indexOf, lastIndexOf,
// every, some, forEach, map, filter, reduce, reduceRight and sort.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "core/argument_getters.h"
#include "core/global_variables.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/value_string.h"
#include "script/object/conversions.h"
#include "script/object/exceptions.h"
#include "script/object/functions.h"
#include "script/object/lib/array_object.h"
#include "script/object/lib/lib_support.h"
#include "script/object/object_model.h"
#include "script/object/operators.h"

namespace {

// The store of this, or null after raising TypeError "NoMessage".
QMObjectBase* StoreOfThis(CInstance* self)
{
    QMObjectBase* store = JS_Array_Store(JSLib_This(self));
    // JS_Array_Store gives null for a this that is not of class "Array", so callers return at
    // once: the error is already raised.
    if (!store)
        JS_ThrowTypeError("NoMessage");
    return store;
}

// Cell k of the array's store as it is now; a cell past the current length (a callback shrank
// the array) reads as missing.
ScriptValue CellAt(QMObjectBase* array, uint32_t k)
{
    // The store is looked up again for each cell, so that the length tested is the one left by the
    // last callback.
    QMObjectBase* store = JS_Array_Store(array);
    if (!store || k >= store->SlotCount())
        return ScriptValue::MakeUnset();
    return *store->GetSlot(static_cast<int32_t>(k));
}

void IndexOf(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    // The answer is -1 before anything can return, so an empty array, a failed search and a bad
    // this all leave it.
    result.SetReal(-1);
    QMObjectBase* store = StoreOfThis(self);
    if (!store)
        return;
    const uint32_t len = store->SlotCount();
    if (len == 0)
        return;
    const ScriptValue& search = JSLib_Arg(count, arguments, 0);
    const int32_t from = count >= 2 ? Arg_GetInt32(arguments, 1) : 0;
    for (uint32_t k = static_cast<uint32_t>(from); k < len; ++k) {
        // Strict equality converts nothing and runs no script code, so the store and length read
        // above stay valid for the whole scan.
        if (JS_StrictEquals(search, *store->GetSlot(static_cast<int32_t>(k)))) {
            result.SetReal(k);
            return;
        }
    }
}

void LastIndexOf(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    result.SetReal(-1);
    QMObjectBase* store = StoreOfThis(self);
    if (!store)
        return;
    // The length and index are signed 64-bit because the loop below ends when k drops under zero;
    // an unsigned k would wrap instead.
    const int64_t len = store->SlotCount();
    if (len == 0)
        return;
    const ScriptValue& search = JSLib_Arg(count, arguments, 0);
    int64_t k = count >= 2 ? Arg_GetInt32(arguments, 1) : len - 1;
    // A start past the end is pulled back to the last cell: with 5 elements, a start of 9 becomes
    // 4.
    if (k >= len)
        k = len - 1;
    for (; k >= 0; --k) {
        if (JS_StrictEquals(search, *store->GetSlot(static_cast<int32_t>(k)))) {
            result.SetReal(static_cast<double>(k));
            return;
        }
    }
}

// Tells Iterate what to do with each callback answer and which result to leave.
enum class Walk { Every, Some, ForEach, Map, Filter };

// The longest text, the callFailed one for reduceRight, takes 69 characters and its terminator, so
// 96 leaves room. A longer wording would be cut short by snprintf, not overflow.
struct WalkMessages {
    char notCallable[96];
    char callFailed[96];
};

WalkMessages MessagesOf(const char* method)
{
    WalkMessages messages;
    std::snprintf(messages.notCallable, sizeof messages.notCallable,
                  "Could not call comparison function from Array.prototype.%s", method);
    std::snprintf(messages.callFailed, sizeof messages.callFailed,
                  "Type error occurred in function called by Array.prototype.%s", method);
    return messages;
}

// The callback's this: the object of a thisArg when one is given, else the global object.
QMObjectBase* CallbackThis(int32_t count, ScriptValue* arguments, ScriptValue& holder)
{
    // The tests run in order, so undefined and null never reach the conversion. The converted
    // object is held by holder, which the caller must keep until the last callback has returned
    // and then release.
    if (count >= 2 && !arguments[1].Is(ValueKind::Undefined) && !arguments[1].Is(ValueKind::Null) &&
        F_JS_ToObject(holder, arguments[1]) == JSResult::Done && holder.Is(ValueKind::Object))
        return holder.object;
    return GlobalVar_Object();
}

// The one loop behind every, some, forEach, map and filter. The callback is checked before this,
// so a missing callback is the error reported even when this is no Array.
void Iterate(ScriptValue& result, CInstance* self, int32_t count, ScriptValue* arguments, Walk walk, const char* method)
{
    // These are the answers for a walk that stops early: every stops on the first false answer,
    // some on the first true one. Only a walk that reaches the end turns them round.
    if (walk == Walk::Every)
        result.SetBool(false);
    else if (walk == Walk::Some)
        result.SetBool(true);
    else
        result.SetUndefined();
    const WalkMessages messages = MessagesOf(method);
    if (count < 1 || !JS_IsCallable(arguments[0])) {
        JS_ThrowTypeError(messages.notCallable);
        return;
    }
    QMObjectBase* array = JSLib_This(self);
    QMObjectBase* store = StoreOfThis(self);
    if (!store)
        return;
    // The length is fixed before the first callback. Elements a callback appends are not visited,
    // and CellAt covers the case where it removes some.
    const uint32_t len = store->SlotCount();
    ScriptValue holder = ScriptValue::MakeUndefined();
    QMObjectBase* thisObject = CallbackThis(count, arguments, holder);
    QMObjectBase* answer = nullptr;
    if (walk == Walk::Map || walk == Walk::Filter) {
        // The new array goes into the result at once, so a walk cut short by an error leaves there
        // what it had gathered so far.
        answer = JS_Array_New(0);
        result.SetObject(answer);
    }
    for (uint32_t k = 0; k < len; ++k) {
        const ScriptValue cell = CellAt(array, k);
        if (cell.Is(ValueKind::Unset)) {
            // Holes are passed over without a call, but map writes the hole at the same index so
            // that later elements keep their places. Cells lost to a shrink read as holes too, and
            // are written the same way.
            if (walk == Walk::Map)
                JS_Array_SetElement(JS_Array_Store(answer), k, cell);
            continue;
        }
        ScriptValue callArguments[3];
        // A counted copy keeps the element alive if the callback overwrites its cell, and filter
        // still needs it after the call. It is released at the end of the turn.
        callArguments[0].InitCopy(cell);
        callArguments[1] = ScriptValue::MakeReal(k);
        callArguments[2] = ScriptValue::MakeUndefined();
        callArguments[2].SetObject(array);
        ScriptValue called = ScriptValue::MakeUndefined();
        const int32_t answerCode = JS_CallValue(thisObject, called, arguments[0], 3, callArguments);
        // Anything but Done ends the walk. Only Failed raises an error here; for Pending one has
        // already been raised, and it must not be replaced.
        bool stop = answerCode != JSResult::Done;
        if (answerCode == JSResult::Failed)
            JS_ThrowTypeError(messages.callFailed);
        if (!stop) {
            switch (walk) {
            case Walk::Every: stop = !JS_ToBoolean(called); break;
            case Walk::Some: stop = JS_ToBoolean(called); break;
            case Walk::Map: {
                char name[16];
                std::snprintf(name, sizeof name, "%u", k);
                JS_Array_PutByName(answer, called, name);
                break;
            }
            // Filter writes at the answer's current length, not at k, so the kept elements are
            // packed. Keeping values above 6 from 5, hole, 8, 9 writes 8 at "0" and 9 at "1".
            case Walk::Filter:
                if (JS_ToBoolean(called)) {
                    char name[16];
                    std::snprintf(name, sizeof name, "%u", JS_Array_Store(answer)->SlotCount());
                    JS_Array_PutByName(answer, callArguments[0], name);
                }
                break;
            case Walk::ForEach: break;
            }
        }
        // The releases wait until the switch has read both values, and come before the stop test
        // so that an early return leaks neither.
        called.Release();
        callArguments[0].Release();
        if (stop) {
            holder.Release();
            return;
        }
    }
    holder.Release();
    // No element stopped the walk. For an empty array this means every answers true and some
    // answers false.
    if (walk == Walk::Every)
        result.SetBool(true);
    else if (walk == Walk::Some)
        result.SetBool(false);
}

// These wrappers give Iterate the handler signature the method table needs. The text argument ends
// up in the error messages, so it must match the registered name.
void Every(ScriptValue& r, CInstance* s, CInstance*, int32_t c, ScriptValue* a) { Iterate(r, s, c, a, Walk::Every, "every"); }
void Some(ScriptValue& r, CInstance* s, CInstance*, int32_t c, ScriptValue* a) { Iterate(r, s, c, a, Walk::Some, "some"); }
void ForEach(ScriptValue& r, CInstance* s, CInstance*, int32_t c, ScriptValue* a) { Iterate(r, s, c, a, Walk::ForEach, "forEach"); }
void Map(ScriptValue& r, CInstance* s, CInstance*, int32_t c, ScriptValue* a) { Iterate(r, s, c, a, Walk::Map, "map"); }
void Filter(ScriptValue& r, CInstance* s, CInstance*, int32_t c, ScriptValue* a) { Iterate(r, s, c, a, Walk::Filter, "filter"); }

// Folds the array into one value, from either end. The accumulator owns one reference throughout:
// each successful call's answer replaces it, and at the end it moves into the result.
void Reduce(ScriptValue& result, CInstance* self, int32_t count, ScriptValue* arguments, bool right)
{
    const WalkMessages messages = MessagesOf(right ? "reduceRight" : "reduce");
    if (count < 1 || !JS_IsCallable(arguments[0])) {
        JS_ThrowTypeError(messages.notCallable);
        return;
    }
    QMObjectBase* array = JSLib_This(self);
    QMObjectBase* store = StoreOfThis(self);
    if (!store)
        return;
    const int64_t len = store->SlotCount();
    // Only an empty array without a starting value is refused. With a starting value the loop runs
    // no turn and that value is returned.
    if (count < 2 && len == 0) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    ScriptValue accumulator = ScriptValue::MakeUndefined();
    int64_t k = right ? len - 1 : 0;
    const int64_t step = right ? -1 : 1;
    if (count >= 2) {
        accumulator.InitCopy(arguments[1]);
    } else {
        // Without a starting value the first cell in walking order takes its place, and the walk
        // begins at the next one: from the right over 4 elements, k starts at 2.
        accumulator.InitCopy(CellAt(array, static_cast<uint32_t>(k)));
        k += step;
    }
    // Both bounds are tested because one loop serves both directions; k is signed so that stepping
    // down from 0 gives -1 and ends it.
    for (; k >= 0 && k < len; k += step) {
        const ScriptValue cell = CellAt(array, static_cast<uint32_t>(k));
        if (cell.Is(ValueKind::Unset))
            continue;
        ScriptValue callArguments[4];
        // This slot shares the accumulator's reference and is not counted, so it must not be
        // released with the other arguments.
        callArguments[0] = accumulator;
        callArguments[1].InitCopy(cell);
        callArguments[2] = ScriptValue::MakeReal(static_cast<double>(k));
        callArguments[3] = ScriptValue::MakeUndefined();
        callArguments[3].SetObject(array);
        ScriptValue called = ScriptValue::MakeUndefined();
        const int32_t code = JS_CallValue(GlobalVar_Object(), called, arguments[0], 4, callArguments);
        callArguments[1].Release();
        if (code != JSResult::Done) {
            if (code == JSResult::Failed)
                JS_ThrowTypeError(messages.callFailed);
            called.Release();
            accumulator.Release();
            return;
        }
        // The old accumulator may be released only now, since the call was using it as an
        // argument. The answer's reference then passes over, so called is not released.
        accumulator.Release();
        accumulator = called;
    }
    result.Release();
    result = accumulator;
}

void ReduceLeft(ScriptValue& r, CInstance* s, CInstance*, int32_t c, ScriptValue* a) { Reduce(r, s, c, a, false); }
void ReduceRight(ScriptValue& r, CInstance* s, CInstance*, int32_t c, ScriptValue* a) { Reduce(r, s, c, a, true); }

// Outcomes of a comparison that end the sort.
constexpr int32_t kRaised = -4;
// Here the caller still has to raise the error, while kRaised means one is already raised. Both
// lie outside -1 to 1, so neither can be taken for an order.
constexpr int32_t kImpossible = -5;

// The state of one sort in place. The length is the one at the start, kept so that Compare can
// notice a comparator that removed elements.
struct Sorter {
    QMObjectBase* store;
    const ScriptValue* comparator;   // null: the default order
    uint32_t length;
    bool stopped = false;            // the comparator shrank the array: the sort ends there

    // The index is not checked, so stopped must be tested after each comparison and before the
    // next access.
    ScriptValue& Cell(uint32_t i) { return *store->GetSlot(static_cast<int32_t>(i)); }

    // Undefined goes after other values and the rest are ordered by the bytes of their text, so 10
    // comes before 9. If the first conversion fails the second is skipped, and b is released still
    // unset.
    int32_t DefaultCompare(const ScriptValue& x, const ScriptValue& y)
    {
        if (x.Is(ValueKind::Undefined))
            return 1;
        if (y.Is(ValueKind::Undefined))
            return -1;
        ScriptValue a = ScriptValue::MakeUnset();
        ScriptValue b = ScriptValue::MakeUnset();
        int32_t code = JS_ToString(a, x);
        if (code == JSResult::Done)
            code = JS_ToString(b, y);
        int32_t answer = code == JSResult::Pending ? kRaised : kImpossible;
        if (code == JSResult::Done) {
            const char* p = ScriptValue_GetText(a);
            const char* q = ScriptValue_GetText(b);
            const int c = std::strcmp(p ? p : "", q ? q : "");
            answer = c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        a.Release();
        b.Release();
        return answer;
    }

    int32_t UserCompare(const ScriptValue& x, const ScriptValue& y)
    {
        // The operands share the references of x and y, which Compare owns and releases.
        ScriptValue operands[2] = {x, y};
        ScriptValue called = ScriptValue::MakeUndefined();
        const int32_t code = JS_CallValue(GlobalVar_Object(), called, *comparator, 2, operands);
        // An answer that is not a number or a bool leaves 0 here, so a comparator that returns
        // nothing makes all elements equal.
        double r = 0;
        if (called.Is(ValueKind::Real) || called.Is(ValueKind::Bool))
            r = called.real;
        else if (called.Is(ValueKind::Int32))
            r = called.i32;
        else if (called.Is(ValueKind::Int64))
            r = static_cast<double>(called.i64);
        called.Release();
        if (code == JSResult::Failed)
            return kImpossible;
        if (code == JSResult::Pending)
            return kRaised;
        // Truncated toward zero first, so 0.5 and -0.9 count as equal. The sign is read from the
        // real itself, not through a conversion to a 32-bit integer: that conversion reads an answer
        // past its range, or NaN, as the most negative integer, so a comparator answering a - b for
        // values more than 2^31 apart (times in milliseconds) would sort them the wrong way round.
        const double whole = std::trunc(r);
        // NaN fails both tests and so counts as equal.
        return whole < 0 ? -1 : (whole > 0 ? 1 : 0);
    }

    int32_t Compare(uint32_t i, uint32_t pivot)
    {
        // Script code run by the comparison may rewrite the array: it works on counted copies.
        ScriptValue x = ScriptValue::MakeUnset();
        ScriptValue y = ScriptValue::MakeUnset();
        x.InitCopy(Cell(i));
        y.InitCopy(Cell(pivot));
        const int32_t answer = comparator ? UserCompare(x, y) : DefaultCompare(x, y);
        x.Release();
        y.Release();
        // Checked after every comparison, because the default order can run script code too when
        // it converts an object to text. Growth does not stop the sort; the added cells are just
        // left out of it.
        if (store->SlotCount() < length)
            stopped = true;
        return answer;
    }

    void Swap(uint32_t a, uint32_t b) { std::swap(Cell(a), Cell(b)); }

    // Quicksort that sorts the part below each pivot before the part above it, as a recursion
    // would, with the parts still to sort kept on a list of its own: the native stack stays flat
    // whatever the comparator answers.
    int32_t Sort(int64_t lo, int64_t hi)
    {
        // Bounds are inclusive and signed 64-bit, since hi becomes -1 when the pivot settles in
        // cell 0.
        std::vector<std::pair<int64_t, int64_t>> upperParts;
        for (;;) {
            // A part of one cell or none is in order, so the part put aside last, the nearest one
            // above, comes next.
            if (lo >= hi) {
                if (upperParts.empty())
                    return 0;
                std::tie(lo, hi) = upperParts.back();
                upperParts.pop_back();
                continue;
            }
            // The middle cell is the pivot, so input already in order splits evenly. It waits in
            // cell lo while the others are compared with it.
            Swap(static_cast<uint32_t>(lo), static_cast<uint32_t>((lo + hi) / 2));
            // Cells lo + 1 to last are below the pivot, those from last + 1 to i - 1 are not. From
            // 5, 2, 9, 1 the pivot 2 moves to the front; the pass gives 2, 1, 9, 5, and the swap
            // after it 1, 2, 9, 5.
            int64_t last = lo;
            for (int64_t i = lo + 1; i <= hi; ++i) {
                const int32_t c = Compare(static_cast<uint32_t>(i), static_cast<uint32_t>(lo));
                // Leaving before the swap matters: after a shrink, i or last may lie past the
                // store's end.
                if (stopped || c == kRaised || c == kImpossible)
                    return stopped ? 0 : c;
                if (c < 0)
                    Swap(static_cast<uint32_t>(++last), static_cast<uint32_t>(i));
            }
            Swap(static_cast<uint32_t>(lo), static_cast<uint32_t>(last));
            if (last + 1 < hi)
                upperParts.emplace_back(last + 1, hi);
            hi = last - 1;
        }
    }
};

void Sort(ScriptValue& result, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    const ScriptValue* comparator = nullptr;
    if (count > 0) {
        if (!JS_IsCallable(arguments[0])) {
            JS_ThrowTypeError("Could not call comparison function from Array.prototype.sort");
            return;
        }
        comparator = &arguments[0];
    }
    QMObjectBase* store = StoreOfThis(self);
    if (!store)
        return;
    // The comparator pointer refers to the caller's arguments, which outlive the sorter.
    Sorter sorter{store, comparator, store->SlotCount()};
    // An empty array gives a high bound of -1, and the sort returns 0 at once.
    const int32_t outcome = sorter.Sort(0, int64_t(sorter.length) - 1);
    if (outcome == kRaised)
        return;
    if (outcome == kImpossible) {
        JS_ThrowTypeError("Could not convert array entry to string in call to Array.prototype.sort.");
        return;
    }
    // The result is this array itself, sorted in place, not a copy.
    result.SetObject(JSLib_This(self));
}

}  // namespace

void JS_Array_AddStoreMethods(QMObjectBase* prototype)
{
    const struct {
        const char* name;
        BuiltinHandler handler;
    } methods[] = {{"indexOf", IndexOf}, {"lastIndexOf", LastIndexOf}, {"every", Every},   {"some", Some},
                   {"forEach", ForEach}, {"map", Map},                 {"filter", Filter}, {"reduce", ReduceLeft},
                   {"reduceRight", ReduceRight}, {"sort", Sort}};
    // All the methods are added with the same last two arguments, so a method needing others
    // cannot simply join the table.
    for (const auto& method : methods) JSLib_AddMethod(prototype, method.name, method.handler, 1, 6);
}
