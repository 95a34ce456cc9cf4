/*
 * Pins the table that registering the maths family fills and the answers of its type tests. The
 * fixture registers the family in a freshly emptied table before a test starts, so ids count from
 * 0 and a row's id is its place in the registration order. The first test walks the rows by id and
 * looks some names up again for their argument counts. The second sends values of eight kinds to
 * the type tests through the dispatcher, as a script call would.
 */
#include <string>
#include <vector>

#include "math_library_support.h"

namespace mathlib_test {
namespace {

class MathRegistrar : public MathLibraryTest {};

TEST_F(MathRegistrar, EntersTheHundredAndEightNamesInOrderWithTheirCounts)
{
    // The position in this list is the id the built-in must get: "is_bool" is 0, "random" is 22
    // and "angle_difference" is 107. A name added in the middle shifts the ids after it.
    const std::vector<std::string> expected = {
        "is_bool", "is_real", "is_string", "is_array", "is_undefined", "is_int32", "is_int64", "is_ptr", "is_vec3",
        "is_vec4", "is_matrix", "array_length_1d", "array_length_2d", "array_height_2d", "array_get", "array_set",
        "array_set_pre", "array_set_post", "array_get_2D", "array_set_2D", "array_set_2D_pre", "array_set_2D_post",
        "random", "random_range", "irandom", "irandom_range", "random_use_old_version", "random_set_seed",
        "random_get_seed", "randomize", "abs", "round", "floor", "ceil", "sign", "frac", "sqrt", "sqr", "exp", "ln",
        "log2", "log10", "sin", "cos", "tan", "arcsin", "arccos", "arctan", "arctan2", "dsin", "dcos", "dtan",
        "darcsin", "darccos", "darctan", "darctan2", "degtorad", "radtodeg", "power", "logn", "min", "max", "min3",
        "max3", "mean", "median", "choose", "clamp", "lerp", "real", "string", "int64", "ptr", "string_format",
        "chr", "ansi_char", "ord", "string_length", "string_pos", "string_copy", "string_char_at", "string_ord_at",
        "string_byte_length", "string_byte_at", "string_set_byte_at", "string_delete", "string_insert",
        "string_lower", "string_upper", "string_repeat", "string_letters", "string_digits", "string_lettersdigits",
        "string_replace", "string_replace_all", "string_count", "point_distance", "point_direction", "lengthdir_x",
        "lengthdir_y", "point_distance_3d", "dot_product", "dot_product_normalised", "dot_product_3d",
        "dot_product_3d_normalised", "math_set_epsilon", "math_get_epsilon", "angle_difference",
    };
    // Stops the test on a mismatch, because the loop below uses the table's ids as indexes into
    // expected and would read past its end if the table held more rows.
    ASSERT_EQ(Code_Function_Count(), 108) << "every name found its handler";
    for (int32_t id = 0; id < Code_Function_Count(); ++id) {
        const BuiltinFunction* row = Code_Function_Row(id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->name, expected[id]) << "row " << id;
        EXPECT_NE(row->handler, nullptr);
    }

    struct Count {
        const char* name;
        int32_t count;
    };
    // A count of -1 goes with the built-ins that take a varying number of arguments; the other
    // rows state an exact number.
    const Count counts[] = {
        {"min", -1},         {"max", -1},          {"mean", -1},           {"median", -1},
        {"choose", -1},      {"angle_difference", 1}, {"array_get_2D", 2}, {"array_set_2D", 3},
        {"random_get_seed", 0}, {"randomize", 0},  {"math_get_epsilon", 0}, {"point_distance_3d", 6},
        {"string_format", 3}, {"clamp", 3},        {"is_matrix", 1},       {"string_count", 2},
    };
    for (const Count& c : counts) {
        int32_t id = -1;
        ASSERT_TRUE(Code_Function_IdFromName(c.name, id)) << c.name;
        EXPECT_EQ(Code_Function_Row(id)->argumentCount, c.count) << c.name;
    }
}

TEST_F(MathRegistrar, TypeTestsCompareTheWholeKindWord)
{
    struct Case {
        ScriptValue value;
        const char* yes;
    };
    // These two own the array and the text. The cases below hold plain copies that are not
    // released, so both must outlive the loop.
    ArrayVariable array({{1}});
    Arg text("t");
    const Case cases[] = {
        {ScriptValue::MakeReal(1), "is_real"},        {ScriptValue::MakeBool(true), "is_bool"},
        {ScriptValue::MakeUndefined(), "is_undefined"}, {ScriptValue::MakeInt32(3), "is_int32"},
        {ScriptValue::MakeInt64(3), "is_int64"},      {ScriptValue::MakePointer(nullptr), "is_ptr"},
        {array.v, "is_array"},                        {text.v, "is_string"},
    };
    // is_vec3, is_vec4 and is_matrix are no case's answer, so they must give 0 for each value
    // here, the one-element array included.
    const char* tests[] = {"is_bool", "is_real",  "is_string", "is_array", "is_undefined", "is_int32",
                           "is_int64", "is_ptr", "is_vec3",   "is_vec4",  "is_matrix"};
    for (const Case& c : cases) {
        for (const char* test : tests) {
            const std::string expected = c.yes;
            EXPECT_EQ(CallReal(test, {Arg::Of(c.value)}), expected == test ? 1 : 0) << test << " of " << c.yes;
        }
    }
    // A real carrying a data-structure mark in its kind word is no longer a plain real.
    ScriptValue marked = ScriptValue::MakeReal(2);
    // The number stays 2 and just the top bit of the kind word changes, so a test that masked that
    // bit off would still answer 1.
    marked.kindWord |= 0x80000000u;
    EXPECT_EQ(CallReal("is_real", {Arg::Of(marked)}), 0);
    // With no argument the handler writes nothing, and the undefined value that CallWith starts
    // from comes back.
    Held none(Call("is_real", {}));
    EXPECT_TRUE(none->Is(ValueKind::Undefined));
}

}  // namespace
}  // namespace mathlib_test
