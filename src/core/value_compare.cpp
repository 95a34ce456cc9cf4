#include "core/value_compare.h"

#include <cmath>
#include <cstring>

#include "core/counted_string.h"
#include "core/value_convert.h"

namespace {

int CompareWithin(double difference, double epsilon)
{
    if (std::fabs(difference) <= epsilon)
        return 0;
    return difference < 0.0 ? -1 : 1;  // a NaN difference lands on 1
}

template <typename T>
int CompareIntegers(T left, T right)
{
    return left == right ? 0 : (left < right ? -1 : 1);
}

// Kinds beyond the table's range share one column.
constexpr uint32_t kOtherKind = 15;
constexpr uint32_t TableKind(uint32_t kind) { return kind < kOtherKind ? kind : kOtherKind; }
constexpr uint32_t Pair(uint32_t left, uint32_t right) { return left * 16 + right; }

using K = uint32_t;
namespace VK = ValueKind;

}  // namespace

int ScriptValue_Compare(const ScriptValue& left, const ScriptValue& right, double epsilon)
{
    const K l = TableKind(left.Kind());
    const K r = TableKind(right.Kind());
    switch (Pair(l, r)) {
    case Pair(VK::Real, VK::Real):
    case Pair(VK::Real, VK::Bool):
    case Pair(VK::Bool, VK::Real):
    case Pair(VK::Bool, VK::Bool):
        return CompareWithin(left.real - right.real, epsilon);
    case Pair(VK::Real, VK::Int32): {
        const float difference = static_cast<float>(left.real) - static_cast<float>(right.i32);
        return CompareWithin(difference, epsilon);
    }
    case Pair(VK::Int32, VK::Real): {
        const float difference = static_cast<float>(left.i32) - static_cast<float>(right.real);
        return CompareWithin(difference, epsilon);
    }
    case Pair(VK::Real, VK::Int64):
    case Pair(VK::Bool, VK::Int64):
        return CompareIntegers(Real_TruncateToInt64(left.real), right.i64);
    case Pair(VK::Int64, VK::Real):
    case Pair(VK::Int64, VK::Bool):
        return CompareIntegers(left.i64, Real_TruncateToInt64(right.real));
    case Pair(VK::Bool, VK::Int32):
        return CompareIntegers(Real_TruncateToInt32(left.real), right.i32);
    case Pair(VK::Int32, VK::Bool):
        return CompareIntegers(left.i32, Real_TruncateToInt32(right.real));
    case Pair(VK::Int32, VK::Int32):
        return CompareIntegers(left.i32, right.i32);
    case Pair(VK::Int32, VK::Int64):
        return CompareIntegers(static_cast<int64_t>(left.i32), right.i64);
    case Pair(VK::Int64, VK::Int32):
        return CompareIntegers(left.i64, static_cast<int64_t>(right.i32));
    case Pair(VK::Int64, VK::Int64):
        return CompareIntegers(left.i64, right.i64);
    case Pair(VK::Undefined, VK::Undefined):
        return 0;
    case Pair(VK::Pointer, VK::Pointer): {
        // Reverse address order: the lower address compares above.
        const uintptr_t a = reinterpret_cast<uintptr_t>(left.pointer);
        const uintptr_t b = reinterpret_cast<uintptr_t>(right.pointer);
        return a == b ? 0 : (a < b ? 1 : -1);
    }
    case Pair(VK::String, VK::String): {
        if (left.str == nullptr || right.str == nullptr || left.str->text == nullptr || right.str->text == nullptr)
            return 1;
        const int order = strcmp(left.str->text, right.str->text);  // unsigned bytes
        return order == 0 ? 0 : (order < 0 ? -1 : 1);
    }
    default:
        return l == VK::Real ? -1 : 1;
    }
}
