/*
 * Builds small paths by hand and compares their computed points, lengths and positions with
 * figures that can be checked on paper. Stored points go in through AddPoint; what comes back is
 * the list recomputed after each change of points, kind, precision or closing. The path cases work
 * on local objects and share nothing. The last case uses the shared path table, so it empties it
 * first and again at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runner/instances/motion_path.h"
#include "runner/instances/path_table.h"

namespace {

struct XY {
    float x, y;
};

std::vector<XY> Computed(const CMotionPath& path)
{
    std::vector<XY> points;
    for (const PathPoint& p : path.ComputedPoints())
        points.push_back({p.x, p.y});
    return points;
}

// The size assertion comes first because it returns from this helper on a mismatch, so the loop
// cannot index past the shorter list.
void ExpectPoints(const std::vector<XY>& expected, const std::vector<XY>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(expected[i].x, actual[i].x) << i;
        EXPECT_FLOAT_EQ(expected[i].y, actual[i].y) << i;
    }
}

// The path is opened before points are added, so no closing segment enters the lengths. The kind
// is left at the default, which the cases expect to be straight.
CMotionPath OpenStraight(std::initializer_list<XY> points)
{
    CMotionPath path;
    path.SetClosed(false);
    for (const XY& p : points)
        path.AddPoint(p.x, p.y, 100);
    return path;
}

TEST(MotionPath, AStraightPathMeasuresItsSegmentsAndClosingAddsTheWayBack)
{
    CMotionPath path = OpenStraight({{0, 0}, {3, 4}, {3, 10}});
    // The segments are 5 (a 3-4-5 triangle) and 6 long. With speed 100 at every point, time equals
    // length.
    EXPECT_FLOAT_EQ(path.Length(), 11.0f);
    EXPECT_FLOAT_EQ(path.Time(), 11.0f);
    path.SetClosed(true);
    ExpectPoints({{0, 0}, {3, 4}, {3, 10}, {0, 0}}, Computed(path));
    EXPECT_FLOAT_EQ(path.Length(), 11.0f + std::sqrt(109.0f));
    path.AddPoint(0, 20, 100);   // a closed path recomputes the closing segment
    ExpectPoints({{0, 0}, {3, 4}, {3, 10}, {0, 20}, {0, 0}}, Computed(path));
    EXPECT_EQ(path.Count(), 4);
}

TEST(MotionPath, PositionsInterpolateAlongTheLengthAndStopAtTheEnds)
{
    CMotionPath path = OpenStraight({{0, 0}, {3, 4}, {3, 10}});
    path.AddPoint(3, 10, 50);   // a point of length 0 at the end, at half speed
    struct Case {
        float t, x, y, speed;
    };
    // At t = 0.25 the distance is 2.75 of 11, which is 0.55 of the first segment: (1.65, 2.2).
    // Values outside 0..1 give the end points.
    for (const Case& c : {Case{-1, 0, 0, 100}, Case{0, 0, 0, 100}, Case{0.5f, 3, 4.5f, 100},
                          Case{5.0f / 11.0f, 3, 4, 100}, Case{0.25f, 1.65f, 2.2f, 100}, Case{1, 3, 10, 50},
                          Case{2, 3, 10, 50}}) {
        float x = -1, y = -1, speed = -1;
        path.GetPosition(c.t, x, y, speed);
        EXPECT_NEAR(x, c.x, 1e-5) << c.t;
        EXPECT_NEAR(y, c.y, 1e-5) << c.t;
        EXPECT_FLOAT_EQ(speed, c.speed) << c.t;
    }
    CMotionPath empty;
    float x = -1, y = -1, speed = -1;
    empty.GetPosition(0.5f, x, y, speed);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(speed, 100.0f);
    EXPECT_EQ(empty.GetLength(), 0.0);
}

TEST(MotionPath, ASmoothPathRoundsItsCornersByPrecision)
{
    CMotionPath path = OpenStraight({{0, 0}, {40, 0}, {40, 40}});
    path.SetKind(PathKind::Smooth);
    path.SetPrecision(1);
    // The corner is a quadratic curve between the segment midpoints (20, 0) and (40, 20), pulled
    // towards (40, 0); halfway, x = 5 + 20 + 10 = 35. Precision 2 samples it at quarters,
    // precision 0 not at all.
    ExpectPoints({{0, 0}, {35, 5}, {40, 40}}, Computed(path));
    path.SetPrecision(2);
    ExpectPoints({{0, 0}, {28.75f, 1.25f}, {35, 5}, {38.75f, 11.25f}, {40, 40}}, Computed(path));
    path.SetPrecision(0);
    ExpectPoints({{0, 0}, {40, 40}}, Computed(path));
    path.SetPrecision(99);
    EXPECT_EQ(path.Precision(), kPathMaxPrecision);
    path.SetPrecision(-3);
    EXPECT_EQ(path.Precision(), 0);

    CMotionPath two = OpenStraight({{0, 0}, {10, 0}});
    two.SetKind(PathKind::Smooth);
    ExpectPoints({{0, 0}, {10, 0}}, Computed(two));
    two.SetKind(7);
    EXPECT_EQ(two.Kind(), PathKind::Straight);
}

TEST(MotionPath, ReverseAndClearRecompute)
{
    CMotionPath path = OpenStraight({{0, 0}, {3, 4}, {3, 10}});
    path.Reverse();
    ExpectPoints({{3, 10}, {3, 4}, {0, 0}}, Computed(path));
    EXPECT_FLOAT_EQ(path.Length(), 11.0f);
    EXPECT_FLOAT_EQ(path.GetPoint(0).y, 10.0f);
    // An index outside the list gives a point of zeros instead of failing.
    EXPECT_EQ(path.GetPoint(3).x, 0.0f);
    EXPECT_EQ(path.GetPoint(-1).speed, 0.0f);
    path.Clear();
    EXPECT_EQ(path.Count(), 0);
    EXPECT_EQ(path.Length(), 0.0f);
    EXPECT_TRUE(path.ComputedPoints().empty());
}

TEST(PathTable, PathsAreAddedAtTheEndAndFoundByIndex)
{
    Path_FreeAll();
    EXPECT_EQ(Path_Add(), 0);
    EXPECT_EQ(Path_Add(), 1);
    EXPECT_EQ(Path_Count(), 2);
    EXPECT_TRUE(Path_Exists(1));
    EXPECT_FALSE(Path_Exists(2));
    EXPECT_FALSE(Path_Exists(-1));
    Path_Get(1)->AddPoint(1, 2, 100);
    EXPECT_EQ(Path_Get(1)->Count(), 1);
    EXPECT_EQ(Path_Get(5), nullptr);
    Path_FreeAll();
    EXPECT_EQ(Path_Count(), 0);
    EXPECT_EQ(Path_Get(1), nullptr);
}

}  // namespace
