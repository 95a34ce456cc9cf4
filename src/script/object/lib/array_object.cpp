/*
 * Builds script arrays and keeps their elements in a dense store apart from the named properties.
 * An array is an ordinary object with its own property hooks and a "length" accessor; slot 1 holds
 * the store, whose cell count is the length. Names made of digits pass through a hook or
 * JS_Array_PutByName to JS_Array_DefineIndexed and on to JS_Array_SetElement, which grows the
 * store; other names take the default path. JS_InitArray must run once the object prototype exists
 * and before scripts make arrays, since JS_Array_New links only to a prototype already recorded.
 */
#include "script/object/lib/array_object.h"

#include <cmath>
#include <cstring>

#include "core/argument_getters.h"
#include "core/script_object.h"
#include "core/value.h"
#include "core/variable_list.h"
#include "script/object/conversions.h"
#include "script/object/exceptions.h"
#include "script/object/functions.h"
#include "script/object/lib/builtin_families.h"
#include "script/object/lib/lib_support.h"
#include "script/object/object_model.h"
#include "script/object/runtime_state.h"

namespace {

constexpr const char* kResizeFailure = "Unable to resize array";

// A store without dense cells counts as capacity 0, which makes JS_Array_SetElement allocate
// before its first write.
uint32_t CapacityOf(const QMObjectBase* store) { return store->HasDenseSlots() ? static_cast<uint32_t>(store->SlotCapacity()) : 0; }

// A name made of decimal digits only (the empty name counts, as index 0); its value, saturated.
bool AllDigits(const char* name, double& index)
{
    // Leading zeros are accepted, so "007" gives 7, while "-1" and "1.5" are refused. Counting in
    // a double keeps a long name from wrapping to a small index: "4294967296" stays 4294967296,
    // which JS_Array_DefineIndexed then keeps out of the store.
    index = 0;
    for (const char* c = name; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
        index = index * 10 + (*c - '0');
    }
    return true;
}

// The length is read from the store on each call instead of being kept as a second number, so the
// two cannot fall out of step.
void LengthGetter(ScriptValue& result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    QMObjectBase* store = JS_Array_Store(JSLib_This(self));
    result.SetReal(store ? static_cast<double>(store->SlotCount()) : 0.0);
    // Writable and configurable, so that a [[Put]] of "length" reaches the setter.
    result.flags = ValueFlag::Writable | ValueFlag::Configurable;
}

void LengthSetter(ScriptValue&, CInstance* self, CInstance*, int32_t count, ScriptValue* arguments)
{
    // The answer is not needed here: when the length is refused, JS_Array_SetLength has already
    // raised the RangeError.
    JS_Array_SetLength(JSLib_This(self), Arg_GetUInt32(&JSLib_Arg(count, arguments, 0), 0));
}

// An accessor pair whose getter and setter are native functions made from the two handlers.
QMObjectBase* NewAccessorFromNatives(BuiltinHandler getter, BuiltinHandler setter)
{
    QMObjectBase* pair = JS_NewAccessorPair();
    const BuiltinHandler handlers[2] = {getter, setter};
    for (int32_t slot = 0; slot < 2; ++slot) {
        ScriptValue* cell = pair->GetSlot(slot);
        cell->SetObject(JS_NewCppFunction(handlers[slot], 0, false));
        // Set after SetObject, so that the cell holds the function but reads as an accessor and
        // not as a plain object value.
        cell->kindWord = ValueKind::Accessor;
    }
    return pair;
}

void IsArray(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    result.SetBool(JSLib_ClassIs(JSLib_ObjectOf(JSLib_Arg(count, arguments, 0)), "Array"));
}

// Whether a length of n cells may be made at all.
bool WithinCellLimit(uint64_t n) { return n <= kArrayCellLimit; }

}  // namespace

// n is not compared with kArrayCellLimit here; JS_Array_Construct does that before it calls.
QMObjectBase* JS_Array_New(uint32_t n)
{
    QMObjectBase* array = JS_NewOrdinaryObject();
    // While the runtime is being set up there may be no Array prototype yet; the link is then
    // simply left out.
    if (JSRuntime_Get().arrayPrototype)
        array->SetPropertyObject("[[Prototype]]", JSRuntime_Get().arrayPrototype, 0);
    array->SetPropertyString("[[Class]]", "Array", 0);
    array->SetPropertyBool("[[Extensible]]", true, 0);
    // Each array carries these two hooks itself; they are what leads digit names to the element
    // store.
    array->SetPropertyPointer("[[GetOwnProperty]]", reinterpret_cast<void*>(&JS_Array_GetOwnProperty), 0);
    array->SetPropertyPointer("[[DefineOwnProperty]]", reinterpret_cast<void*>(&JS_Array_DefineOwnProperty), 0);
    array->SetPropertyObject("length", NewAccessorFromNatives(LengthGetter, LengthSetter), 6);
    // Slot 0 gets an object whose "constructor" is the array itself. The two refer to each other,
    // which a mark and sweep collector can still free.
    QMObjectBase* holder = JS_NewBareObject();
    holder->SetPropertyObject("constructor", array, 6);
    if (JSRuntime_Get().objectPrototype)
        holder->SetPropertyObject("[[Prototype]]", JSRuntime_Get().objectPrototype, 0);
    ScriptValue* slot0 = array->GetSlot(0);
    slot0->SetObject(holder);
    QMObjectBase* store = QMObjectBase_Alloc(0, ValueKind::Unset, false);
    store->ResizeDenseCells(n);
    store->SetDenseCount(n);
    // A recycled store may hand back cells that were undefined: every element starts missing.
    for (uint32_t i = 0; i < n; ++i) {
        ScriptValue* cell = store->GetSlot(static_cast<int32_t>(i));
        cell->Release();
        *cell = ScriptValue::MakeUnset();
    }
    ScriptValue* slot1 = array->GetSlot(1);
    slot1->SetObject(store);
    return array;
}

// The length arrives in the position of the argument count, and the argument list is not read. A
// negative n gives an empty array.
void JS_Array_Create(ScriptValue& result, CInstance*, CInstance*, int32_t n, ScriptValue*)
{
    result.SetObject(JS_Array_New(n > 0 ? static_cast<uint32_t>(n) : 0));
}

// Every argument becomes an element, even a single number: here 5 gives an array holding 5, where
// JS_Array_Construct would give one of length 5.
void JS_NewArrayLiteral(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    QMObjectBase* array = JS_Array_New(count > 0 ? static_cast<uint32_t>(count) : 0);
    QMObjectBase* store = JS_Array_Store(array);
    for (int32_t i = 0; i < count; ++i) {
        ScriptValue* cell = store->GetSlot(i);
        cell->Assign(arguments[i]);
        cell->flags = JSFlags::Data;
    }
    result.SetObject(array);
}

void JS_Array_Construct(ScriptValue& result, CInstance*, CInstance*, int32_t count, ScriptValue* arguments)
{
    // A single number is a length; a single value of another kind, such as a string, falls through
    // and becomes the only element.
    if (count == 1 && (arguments[0].Is(ValueKind::Real) || arguments[0].Is(ValueKind::Int32) || arguments[0].Is(ValueKind::Int64))) {
        const ScriptValue& size = arguments[0];
        bool valid;
        uint64_t n = 0;
        if (size.Is(ValueKind::Real)) {
            const double real = size.real;
            // Only whole numbers from 0 to 4294967295 pass: 3.0 gives three missing elements,
            // while 2.5, -1 and NaN raise a RangeError. The cast waits for this test, since
            // casting a double that is out of range is undefined.
            valid = !std::isnan(real) && real >= 0 && real <= 4294967295.0 && std::floor(real) == real;
            n = valid ? static_cast<uint64_t>(real) : 0;
        } else {
            const int64_t whole = size.Is(ValueKind::Int32) ? size.i32 : size.i64;
            valid = whole >= 0 && whole <= int64_t(0xFFFFFFFF);
            n = valid ? static_cast<uint64_t>(whole) : 0;
        }
        if (!valid) {
            JS_ThrowRangeError("NoMessage");
            return;
        }
        // Refused before anything is allocated: the store could never hold that many cells.
        if (!WithinCellLimit(n)) {
            JS_ThrowRangeError(kResizeFailure);
            return;
        }
        result.SetObject(JS_Array_New(static_cast<uint32_t>(n)));
        return;
    }
    QMObjectBase* array = JS_Array_New(count > 0 ? static_cast<uint32_t>(count) : 0);
    QMObjectBase* store = JS_Array_Store(array);
    for (int32_t i = 0; i < count; ++i) {
        ScriptValue* cell = store->GetSlot(i);
        cell->Assign(arguments[i]);
        // A single argument keeps its flags; several get the element flags.
        cell->flags = count == 1 ? (arguments[i].flags & ~ValueFlag::OwnedPointer) : 6;
    }
    result.SetObject(array);
}

// Answers null for null stores and for objects of another class, so callers use it both as the
// test for an array and as the way to its cells.
QMObjectBase* JS_Array_Store(QMObjectBase* array)
{
    return JSLib_ClassIs(array, "Array") ? JS_ElementStore(array) : nullptr;
}

bool JS_Array_SetElement(QMObjectBase* store, uint32_t index, const ScriptValue& value)
{
    const uint32_t capacity = CapacityOf(store);
    if (index >= capacity) {
        // Growing by half keeps repeated appends cheap: at capacity 10, index 10 gives 15. Where
        // that does not reach the index, the exact size is taken: index 40 gives 41, and an empty
        // store goes from 0 to 1.
        uint64_t grown = uint64_t(capacity) * 3 / 2;
        if (grown <= index)
            grown = uint64_t(index) + 1;
        if (!WithinCellLimit(grown)) {
            JS_ThrowRangeError(kResizeFailure);
            return false;
        }
        const uint32_t length = store->SlotCount();
        store->ResizeDenseCells(static_cast<uint32_t>(grown));
        // Puts the count back to the old length, as the code below compares the index with it to
        // find the cells that are new.
        store->SetDenseCount(length);
    }
    const uint32_t length = store->SlotCount();
    if (index >= length) {
        store->SetDenseCount(index + 1);
        // Cells skipped by the write become undefined, not missing: writing index 5 at length 2
        // fills 2, 3 and 4.
        for (uint32_t i = length; i < index; ++i) {
            ScriptValue* cell = store->GetSlot(static_cast<int32_t>(i));
            if (cell->Is(ValueKind::Unset))
                *cell = ScriptValue::MakeUndefined();
        }
    }
    ScriptValue* cell = store->GetSlot(static_cast<int32_t>(index));
    cell->Assign(value);
    cell->flags = 6;
    return true;
}

bool JS_Array_DefineIndexed(const ScriptValue& arrayValue, const ScriptValue& index, const ScriptValue& value)
{
    QMObjectBase* array = JSLib_ObjectOf(arrayValue);
    QMObjectBase* store = JS_Array_Store(array);
    // Answers true only when the value went into the store. The key must be of kind Real, which is
    // why the callers wrap a parsed index with MakeReal; negative, fractional and larger keys go
    // to the named list below.
    if (store && index.Is(ValueKind::Real) && index.real >= 0 && index.real <= 4294967295.0 &&
        std::floor(index.real) == index.real && JS_Array_SetElement(store, static_cast<uint32_t>(index.real), value))
        return true;
    if (array && array->m_variables) {
        VariableListNode* node = VariableListNode_CreateByKey(index);
        node->value.InitCopy(value);
        node->value.flags = value.flags & ~ValueFlag::OwnedPointer;
        array->m_variables->Add(node);
    }
    return false;
}

void JS_Array_PutByName(QMObjectBase* object, const ScriptValue& value, const char* name)
{
    double index = 0;
    if (AllDigits(name, index)) {
        ScriptValue array = ScriptValue::MakeUndefined();
        array.SetObject(object);
        JS_Array_DefineIndexed(array, ScriptValue::MakeReal(index), value);
        return;
    }
    // Handled ahead of the general define, so that a write to "length" resizes the store.
    if (std::strcmp(name, "length") == 0 && JS_Array_Store(object)) {
        JS_Array_SetLength(object, Arg_GetUInt32(&value, 0));
        return;
    }
    JS_DefineOwnProperty(object, name, value, false);
}

void JS_Array_Append(QMObjectBase* array, const ScriptValue& value, uint32_t flags)
{
    QMObjectBase* store = JS_Array_Store(array);
    if (!store)
        return;
    const uint32_t at = store->SlotCount();
    // JS_Array_SetElement stamps its own flags, so the caller's are set afterwards, on a cell
    // fetched anew because the store may have grown.
    if (JS_Array_SetElement(store, at, value))
        store->GetSlot(static_cast<int32_t>(at))->flags = flags;
}

bool JS_Array_SetLength(QMObjectBase* array, uint32_t n)
{
    QMObjectBase* store = JS_Array_Store(array);
    if (!store)
        return true;
    // Refused before anything is allocated: the bytes of that many cells would pass 32 bits.
    if (!WithinCellLimit(n)) {
        JS_ThrowRangeError(kResizeFailure);
        return false;
    }
    const uint32_t length = store->SlotCount();
    // The capacity is fitted to exactly n, with no spare room as in JS_Array_SetElement.
    if (n != CapacityOf(store))
        store->ResizeDenseCells(n);
    store->SetDenseCount(n);
    // Lengthening fills with undefined, whereas JS_Array_New leaves its cells missing: going from
    // 3 to 5 makes cells 3 and 4 undefined. Shortening skips the loop.
    for (uint32_t i = length; i < n; ++i) {
        ScriptValue* cell = store->GetSlot(static_cast<int32_t>(i));
        cell->Release();
        *cell = ScriptValue::MakeUndefined();
    }
    return true;
}

void JS_Array_GetOwnProperty(QMObjectBase* object, ScriptValue& out, const char* name)
{
    double index = 0;
    if (AllDigits(name, index)) {
        ScriptValue array = ScriptValue::MakeUndefined();
        array.SetObject(object);
        JS_GetOwnPropertyByKey(array, ScriptValue::MakeReal(index), out);
        return;
    }
    JS_DefaultGetOwnProperty(object, out, name);
}

int32_t JS_Array_DefineOwnProperty(QMObjectBase* object, const char* name, const ScriptValue& desc, bool throwFlag)
{
    double index = 0;
    if (AllDigits(name, index)) {
        ScriptValue array = ScriptValue::MakeUndefined();
        array.SetObject(object);
        // Of `desc` an element in the store keeps only the value; its flags come from
        // JS_Array_SetElement.
        JS_Array_DefineIndexed(array, ScriptValue::MakeReal(index), desc);
        return 1;
    }
    return JS_DefaultDefineOwnProperty(object, name, desc, throwFlag);
}

void JS_InitArray()
{
    QMObjectBase* prototype = JSLib_NewPrototype("[[Array]]", JSRuntime_Get().objectPrototype);
    // Recorded in the runtime state so that JS_Array_New can link to it and GC_Collect marks it as
    // a root, even if a script replaces the global "Array".
    JSRuntime_Get().arrayPrototype = prototype;
    JS_Array_AddAccessMethods(prototype);
    JS_Array_AddStoreMethods(prototype);
    QMObjectBase* constructor = JSLib_NewConstructor(JS_Array_Construct, JS_Array_Construct, 0, prototype, 0, 0);
    JSLib_AddMethod(constructor, "isArray", IsArray, 1, 0);
    JSLib_SetGlobal("Array", constructor);
}
