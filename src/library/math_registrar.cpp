/*
 * Enters the maths library's built-ins in one fixed order, whichever family table holds each
 * handler. The name list decides the order, and a linear search through the families finds the row
 * for each name. The matches are kept for the life of the process, so later registrations only
 * walk the stored pointers. Adding a built-in therefore takes a row in a family and a name in the
 * list.
 */
#include <array>
#include <cstring>
#include <iterator>

#include "core/builtin_registry.h"
#include "core/console.h"
#include "library/math_builtins.h"
#include "library/math_library_rows.h"

namespace {

// The order in which the maths library enters its built-ins: their ids follow from it.
constexpr const char* kOrder[] = {
    "is_bool", "is_real", "is_string", "is_array", "is_undefined", "is_int32", "is_int64", "is_ptr", "is_vec3",
    "is_vec4", "is_matrix", "array_length_1d", "array_length_2d", "array_height_2d", "array_get", "array_set",
    "array_set_pre", "array_set_post", "array_get_2D", "array_set_2D", "array_set_2D_pre", "array_set_2D_post",
    "random", "random_range", "irandom", "irandom_range", "random_use_old_version", "random_set_seed",
    "random_get_seed", "randomize", "abs", "round", "floor", "ceil", "sign", "frac", "sqrt", "sqr", "exp", "ln",
    "log2", "log10", "sin", "cos", "tan", "arcsin", "arccos", "arctan", "arctan2", "dsin", "dcos", "dtan",
    "darcsin", "darccos", "darctan", "darctan2", "degtorad", "radtodeg", "power", "logn", "min", "max", "min3",
    "max3", "mean", "median", "choose", "clamp", "lerp", "real", "string", "int64", "ptr", "string_format", "chr",
    "ansi_char", "ord", "string_length", "string_pos", "string_copy", "string_char_at", "string_ord_at",
    "string_byte_length", "string_byte_at", "string_set_byte_at", "string_delete", "string_insert",
    "string_lower", "string_upper", "string_repeat", "string_letters", "string_digits", "string_lettersdigits",
    "string_replace", "string_replace_all", "string_count", "point_distance", "point_direction", "lengthdir_x",
    "lengthdir_y", "point_distance_3d", "dot_product", "dot_product_normalised", "dot_product_3d",
    "dot_product_3d_normalised", "math_set_epsilon", "math_get_epsilon", "angle_difference",
};
// Catches a name added or dropped by accident, but not a misspelt one, which shows only as a
// message at registration.
static_assert(sizeof kOrder / sizeof kOrder[0] == 108, "the maths library has 108 built-ins");

using RowsOf = MathLibraryRows (*)();
// Searched in this order, so the first family holding a name supplies its handler.
constexpr RowsOf kFamilies[] = {
    TypeBuiltins_Rows,  ArrayBuiltins_Rows, RandomBuiltins_Rows, MathBuiltins_Rows,
    MathAggregate_Rows, StringConvert_Rows, StringText_Rows,     StringEdit_Rows,
};

const MathLibraryRow* FindRow(const char* name)
{
    for (RowsOf family : kFamilies) {
        const MathLibraryRows rows = family();
        for (size_t i = 0; i < rows.count; ++i)
            if (strcmp(rows.rows[i].name, name) == 0)
                return &rows.rows[i];
    }
    // Null marks a name without a row; registration tests for it.
    return nullptr;
}

}  // namespace

// Counts the listed names, including any for which no handler was found.
size_t Math_BuiltinCount() { return sizeof kOrder / sizeof kOrder[0]; }

const char* Math_BuiltinName(size_t index) { return index < Math_BuiltinCount() ? kOrder[index] : nullptr; }

void Math_RegisterBuiltins()
{
    // The families' rows are fixed: they are matched to the order once per process, not at every
    // start of a game (each match walks up to 108 names).
    static const std::array<const MathLibraryRow*, std::size(kOrder)> ordered = [] {
        std::array<const MathLibraryRow*, std::size(kOrder)> rows{};
        // Keeps the index of each name in kOrder, so a missing row leaves a null in its place and
        // the message below can still name it.
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = FindRow(kOrder[i]);
        return rows;
    }();
    for (size_t i = 0; i < ordered.size(); ++i) {
        const MathLibraryRow* row = ordered[i];
        if (row == nullptr) {
            DebugConsole.Output("Math library: no handler for %s\n", kOrder[i]);
            // One missing handler does not stop the rest from being registered.
            continue;
        }
        Code_Function_Register(row->name, row->handler, row->argumentCount);
    }
}
