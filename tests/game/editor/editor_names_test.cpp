// The names the editors give their layer and group sections and keys: the prefix, the layer's
// number, a comma, the group's number and the suffix, each number as the game writes a number.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/editor/editor_holders.h"

namespace {

TEST(EditorNames, ANameIsThePrefixTheTwoNumbersAsTheGameWritesThemAndTheSuffix)
{
    const struct {
        const char* prefix;
        double k, g;
        const char* suffix;
        const char* name;
    } cases[] = {
        {"width wall ", 0, 0, " active", "width wall 0,0 active"},
        {"max tri up ", 15, 15, "", "max tri up 15,15"},
        {"color ", 8, 13, "", "color 8,13"},
        {"", 2, 3, "", "2,3"},
        {"x ", -1, 1.5, "!", "x -1,1.50!"},
        {"p", 1e20, 0.004, "", "p100000000000000000000.00,0.00"},
        {"q ", std::numeric_limits<double>::infinity(), std::nan(""), " s", "q inf,NaN s"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(editor_holders::PairName(row.prefix, row.k, row.g, row.suffix), row.name);
        EXPECT_EQ(editor_holders::PairName(row.prefix, row.k, row.g, row.suffix),
                  row.prefix + Game_NumberText(row.k) + "," + Game_NumberText(row.g) + row.suffix);
    }
}

}  // namespace
