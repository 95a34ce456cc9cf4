// The path built-ins as scripts call them: what each reads and answers, the editors, and the
// answers and messages for a missing path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "builtin_call_test_support.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "core/value_string.h"
#include "draw/path_table.h"
#include "runner/app/game_pass.h"
#include "runner/builtins/resource_rows.h"

namespace {

ScriptValue Real(double value) { return ScriptValue::MakeReal(value); }

// Fixture that gives each test an empty path table and newly registered path functions. The tests
// depend on that: the first path_add answers index 0, so later indices such as 1 for a copy are
// known in advance.
class PathBuiltins : public ::testing::Test, protected builtin_test::FamilyCalls {
protected:
    // The function table is emptied before registration and the path table is reset, so neither
    // functions nor paths of an earlier test carry over.
    PathBuiltins()
    {
        GamePass_Begin();
        Code_Function_FreeAll();
        ResourcePath_RegisterBuiltins();
        PathTable_Reset();
    }
    // The pass is opened first in the constructor and closed last here, after functions and paths
    // are gone.
    ~PathBuiltins() override
    {
        Code_Function_FreeAll();
        PathTable_Reset();
        GamePass_End();
    }

    static std::string Name(const char* name, double path) { return Text(name, {Real(path)}); }
    // An open straight path (0,0) (100,0) (100,100), the second point at speed 50.
    static double Corner()
    {
        const double path = Call("path_add", {});
        // With the path open, the length is the two legs, 100 + 100 = 200. A closed path would
        // also count the diagonal back to (0,0), about 141.4 more.
        Do("path_set_closed", {Real(path), Real(0)});
        Do("path_add_point", {Real(path), Real(0), Real(0), Real(100)});
        Do("path_add_point", {Real(path), Real(100), Real(0), Real(50)});
        Do("path_add_point", {Real(path), Real(100), Real(100), Real(100)});
        return path;
    }
};

TEST_F(PathBuiltins, QueriesReadThePathAndItsPoints)
{
    const double path = Corner();
    EXPECT_EQ(path, 0);
    EXPECT_EQ(Name("path_get_name", path), "__newpath0");
    EXPECT_EQ(Name("path_name", path), "__newpath0");
    struct Case {
        const char* name;
        std::vector<double> more;
        double expected;
    };
    // Speed is a percentage that changes evenly between points. The first leg goes from 100 to 50
    // and the second from 50 to 100, so both average 75 and each takes 100 / 0.75 = 133.33. The
    // legs mirror each other, so position 0.5 is reached at exactly half the total.
    const double time = 100 / 0.75 + 100 / 0.75;
    // Positions are fractions of the length of 200. 0.75 is 150 along, halfway down the second
    // leg, at (100,50); 0.25 is 50 along, midway between speeds 100 and 50, which gives 75.
    const Case cases[] = {
        {"path_exists", {}, 1},
        {"path_get_length", {}, 200},
        {"path_get_time", {0.5}, time / 2},
        {"path_get_kind", {}, 0},
        {"path_get_closed", {}, 0},
        {"path_get_precision", {}, 4},
        {"path_get_number", {}, 3},
        {"path_get_point_x", {1}, 100},
        {"path_get_point_y", {2}, 100},
        {"path_get_point_speed", {1}, 50},
        {"path_get_point_x", {3}, 0},   // a point out of range reads zeros
        {"path_get_x", {0.75}, 100},
        {"path_get_y", {0.75}, 50},
        {"path_get_speed", {0.25}, 75},
    };
    for (const Case& c : cases) {
        std::vector<ScriptValue> arguments{Real(path)};
        for (double value : c.more)
            arguments.push_back(Real(value));
        // The tolerance is for the times, which have no exact binary value; the other answers are
        // whole numbers.
        EXPECT_NEAR(Call(c.name, arguments), c.expected, 1e-3) << c.name;
    }
}

TEST_F(PathBuiltins, AMissingPathAnswersItsDefaultsAndEditorsDoNothing)
{
    Corner();
    // Only path 0 exists, so these are an index below the table, the one just past its end and one
    // far beyond it.
    for (double missing : {-1.0, 1.0, 50.0}) {
        struct Case {
            const char* name;
            int argc;
            double expected;
        };
        // Yes-or-no queries answer 0 and the measuring ones -1. This differs from a point out of
        // range on a path that exists, which reads 0.
        const Case cases[] = {
            {"path_exists", 1, 0},          {"path_get_length", 1, -1},    {"path_get_time", 2, -1},
            {"path_get_kind", 1, -1},       {"path_get_closed", 1, 0},     {"path_get_precision", 1, -1},
            {"path_get_number", 1, -1},     {"path_get_point_x", 2, -1},   {"path_get_point_y", 2, -1},
            {"path_get_point_speed", 2, -1}, {"path_get_x", 2, -1},        {"path_get_y", 2, -1},
            {"path_get_speed", 2, -1},
        };
        for (const Case& c : cases) {
            std::vector<ScriptValue> arguments{Real(missing)};
            // The same 0.5 serves as a point index and as a position, because a missing path gives
            // -1 for either.
            if (c.argc == 2)
                arguments.push_back(Real(0.5));
            EXPECT_EQ(Call(c.name, arguments), c.expected) << c.name << " " << missing;
        }
        EXPECT_EQ(Name("path_get_name", missing), "<undefined>");
        for (const char* editor : {"path_clear_points", "path_reverse", "path_mirror", "path_flip"})
            Do(editor, {Real(missing)});
        Do("path_add_point", {Real(missing), Real(1), Real(1), Real(100)});
        Do("path_set_kind", {Real(missing), Real(1)});
        EXPECT_EQ(Error_LastText(), "") << "editors of a missing path report nothing";
    }
    // The edits aimed at missing indices must not have landed on the one real path: it keeps its
    // three points and its straight kind.
    EXPECT_EQ(Call("path_get_number", {Real(0)}), 3);
    EXPECT_EQ(Call("path_get_kind", {Real(0)}), 0);
}

TEST_F(PathBuiltins, DuplicateDeleteAssignAndAppendReportMissingPaths)
{
    const double path = Corner();
    struct Case {
        const char* name;
        std::vector<double> arguments;
        double result;   // NaN: none expected
        const char* message;
    };
    // NaN marks the calls made without checking a result. It has to be tested with isnan, since
    // NaN compares unequal even to itself.
    const double none = __builtin_nan("");
    // Append has its own message for each side that is missing. Assigning a path to itself is
    // refused with the same message as a missing source.
    const Case cases[] = {
        {"path_duplicate", {7}, 0, "Trying to duplicate non-existing path."},
        {"path_delete", {7}, 0, "Trying to delete non-existing path."},
        {"path_append", {7, path}, none, "Appending to non-existing path."},
        {"path_append", {path, 7}, none, "Appending a non-existing path."},
        {"path_assign", {path, 7}, none, "Error assigning a path."},
        {"path_assign", {path, path}, none, "Error assigning a path."},
    };
    for (const Case& c : cases) {
        // Two cases in a row expect the same message, so text left by the first would satisfy the
        // second.
        ErrorVariables_Clear();
        std::vector<ScriptValue> arguments;
        for (double value : c.arguments)
            arguments.push_back(Real(value));
        if (std::isnan(c.result))
            Do(c.name, arguments);
        else
            EXPECT_EQ(Call(c.name, arguments), c.result) << c.name;
        EXPECT_NE(Error_LastText().find(c.message), std::string::npos) << c.name << ": " << Error_LastText();
    }
    EXPECT_EQ(Call("path_get_number", {Real(path)}), 3) << "a failed append or assign leaves the path";

    ErrorVariables_Clear();
    // The copy takes index 1 and starts with 3 points; appending the original makes 3 + 3 = 6.
    // Assign then replaces the original's 3 points with those 6, rather than adding to them.
    const double copy = Call("path_duplicate", {Real(path)});
    EXPECT_EQ(copy, 1);
    Do("path_append", {Real(copy), Real(path)});
    EXPECT_EQ(Call("path_get_number", {Real(copy)}), 6);
    Do("path_assign", {Real(path), Real(copy)});
    EXPECT_EQ(Call("path_get_number", {Real(path)}), 6);
    EXPECT_EQ(Call("path_delete", {Real(copy)}), 1);
    EXPECT_EQ(Call("path_exists", {Real(copy)}), 0);
    EXPECT_EQ(Error_LastText(), "");
}

TEST_F(PathBuiltins, EditorsChangeThePointsAndShape)
{
    const double path = Corner();
    // Each index counts from the result of the step before. After the insert the points are
    // (-10,0) (0,0) (100,0) (100,100), so index 3 is the old last point and index 1 the old first
    // one. The remaining legs are 110 and 90 long.
    Do("path_insert_point", {Real(path), Real(0), Real(-10), Real(0), Real(100)});
    Do("path_change_point", {Real(path), Real(3), Real(100), Real(90), Real(100)});
    Do("path_delete_point", {Real(path), Real(1)});
    // (-10,0) (100,0) (100,90)
    EXPECT_EQ(Call("path_get_length", {Real(path)}), 200);
    // The points become (0,5) (110,5) (110,95), which sets the bounds, x 0 to 110 and y 5 to 95,
    // that the following steps turn about.
    Do("path_shift", {Real(path), Real(10), Real(5)});
    EXPECT_EQ(Call("path_get_point_x", {Real(path), Real(0)}), 0);
    EXPECT_EQ(Call("path_get_point_y", {Real(path), Real(0)}), 5);
    Do("path_reverse", {Real(path)});
    EXPECT_EQ(Call("path_get_point_y", {Real(path), Real(0)}), 95);
    Do("path_mirror", {Real(path)});   // about x = 55
    EXPECT_EQ(Call("path_get_point_x", {Real(path), Real(0)}), 0);
    Do("path_flip", {Real(path)});   // about y = 50
    EXPECT_EQ(Call("path_get_point_y", {Real(path), Real(0)}), 5);
    // Scaling works from the centre, x = 55. The last point at x = 110 is 55 away, and twice that
    // puts it at 55 + 110 = 165.
    Do("path_rescale", {Real(path), Real(2), Real(1)});
    EXPECT_EQ(Call("path_get_point_x", {Real(path), Real(2)}), 165);
    // Half a turn about the same centre takes x = 165 to 55 - 110 = -55. The check allows a small
    // error because the rotation may not come out exact.
    Do("path_rotate", {Real(path), Real(180)});
    EXPECT_NEAR(Call("path_get_point_x", {Real(path), Real(2)}), -55, 1e-3);
    Do("path_set_kind", {Real(path), Real(1)});
    Do("path_set_precision", {Real(path), Real(12)});
    Do("path_set_closed", {Real(path), Real(1)});
    EXPECT_EQ(Call("path_get_kind", {Real(path)}), 1);
    // The precision of 12 set above is limited to 8.
    EXPECT_EQ(Call("path_get_precision", {Real(path)}), 8);
    EXPECT_EQ(Call("path_get_closed", {Real(path)}), 1);
    Do("path_clear_points", {Real(path)});
    // An emptied path still exists, so its count and length are 0 and not the -1 of a missing
    // path.
    EXPECT_EQ(Call("path_get_number", {Real(path)}), 0);
    EXPECT_EQ(Call("path_get_length", {Real(path)}), 0);
}

}  // namespace
