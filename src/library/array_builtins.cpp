// The array built-ins: lengths and elements of an array passed as an argument. Writes go into the
// record the argument shares with the caller's variable (the argument is a plain copy of the
// caller's value, holding no count of its own), so the caller sees them; no copy is made.
// Two-dimensional indices are packed as row * 32000 + column, and one-index built-ins pass their
// index on packed the same way (32000 and above reach later rows).
#include "core/argument_getters.h"
#include "core/counted_array.h"
#include "core/runtime_error.h"
#include "core/value_elements.h"
#include "library/math_library_rows.h"

namespace {

bool HasRecord(const ScriptValue& value) { return value.Is(ValueKind::Array) && value.arr != nullptr; }

// row * 32000 + column in the wrapping 32-bit arithmetic of packed indices.
int32_t Packed2D(const ScriptValue* arguments)
{
    const int32_t row = Arg_GetInt32(arguments, 1);
    const int32_t column = Arg_GetInt32(arguments, 2);
    return static_cast<int32_t>(static_cast<uint32_t>(row) * static_cast<uint32_t>(kArrayRowStride) +
                                static_cast<uint32_t>(column));
}

// result := the element at the packed index, or the real 0 and IndexOutOfRange when it does not
// exist. The index that stands for "whole value" is an index like any other here.
AccessResult ReadElement(ScriptValue& result, const ScriptValue& array, int32_t packed)
{
    const int32_t row = ArrayIndex_Row(packed);
    const int32_t column = ArrayIndex_Column(packed);
    if (const ScriptValue* element = CountedArray_Find(array.arr, row, column)) {
        result.Assign(*element);
        return AccessResult::Done();
    }
    result.SetReal(0.0);
    return AccessResult::OutOfRange(ArrayIndexFault_Of(array.arr, row, column));
}

MATH_LIBRARY_HANDLER(array_length_1d)
{
    const ScriptValue& a = arguments[0];
    result.SetReal(HasRecord(a) && a.arr->rowCount > 0 ? a.arr->rows[0].length : 0);
}

MATH_LIBRARY_HANDLER(array_length_2d)
{
    const ScriptValue& a = arguments[0];
    const int32_t row = Arg_GetInt32(arguments, 1);
    result.SetReal(HasRecord(a) && row >= 0 && row < a.arr->rowCount ? a.arr->rows[row].length : 0);
}

MATH_LIBRARY_HANDLER(array_height_2d)
{
    const bool one = argumentCount == 1 && HasRecord(arguments[0]);
    result.SetReal(one ? arguments[0].arr->rowCount : 0);
}

MATH_LIBRARY_HANDLER(array_get)
{
    const ScriptValue& a = arguments[0];
    if (!HasRecord(a))
        return;  // undefined
    const AccessResult read = ReadElement(result, a, Arg_GetInt32(arguments, 1));
    if (!read) {
        VM_Error("array_get :: Index [%d,%d] out of range [%d,%d]", read.index.row, read.index.column,
                 read.index.rowCount, read.index.rowLength);
    }
}

MATH_LIBRARY_HANDLER(array_get_2D)
{
    if (argumentCount != 3 || !HasRecord(arguments[0]))
        return;  // undefined
    ReadElement(result, arguments[0], Packed2D(arguments));
}

// The checks every set built-in but array_set_post makes: with exactly the form's count and an
// array with a record the write may go ahead; anything else is a fatal error.
bool MayWrite(int32_t argumentCount, const ScriptValue* arguments, bool twoD)
{
    const bool isArray = argumentCount >= 1 && arguments[0].Is(ValueKind::Array);
    const char* notArray = twoD ? "array_set_2d :: argument 0 is not an array" : "array_set :: argument 0 is not an array";
    if (argumentCount == (twoD ? 4 : 3)) {
        if (!isArray) {
            VM_Error("%s", notArray);
            return false;
        }
        if (arguments[0].arr != nullptr)
            return true;
    }
    if (isArray)
        VM_Error("%s", twoD ? "array_set_2d :: takes 4 arguments" : "array_set :: takes 3 arguments");
    else
        VM_Error("%s", notArray);
    return false;
}

MATH_LIBRARY_HANDLER(array_set)
{
    if (MayWrite(argumentCount, arguments, false))
        Array_SetValue(arguments[0], arguments[2], Arg_GetInt32(arguments, 1));
}

MATH_LIBRARY_HANDLER(array_set_pre)
{
    if (!MayWrite(argumentCount, arguments, false))
        return;
    Array_SetValue(arguments[0], arguments[2], Arg_GetInt32(arguments, 1));
    result.Assign(arguments[2]);
}

MATH_LIBRARY_HANDLER(array_set_post)
{
    ScriptValue& a = arguments[0];
    const int32_t index = Arg_GetInt32(arguments, 1);
    if (!a.Is(ValueKind::Array)) {
        VM_Error("trying to index a variable which is not an array");
        return;
    }
    if (a.arr == nullptr)
        return;  // no record the caller shares: nothing to read or write
    ReadElement(result, a, index);
    Array_SetValue(a, arguments[2], index);
}

MATH_LIBRARY_HANDLER(array_set_2D)
{
    if (MayWrite(argumentCount, arguments, true))
        Array_SetValue(arguments[0], arguments[3], Packed2D(arguments));
}

MATH_LIBRARY_HANDLER(array_set_2D_pre)
{
    if (!MayWrite(argumentCount, arguments, true))
        return;
    Array_SetValue(arguments[0], arguments[3], Packed2D(arguments));
    result.Assign(arguments[3]);
}

MATH_LIBRARY_HANDLER(array_set_2D_post)
{
    if (!MayWrite(argumentCount, arguments, true))
        return;
    const int32_t packed = Packed2D(arguments);
    ReadElement(result, arguments[0], packed);
    Array_SetValue(arguments[0], arguments[3], packed);
}

constexpr MathLibraryRow kRows[] = {
    {"array_length_1d", MathLibrary_WithArguments<array_length_1d, 1>, 1},
    {"array_length_2d", MathLibrary_WithArguments<array_length_2d, 2>, 2},
    // Tests the count itself: called with no argument it answers 0.
    {"array_height_2d", array_height_2d, 1},
    {"array_get", MathLibrary_WithArguments<array_get, 2>, 2},
    {"array_set", array_set, 3},
    {"array_set_pre", array_set_pre, 3},
    {"array_set_post", MathLibrary_WithArguments<array_set_post, 3>, 3},
    // Registered with one argument fewer than they read.
    {"array_get_2D", array_get_2D, 2},
    {"array_set_2D", array_set_2D, 3},
    {"array_set_2D_pre", array_set_2D_pre, 3},
    {"array_set_2D_post", array_set_2D_post, 3},
};

}  // namespace

MathLibraryRows ArrayBuiltins_Rows() { return MathLibrary_RowsOf(kRows); }
