// The type tests is_real, is_string and the rest: each compares the value's whole kind word, flag
// bits included, with one kind, and never fails.
#include "library/math_library_rows.h"

namespace {

template <uint32_t kind>
MATH_LIBRARY_HANDLER(IsKind)
{
    result.SetReal(arguments[0].kindWord == kind ? 1.0 : 0.0);
}

template <uint32_t kind>
constexpr BuiltinHandler Test = MathLibrary_WithArguments<IsKind<kind>, 1>;

constexpr MathLibraryRow kRows[] = {
    {"is_bool", Test<ValueKind::Bool>, 1},
    {"is_real", Test<ValueKind::Real>, 1},
    {"is_string", Test<ValueKind::String>, 1},
    {"is_array", Test<ValueKind::Array>, 1},
    {"is_undefined", Test<ValueKind::Undefined>, 1},
    {"is_int32", Test<ValueKind::Int32>, 1},
    {"is_int64", Test<ValueKind::Int64>, 1},
    {"is_ptr", Test<ValueKind::Pointer>, 1},
    {"is_vec3", Test<ValueKind::Vec3>, 1},
    {"is_vec4", Test<ValueKind::Vec4>, 1},
    {"is_matrix", Test<ValueKind::Matrix>, 1},
};

}  // namespace

MathLibraryRows TypeBuiltins_Rows() { return MathLibrary_RowsOf(kRows); }
