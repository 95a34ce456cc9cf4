// The maths built-ins over argument lists: min, max (and their three-argument forms and typed
// entries), mean and median.
#include <algorithm>
#include <cmath>

#include "core/argument_getters.h"
#include "core/memory_manager.h"
#include "library/math_library_rows.h"
#include "library/math_typed.h"

namespace {

// The value whose real reading wins by `better` (strictly), the earliest on ties; a NaN never
// replaces. `at(i)` gives the i-th value's address, `read(i)` its real reading.
template <typename At, typename Read>
const ScriptValue* Extreme(int32_t count, At at, Read read, bool (*better)(double candidate, double best))
{
    const ScriptValue* best = at(0);
    double bestValue = read(0);
    for (int32_t i = 1; i < count; ++i) {
        const ScriptValue* candidate = at(i);
        const double value = read(i);
        if (better(value, bestValue)) {
            best = candidate;
            bestValue = value;
        }
    }
    return best;
}

bool Smaller(double candidate, double best) { return candidate < best; }
bool Larger(double candidate, double best) { return candidate > best; }

void SetExtreme(ScriptValue& result, int32_t count, const ScriptValue* arguments,
                bool (*better)(double, double))
{
    if (count <= 0) {
        result.SetReal(0.0);
        return;
    }
    result.Assign(*Extreme(
        count, [arguments](int32_t i) { return &arguments[i]; },
        [arguments](int32_t i) { return Arg_GetReal(arguments, i); }, better));
}

MATH_LIBRARY_HANDLER(min) { SetExtreme(result, argumentCount, arguments, Smaller); }
MATH_LIBRARY_HANDLER(max) { SetExtreme(result, argumentCount, arguments, Larger); }
MATH_LIBRARY_HANDLER(min3) { SetExtreme(result, 3, arguments, Smaller); }
MATH_LIBRARY_HANDLER(max3) { SetExtreme(result, 3, arguments, Larger); }

MATH_LIBRARY_HANDLER(mean)
{
    if (argumentCount <= 0) {
        result.SetReal(0.0);
        return;
    }
    double sum = 0;
    for (int32_t i = 0; i < argumentCount; ++i)
        sum += Arg_GetReal(arguments, i);
    result.SetReal(sum / argumentCount);
}

// Ascending, NaN after every number, so that the order is a strict weak ordering.
bool Before(double a, double b)
{
    if (std::isnan(a))
        return false;
    return std::isnan(b) || a < b;
}

MATH_LIBRARY_HANDLER(median)
{
    if (argumentCount <= 0) {
        result.SetReal(0.0);
        return;
    }
    constexpr int32_t kOnStack = 32;
    double stackValues[kOnStack];
    double* values = argumentCount <= kOnStack
                         ? stackValues
                         : static_cast<double*>(MemAlloc(sizeof(double) * static_cast<size_t>(argumentCount)));
    for (int32_t i = 0; i < argumentCount; ++i)
        values[i] = Arg_GetReal(arguments, i);
    // The element at count / 2 of the sorted values: the upper middle one for an even count.
    double* middle = values + argumentCount / 2;
    std::nth_element(values, middle, values + argumentCount, Before);
    result.SetReal(*middle);
    if (values != stackValues)
        MemFree(values);
}

constexpr MathLibraryRow kRows[] = {
    {"min", min, -1},
    {"max", max, -1},
    {"min3", MathLibrary_WithArguments<min3, 3>, 3},
    {"max3", MathLibrary_WithArguments<max3, 3>, 3},
    {"mean", mean, -1},
    {"median", median, -1},
};

ScriptValue* TypedExtreme(ScriptValue* result, int32_t n, ScriptValue** values, bool (*better)(double, double))
{
    if (n <= 0)
        result->SetReal(0.0);
    else
        result->Assign(*Extreme(
            n, [values](int32_t i) { return values[i]; }, [values](int32_t i) { return Arg_GetReal(values[i], 0); },
            better));
    return result;
}

}  // namespace

ScriptValue* min_typed(ScriptValue* result, int32_t n, ScriptValue** values)
{
    return TypedExtreme(result, n, values, Smaller);
}

ScriptValue* max_typed(ScriptValue* result, int32_t n, ScriptValue** values)
{
    return TypedExtreme(result, n, values, Larger);
}

MathLibraryRows MathAggregate_Rows() { return MathLibrary_RowsOf(kRows); }
