#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "motion_test_support.h"

using motion_test::Call;
using motion_test::CallReal;

namespace {

struct Case {
    const char* name;
    std::vector<double> arguments;
    double expected;
};

TEST(Containment, PointAndRectangleTestsFollowTheirBoundaryRules)
{
    const Case cases[] = {
        // On the left edge; the corners given the other way round hold nothing.
        {"point_in_rectangle", {10, 5, 10, 0, 20, 10}, 1},
        {"point_in_rectangle", {10, 5, 20, 10, 10, 0}, 0},
        {"point_in_rectangle", {20, 10, 10, 0, 20, 10}, 1},
        {"point_in_rectangle", {20.001, 10, 10, 0, 20, 10}, 0},
        // The circle's edge is inside.
        {"point_in_circle", {3, 4, 0, 0, 5}, 1},
        {"point_in_circle", {3, 4.01, 0, 0, 5}, 0},
        {"point_in_circle", {0, 0, 0, 0, 0}, 1},
        // The first corner and the edges through it are inside, the opposite edge is not.
        {"point_in_triangle", {0, 0, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {5, 0, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {0, 5, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {5, 5, 0, 0, 10, 0, 0, 10}, 0},
        {"point_in_triangle", {2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {-1, 2, 0, 0, 10, 0, 0, 10}, 0},
        {"point_in_triangle", {2, 2, 0, 0, 0, 10, 10, 0}, 1},   // either winding
        // A degenerate triangle holds nothing, not even its own corner.
        {"point_in_triangle", {0, 0, 0, 0, 5, 5, 10, 10}, 0},
        // Touching corners share a point; wholly inside; the destination inside the source; a plus
        // sign; apart; the corners in any order.
        {"rectangle_in_rectangle", {0, 0, 10, 10, 10, 10, 20, 20}, 2},
        {"rectangle_in_rectangle", {2, 2, 4, 4, 0, 0, 10, 10}, 1},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 2, 2, 4, 4}, 2},
        {"rectangle_in_rectangle", {0, 4, 10, 6, 4, 0, 6, 10}, 2},
        {"rectangle_in_rectangle", {0, 0, 1, 1, 5, 5, 6, 6}, 0},
        {"rectangle_in_rectangle", {4, 4, 2, 2, 10, 10, 0, 0}, 1},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 0, 0, 10, 10}, 1},
        {"rectangle_in_rectangle", {0, 0, 10, 2, 3, -5, 4, 20}, 2},   // crossing, no corner inside either
        {"rectangle_in_rectangle", {0, 0, 10, 10, 10.5, 0, 20, 10}, 0},
        // Only the rectangle's corners count.
        {"rectangle_in_triangle", {1, 1, 2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"rectangle_in_triangle", {1, 1, 8, 8, 0, 0, 10, 0, 0, 10}, 2},
        {"rectangle_in_triangle", {0, 0, 100, 100, 40, 40, 50, 40, 40, 50}, 0},
        {"rectangle_in_triangle", {20, 20, 30, 30, 0, 0, 10, 0, 0, 10}, 0},
        {"rectangle_in_circle", {-1, -1, 1, 1, 0, 0, 2}, 1},
        {"rectangle_in_circle", {1, 1, 3, 3, 0, 0, 2}, 2},
        {"rectangle_in_circle", {2, 2, 3, 3, 0, 0, 2}, 0},
        {"rectangle_in_circle", {-10, -10, 10, 10, 0, 0, 2}, 2},   // the circle inside the rectangle
        {"rectangle_in_circle", {2, -1, 5, 1, 0, 0, 2}, 2},        // touching at (2, 0)
    };
    for (const Case& c : cases) {
        std::string where = c.name;
        for (double a : c.arguments)
            where += " " + std::to_string(a);
        EXPECT_EQ(CallReal(c.name, nullptr, c.arguments), c.expected) << where;
    }
}

TEST(Containment, ARectangleNotNormalisedForTheCircleUsesItsCornersAsGiven)
{
    // The nearest point is clamped between the corners as given: reversed corners put it at the
    // second corner (-1, -1) whatever the centre, which here lies within the radius.
    EXPECT_EQ(CallReal("rectangle_in_circle", nullptr, {1, 1, -1, -1, 0, 0, 2}), 1.0);
    EXPECT_EQ(CallReal("rectangle_in_circle", nullptr, {5, 5, -5, -5, 0, 0, 2}), 0.0);
}

TEST(Containment, TooFewArgumentsLeaveTheResultUndefined)
{
    for (const char* name : {"point_in_rectangle", "point_in_triangle", "point_in_circle", "rectangle_in_rectangle",
                             "rectangle_in_triangle", "rectangle_in_circle"})
        EXPECT_TRUE(Call(name, nullptr, {1, 2, 3, 4}).Is(ValueKind::Undefined)) << name;
}

}  // namespace
