/*
 * Checks the geometry of motion paths, from control points to computed points, length, time and
 * positions, and then the table that holds paths by index. Most path tests build a small path,
 * change it and compare its computed points with values worked out by hand. Others use a second
 * path as the reference: one grown by single additions must equal one loaded whole, and a drawn
 * strip must equal the positions the path itself reports. Those comparisons are exact to the bit,
 * so a change in the order of float operations can break them. The drawing and table tests work on
 * shared state, which they begin or reset themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/core_service_fakes.h"
#include "core/error_report.h"
#include "core/error_variables.h"
#include "draw/motion_path.h"
#include "draw/path_table.h"
#include "graphics/graphics_pass.h"
#include "graphics/user_primitive.h"

namespace {

// A position without speed, so expected lists stay short; speeds are checked separately where they
// matter.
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

// The size is asserted first, so the loop never reads past the shorter list. A fatal failure
// leaves only this helper, and the calling test goes on.
void ExpectPoints(const std::vector<XY>& expected, const std::vector<XY>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(expected[i].x, actual[i].x) << i;
        EXPECT_FLOAT_EQ(expected[i].y, actual[i].y) << i;
    }
}

// A new path is closed and straight, so closing has to be turned off here. With every speed at 100
// the time equals the length, which keeps expected times easy to work out.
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
    // Segments of 5 (a 3-4-5 triangle) and 6 make 11.
    CMotionPath path = OpenStraight({{0, 0}, {3, 4}, {3, 10}});
    EXPECT_FLOAT_EQ(path.Length(), 11.0f);
    EXPECT_FLOAT_EQ(path.Time(), 11.0f);
    path.SetClosed(true);
    ExpectPoints({{0, 0}, {3, 4}, {3, 10}, {0, 0}}, Computed(path));
    // The way back from (3, 10) to (0, 0) adds sqrt(9 + 100).
    EXPECT_FLOAT_EQ(path.Length(), 11.0f + std::sqrt(109.0f));
    path.AddPoint(0, 20, 100);   // a closed path recomputes the closing segment
    ExpectPoints({{0, 0}, {3, 4}, {3, 10}, {0, 20}, {0, 0}}, Computed(path));
    // The closing point is among the computed points only; the count covers the four control
    // points.
    EXPECT_EQ(path.Count(), 4);
}

TEST(MotionPath, PositionsInterpolateAlongTheLengthAndStopAtTheEnds)
{
    CMotionPath path = OpenStraight({{0, 0}, {3, 4}, {3, 10}});
    // It adds nothing to the length of 11, so the fractions below are unaffected; only the speed
    // at the very end changes.
    path.AddPoint(3, 10, 50);   // a point of length 0 at the end, at half speed
    struct Case {
        float t, x, y, speed;
    };
    // The fraction is of the length, not of the point count. 0.5 is 5.5 along, 0.5 past the corner
    // at 5, so (3, 4.5); 0.25 is 2.75 along the first segment of 5, so 0.55 of (3, 4) = (1.65,
    // 2.2). Fractions below 0 and above 1 give the first and last points.
    for (const Case& c : {Case{-1, 0, 0, 100}, Case{0, 0, 0, 100}, Case{0.5f, 3, 4.5f, 100},
                          Case{5.0f / 11.0f, 3, 4, 100}, Case{0.25f, 1.65f, 2.2f, 100}, Case{1, 3, 10, 50},
                          Case{2, 3, 10, 50}}) {
        // Values that no case expects, so an output left unwritten shows up.
        float x = -1, y = -1, speed = -1;
        path.GetPosition(c.t, x, y, speed);
        EXPECT_NEAR(x, c.x, 1e-5) << c.t;
        EXPECT_NEAR(y, c.y, 1e-5) << c.t;
        EXPECT_FLOAT_EQ(speed, c.speed) << c.t;
    }
    CMotionPath empty;
    float x = -1, y = -1, speed = -1;
    // Without points the outputs are still written: the origin, at speed 100.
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
    // The corner becomes a quadratic curve from the middle of one segment to the middle of the
    // next, with the corner as its control point. From (20, 0) over (40, 0) to (40, 20) its middle
    // is (0.25 * 20 + 0.5 * 40 + 0.25 * 40, 0.25 * 20) = (35, 5). The ends of an open path are
    // kept as they are.
    ExpectPoints({{0, 0}, {35, 5}, {40, 40}}, Computed(path));
    path.SetPrecision(2);
    // One more level splits each half again: the first half runs from (20, 0) over (30, 0) to (35,
    // 5), with its middle at (28.75, 1.25). Three points now stand for the corner.
    ExpectPoints({{0, 0}, {28.75f, 1.25f}, {35, 5}, {38.75f, 11.25f}, {40, 40}}, Computed(path));
    path.SetPrecision(0);
    // No splitting means no point for the corner at all, so only the two ends remain.
    ExpectPoints({{0, 0}, {40, 40}}, Computed(path));
    path.SetPrecision(99);
    // Precision out of range is held at the nearest limit, not refused.
    EXPECT_EQ(path.Precision(), kPathMaxPrecision);
    path.SetPrecision(-3);
    EXPECT_EQ(path.Precision(), 0);

    CMotionPath two = OpenStraight({{0, 0}, {10, 0}});
    two.SetKind(PathKind::Smooth);
    // Two points have no corner between them, so the smooth kind changes nothing.
    ExpectPoints({{0, 0}, {10, 0}}, Computed(two));
    two.SetKind(7);
    // SetKind turns an unknown kind into straight, unlike Load, which stores the number it is
    // given.
    EXPECT_EQ(two.Kind(), PathKind::Straight);
}

TEST(MotionPath, ReverseAndClearRecompute)
{
    CMotionPath path = OpenStraight({{0, 0}, {3, 4}, {3, 10}});
    path.Reverse();
    ExpectPoints({{3, 10}, {3, 4}, {0, 0}}, Computed(path));
    EXPECT_FLOAT_EQ(path.Length(), 11.0f);
    EXPECT_FLOAT_EQ(path.GetPoint(0).y, 10.0f);
    // The valid indices are 0 to 2. Outside them GetPoint gives zeros, speed included, while a
    // position on an empty path has speed 100.
    EXPECT_EQ(path.GetPoint(3).x, 0.0f);
    EXPECT_EQ(path.GetPoint(-1).speed, 0.0f);
    path.Clear();
    EXPECT_EQ(path.Count(), 0);
    EXPECT_EQ(path.Length(), 0.0f);
    EXPECT_TRUE(path.ComputedPoints().empty());
}

TEST(MotionPath, PositionsFollowTheSegmentThatHoldsTheDistance)
{
    // Half of the length 200 is the corner (100, 0); past the ends the first and last points.
    CMotionPath path = OpenStraight({{0, 0}, {100, 0}, {100, 100}});
    struct Case {
        float t, x, y;
    };
    for (const Case& c : {Case{0.5f, 100, 0}, Case{0.75f, 100, 50}, Case{1.5f, 100, 100}, Case{-1, 0, 0}}) {
        // 0.75 of the length 200 is 150, which is 50 into the second segment: (100, 50).
        EXPECT_FLOAT_EQ(path.GetX(c.t), c.x) << c.t;
        EXPECT_FLOAT_EQ(path.GetY(c.t), c.y) << c.t;
    }
    // Speeds 100 and 50 over length 100 take 100 / 0.75; the speed halfway is 75.
    CMotionPath slowing;
    slowing.SetClosed(false);
    slowing.AddPoint(0, 0, 100);
    slowing.AddPoint(100, 0, 50);
    // A segment is travelled at the mean speed of its two ends, (100 + 50) / 2 = 75, taken as a
    // percentage.
    EXPECT_FLOAT_EQ(slowing.Time(), 100.0f / 0.75f);
    EXPECT_FLOAT_EQ(slowing.GetSpeed(0.5f), 75.0f);
}

TEST(MotionPath, AClosedSmoothPathWithoutPrecisionHasNoPoints)
{
    // SetClosed is not called, so this relies on a new path being closed.
    CMotionPath path;
    path.SetKind(PathKind::Smooth);
    path.SetPrecision(0);
    for (const XY& p : {XY{0, 0}, XY{50, 0}, XY{50, 50}})
        path.AddPoint(p.x, p.y, 100);
    // An open path would keep its two ends, but a closed one has only corners, and at precision 0
    // these give no points. Length and positions must then behave as for an empty path.
    EXPECT_TRUE(path.ComputedPoints().empty());
    EXPECT_EQ(path.Length(), 0.0f);
    EXPECT_EQ(path.GetX(0.3f), 0.0f);
    EXPECT_EQ(path.GetY(0.3f), 0.0f);
    EXPECT_EQ(path.GetSpeed(0.3f), 100.0f);
    // Precision 1 gives one point per corner, and the first again to close the loop.
    path.SetPrecision(1);
    // The first computed point belongs to the second control point, (50, 0): its curve from (25,
    // 0) to (50, 25) has its middle at (43.75, 6.25). Then come the corners at (50, 50) and (0,
    // 0).
    ExpectPoints({{43.75f, 6.25f}, {43.75f, 37.5f}, {12.5f, 6.25f}, {43.75f, 6.25f}}, Computed(path));
}

// Control points with corners near and far (so curves split fully, partly or not at all), two points
// on one place and varying speeds.
std::vector<PathPoint> VariedPoints(size_t count)
{
    std::vector<PathPoint> points;
    // A fixed seed with wrapping unsigned arithmetic gives the same points on every run, so a
    // failure can be repeated.
    uint32_t state = 12345;
    const auto next = [&state](uint32_t range) {
        // The low bits of such a generator repeat after few steps, so the low 8 are shifted away
        // before the range is taken.
        state = state * 1103515245u + 12345u;
        return float((state >> 8) % range);
    };
    for (size_t i = 0; i < count; ++i) {
        // Points 5, 16, 27 and 38 repeat the one before them, speed included, giving segments of
        // length 0.
        const bool repeat = i % 11 == 5 && !points.empty();
        // The offset runs from 0 to step - 1, less half the step: -1.5 to 0.5 for the near points
        // and -60 to 59 for the others.
        const float step = i % 3 == 0 ? 3.0f : 120.0f;   // every third point lies within 4 units
        const PathPoint previous = points.empty() ? PathPoint{} : points.back();
        // Braces evaluate their parts from left to right, so x, y and speed take their numbers in
        // a fixed order. With parentheses the order could differ between compilers. A repeated
        // point takes no number. Speeds run from 20 to 219.
        points.push_back(repeat ? previous
                                : PathPoint{previous.x + next(uint32_t(step)) - step / 2, previous.y + next(uint32_t(step)) - step / 2,
                                            20.0f + next(200)});
    }
    return points;
}

// Bit for bit: the computed points, length, time and positions at many fractions.
void ExpectSamePath(const CMotionPath& expected, const CMotionPath& actual, const std::string& where)
{
    // Assertions throughout, since one wrong point would otherwise be reported again by the length
    // and by nearly every position after it.
    ASSERT_EQ(expected.ComputedPoints().size(), actual.ComputedPoints().size()) << where;
    for (size_t i = 0; i < expected.ComputedPoints().size(); ++i) {
        const PathPoint& e = expected.ComputedPoints()[i];
        const PathPoint& a = actual.ComputedPoints()[i];
        ASSERT_TRUE(e.x == a.x && e.y == a.y && e.speed == a.speed) << where << " point " << i;
    }
    ASSERT_EQ(expected.Length(), actual.Length()) << where;
    ASSERT_EQ(expected.Time(), actual.Time()) << where;
    constexpr int kFractions = 97;
    // From -1/97 to 98/97, so both ends and one step beyond each are compared as well.
    for (int j = -1; j <= kFractions + 1; ++j) {
        const float t = float(j) / float(kFractions);
        ASSERT_EQ(expected.GetX(t), actual.GetX(t)) << where << " t " << t;
        ASSERT_EQ(expected.GetY(t), actual.GetY(t)) << where << " t " << t;
        ASSERT_EQ(expected.GetSpeed(t), actual.GetSpeed(t)) << where << " t " << t;
    }
}

TEST(MotionPath, AddingPointByPointGivesTheWholeBuildOfTheSamePoints)
{
    constexpr size_t kPoints = 40;
    const std::vector<PathPoint> points = VariedPoints(kPoints);
    for (const int32_t kind : {PathKind::Straight, PathKind::Smooth})
        for (const bool closed : {false, true})
            for (const int32_t precision : {0, 1, 3, kPathMaxPrecision}) {
                const std::string shape = std::string(kind == PathKind::Smooth ? "smooth" : "straight") +
                                          (closed ? " closed" : " open") + " precision " + std::to_string(precision);
                CMotionPath grown;
                // Loading no points sets kind, closing and precision first, so every point goes
                // through AddPoint.
                grown.Load(kind, closed, precision, {});
                for (size_t n = 0; n < kPoints; ++n) {
                    // AddPoint returns the index of the new point, which is n while nothing is
                    // deleted.
                    EXPECT_EQ(grown.AddPoint(points[n].x, points[n].y, points[n].speed), int32_t(n));
                    CMotionPath whole;
                    // The reference is loaded whole from the first n + 1 points after every single
                    // addition, so a mismatch is reported at the first count where it occurs.
                    whole.Load(kind, closed, precision, {points.begin(), points.begin() + ptrdiff_t(n + 1)});
                    ExpectSamePath(whole, grown, shape + ", " + std::to_string(n + 1) + " points");
                }
            }
}

TEST(MotionPath, PointsAddedAfterOtherChangesExtendTheChangedPath)
{
    // Kind, closing, precision, an insertion and a deletion between the additions, and a loaded path.
    const std::vector<PathPoint> points = VariedPoints(24);
    CMotionPath grown;
    grown.Load(PathKind::Smooth, false, 4, {points.begin(), points.begin() + 6});
    // The control points as they should be, kept by hand alongside the path: every edit below must
    // be made to both, in the same order.
    std::vector<PathPoint> expected(points.begin(), points.begin() + 6);
    const auto add = [&](size_t from, size_t to) {
        for (size_t n = from; n < to; ++n) {
            grown.AddPoint(points[n].x, points[n].y, points[n].speed);
            expected.push_back(points[n]);
        }
    };
    // Kind, closing and precision are read from the path under test, so this compares the geometry
    // they lead to and not the settings themselves.
    const auto check = [&](const char* after) {
        CMotionPath whole;
        whole.Load(grown.Kind(), grown.Closed(), grown.Precision(), expected);
        ExpectSamePath(whole, grown, after);
    };
    add(6, 9);
    check("a loaded path");
    // Each change comes before an addition, so the next points extend a path whose computed points
    // the change has just altered.
    grown.SetClosed(true);
    add(9, 12);
    check("closing");
    grown.SetKind(PathKind::Straight);
    add(12, 14);
    check("straight");
    grown.SetKind(PathKind::Smooth);
    grown.SetPrecision(2);
    add(14, 16);
    check("smooth again at precision 2");
    // The insertion comes before the deletion in both lists. The other way round, index 3 would
    // name a different place.
    grown.InsertPoint(3, 1, 2, 100);
    expected.insert(expected.begin() + 3, PathPoint{1, 2, 100});
    grown.DeletePoint(0);
    expected.erase(expected.begin());
    add(16, 20);
    check("an insertion and a deletion");
    // After clearing, the additions start from nothing again, and points 20 to 23 alone must give
    // the path.
    grown.Clear();
    expected.clear();
    add(20, 24);
    check("clearing");
}

TEST(MotionPath, SettingClosedStoresTheFlag)
{
    CMotionPath path = OpenStraight({{0, 0}, {10, 0}});
    EXPECT_FALSE(path.Closed());
    path.SetClosed(true);
    EXPECT_TRUE(path.Closed());
    ExpectPoints({{0, 0}, {10, 0}, {0, 0}}, Computed(path));
}

TEST(MotionPath, PointsAreInsertedChangedAndDeletedInRangeOnly)
{
    // Each edit starts from the open path (0, 0), (10, 0). The lambdas capture nothing, so they
    // convert to plain function pointers.
    struct Case {
        const char* name;
        void (*edit)(CMotionPath&);
        std::vector<XY> expected;
    };
    // Inserting accepts an index equal to the count (2), which appends; changing and deleting need
    // an existing point. An index out of range leaves the path untouched. Appending a path to
    // itself must double it once, although the list being read is the one that grows.
    const Case cases[] = {
        {"insert first", [](CMotionPath& p) { p.InsertPoint(0, 9, 9, 100); }, {{9, 9}, {0, 0}, {10, 0}}},
        {"insert at the end", [](CMotionPath& p) { p.InsertPoint(2, 9, 9, 100); }, {{0, 0}, {10, 0}, {9, 9}}},
        {"insert past the end", [](CMotionPath& p) { p.InsertPoint(3, 9, 9, 100); }, {{0, 0}, {10, 0}}},
        {"insert below 0", [](CMotionPath& p) { p.InsertPoint(-1, 9, 9, 100); }, {{0, 0}, {10, 0}}},
        {"change", [](CMotionPath& p) { p.ChangePoint(1, 5, 5, 100); }, {{0, 0}, {5, 5}}},
        {"change out of range", [](CMotionPath& p) { p.ChangePoint(2, 5, 5, 100); }, {{0, 0}, {10, 0}}},
        {"delete", [](CMotionPath& p) { p.DeletePoint(0); }, {{10, 0}}},
        {"delete out of range", [](CMotionPath& p) { p.DeletePoint(2); }, {{0, 0}, {10, 0}}},
        {"reverse one point", [](CMotionPath& p) { p.DeletePoint(1); p.Reverse(); }, {{0, 0}}},
        {"shift", [](CMotionPath& p) { p.Shift(3, -1); }, {{3, -1}, {13, -1}}},
        {"append itself", [](CMotionPath& p) { p.Append(p); }, {{0, 0}, {10, 0}, {0, 0}, {10, 0}}},
        {"append nothing", [](CMotionPath& p) { p.Append(CMotionPath{}); }, {{0, 0}, {10, 0}}},
    };
    for (const Case& c : cases) {
        // Names the case in any failure, as ExpectPoints reports only the index.
        SCOPED_TRACE(c.name);
        CMotionPath path = OpenStraight({{0, 0}, {10, 0}});
        c.edit(path);
        ExpectPoints(c.expected, Computed(path));
    }
}

// Mirror, flip, rescale and rotate work about the centre of the points' box, (5, 4) here.
TEST(MotionPath, TransformsWorkAboutTheCentreOfTheBox)
{
    struct Case {
        const char* name;
        void (*edit)(CMotionPath&);
        std::vector<XY> expected;
    };
    // Mirroring gives x = 10 - x and flipping y = 8 - y. Rescaling takes (0, 0) to 5 - 5 * 2 = -5
    // and 4 - 4 * 0.5 = 2. Rotating turns an offset (dx, dy) from the centre into (dy, -dx): (-5,
    // -4) becomes (-4, 5), which is the point (1, 9).
    const Case cases[] = {
        {"mirror", [](CMotionPath& p) { p.Mirror(); }, {{10, 0}, {0, 4}, {8, 8}}},
        {"flip", [](CMotionPath& p) { p.Flip(); }, {{0, 8}, {10, 4}, {2, 0}}},
        {"rescale", [](CMotionPath& p) { p.Rescale(2, 0.5f); }, {{-5, 2}, {15, 4}, {-1, 6}}},
        // A quarter turn counter-clockwise on screen (y grows downwards).
        {"rotate", [](CMotionPath& p) { p.Rotate(90); }, {{1, 9}, {5, -1}, {9, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mean of these points is (4, 4), not the centre of the box, so a transform about the
        // mean would fail.
        CMotionPath path = OpenStraight({{0, 0}, {10, 4}, {2, 8}});
        c.edit(path);
        const std::vector<XY> actual = Computed(path);
        ASSERT_EQ(actual.size(), c.expected.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            // A tolerance instead of equality, since a rotation goes through sine and cosine and
            // does not land exactly.
            EXPECT_NEAR(actual[i].x, c.expected[i].x, 1e-4) << i;
            EXPECT_NEAR(actual[i].y, c.expected[i].y, 1e-4) << i;
        }
    }
}

TEST(MotionPath, ARecordKeepsItsKindAndHoldsItsPrecisionInRange)
{
    CMotionPath path;
    path.Load(5, false, 40, {{0, 0, 100}, {40, 0, 100}, {40, 40, 100}});
    // The unknown kind is kept as loaded and merely treated as straight, whereas the precision of
    // 40 is brought into range.
    EXPECT_EQ(path.Kind(), 5);
    EXPECT_EQ(path.Precision(), kPathMaxPrecision);
    ExpectPoints({{0, 0}, {40, 0}, {40, 40}}, Computed(path));   // only kind 1 is smooth
    path.Load(PathKind::Smooth, false, 1, {{0, 0, 100}, {40, 0, 100}, {40, 40, 100}});
    ExpectPoints({{0, 0}, {35, 5}, {40, 40}}, Computed(path));
}

// The strip has round(length / 4) pieces through evenly spaced positions; a relative drawing puts
// the start at (x, y).
TEST(MotionPath, DrawingBuildsALineStripAlongThePath)
{
    CMotionPath path = OpenStraight({{10, 20}, {18, 20}});
    path.Draw(100, 200, false);
    // A reference to the shared state, so the checks after the second Draw see the new strip
    // without asking again.
    const UserPrimitiveState& strip = UserPrimitive_State();
    EXPECT_EQ(strip.kind, 3);
    // Length 8 gives 8 / 4 = 2 pieces, and therefore 3 vertices.
    ASSERT_EQ(strip.count, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(strip.vertices[i].x, 100.0f + 4.0f * float(i)) << i;
        EXPECT_FLOAT_EQ(strip.vertices[i].y, 200.0f) << i;
    }
    path.Draw(100, 200, true);
    // An absolute drawing adds (100, 200) to the path's own coordinates: 10 + 100 and 20 + 200.
    EXPECT_FLOAT_EQ(strip.vertices[0].x, 110.0f);
    EXPECT_FLOAT_EQ(strip.vertices[2].y, 220.0f);

    GraphicsPass_Begin();
    CMotionPath shortPath = OpenStraight({{0, 0}, {1.9f, 0}});
    shortPath.Draw(0, 0, false);
    // 1.9 / 4 = 0.475 rounds to no pieces, so nothing is drawn.
    EXPECT_EQ(UserPrimitive_State().count, 0);
    GraphicsPass_Begin();
}

// Every vertex of the strip is the position GetPosition gives for its piece, bit for bit, on paths
// of many segments, zero-length segments, changing speeds and closing segments.
TEST(MotionPath, EveryStripVertexIsThePositionOfItsPiece)
{
    struct Case {
        const char* name;
        int32_t kind;
        bool closed;
        int32_t precision;
        std::vector<PathPoint> points;
    };
    std::vector<PathPoint> zigzag;
    // Forty points with sharp turns, and speeds rising from 50 to 323 so that each segment has its
    // own.
    for (int i = 0; i < 40; ++i)
        zigzag.push_back({float(i * 23), float((i % 2) * 71 + (i % 3) * 5), float(50 + i * 7)});
    std::vector<PathPoint> spiral;
    // A turn of 0.7 radians and 9 units of radius for each point, from 20 to 281, so the segments
    // grow longer outwards.
    for (int i = 0; i < 30; ++i) {
        const float r = 20.0f + 9.0f * float(i);
        spiral.push_back({500.0f + r * std::cos(0.7f * float(i)), 400.0f + r * std::sin(0.7f * float(i)), 100});
    }
    const std::vector<Case> cases = {
        {"straight, two points", PathKind::Straight, false, 4, {{10, 20, 100}, {18, 20, 100}}},
        {"straight zigzag", PathKind::Straight, false, 4, zigzag},
        {"straight zigzag closed", PathKind::Straight, true, 4, zigzag},
        {"smooth zigzag", PathKind::Smooth, false, 8, zigzag},
        {"smooth spiral closed", PathKind::Smooth, true, 8, spiral},
        {"smooth spiral, low precision", PathKind::Smooth, false, 2, spiral},
        {"repeated points",
         PathKind::Straight,
         false,
         4,
         {{0, 0, 100}, {0, 0, 40}, {30, 0, 200}, {30, 0, 100}, {30, 0, 60}, {30, 45, 100}, {31, 45, 0}}},
        {"back and forth", PathKind::Straight, true, 4, {{0, 0, 100}, {300, 0, 100}, {1, 0, 100}, {299, 1, 100}}},
    };
    for (const Case& c : cases) {
        CMotionPath path;
        path.Load(c.kind, c.closed, c.precision, c.points);
        // nearbyint rounds halves to the even number in the default rounding mode: a length of 10
        // gives 2.5 and so 2 pieces, where std::round would give 3.
        const int32_t pieces = static_cast<int32_t>(std::nearbyint(path.Length() / 4.0f));
        ASSERT_GT(pieces, 1) << c.name;
        // The strip has one vertex more than pieces, so pieces must stay below the maximum for all
        // of them to fit.
        ASSERT_LT(pieces, kUserPrimitiveMaxVertices) << c.name;
        for (bool absolute : {false, true}) {
            GraphicsPass_Begin();
            // Both values are exact in binary, so the offsets themselves bring in no rounding.
            const float atX = 37.5f, atY = -12.25f;
            path.Draw(atX, atY, absolute);
            float startX = 0, startY = 0, speed = 0;
            path.GetPosition(0.0f, startX, startY, speed);
            // The shift is worked out once and then added to each position. Computing atX + (px -
            // startX) instead could differ in the last bit and fail the exact comparison.
            const float shiftX = absolute ? atX : atX - startX;
            const float shiftY = absolute ? atY : atY - startY;
            const UserPrimitiveState& strip = UserPrimitive_State();
            ASSERT_EQ(strip.count, pieces + 1) << c.name;
            for (int32_t j = 0; j <= pieces; ++j) {
                float px = 0, py = 0;
                // The fraction is a single division for each vertex; adding up steps of 1 / pieces
                // would drift away from it.
                path.GetPosition(float(j) / float(pieces), px, py, speed);
                EXPECT_EQ(strip.vertices[j].x, shiftX + px) << c.name << " vertex " << j << " absolute " << absolute;
                EXPECT_EQ(strip.vertices[j].y, shiftY + py) << c.name << " vertex " << j << " absolute " << absolute;
            }
        }
    }
    GraphicsPass_Begin();
}

TEST(PathTable, PathsAreAddedAtTheEndAndFoundByIndex)
{
    PathTable_Reset();
    EXPECT_EQ(Path_Add(), 0);
    EXPECT_EQ(Path_Add(), 1);
    EXPECT_EQ(Path_Count(), 2);
    EXPECT_TRUE(Path_Exists(1));
    EXPECT_FALSE(Path_Exists(2));
    EXPECT_FALSE(Path_Exists(-1));
    // Path_Get gives the stored path, not a copy, as the next line shows by finding the added
    // point.
    Path_Get(1)->AddPoint(1, 2, 100);
    EXPECT_EQ(Path_Get(1)->Count(), 1);
    EXPECT_EQ(Path_Get(5), nullptr);
    PathTable_Reset();
    EXPECT_EQ(Path_Count(), 0);
    EXPECT_EQ(Path_Get(1), nullptr);
}

TEST(PathTable, DeletedSlotsStayAndCopiesTakeNewNames)
{
    // Assigning a path to itself below raises an error, so the test host must be in place to take
    // it.
    TestErrorHost_Install();
    ErrorVariables_Clear();
    PathTable_Reset();
    // Two empty slots, 0 and 1. Only slot 1 is filled, which leaves slot 0 for the checks on empty
    // slots.
    Path_MakeSlots(2);
    auto loaded = std::make_unique<CMotionPath>();
    loaded->AddPoint(1, 2, 50);
    // The table takes ownership, so loaded is null from here on.
    Path_Fill(1, std::move(loaded), "path_loop");
    EXPECT_FALSE(Path_Exists(0));
    EXPECT_STREQ(Path_GetName(0), "<undefined>");
    EXPECT_EQ(Path_Find("path_loop"), 1);
    // The whole name must match; a beginning is not enough.
    EXPECT_EQ(Path_Find("path_lo"), -1);

    // The copy goes to the end even though slot 0 is free, and is named after its new index rather
    // than its source.
    EXPECT_EQ(Path_Duplicate(1), 2);
    EXPECT_STREQ(Path_GetName(2), "__newpath2");
    EXPECT_EQ(Path_Get(2)->GetPoint(0).speed, 50.0f);
    EXPECT_EQ(Path_Duplicate(0), -1);
    EXPECT_EQ(Path_Add(), 3);
    EXPECT_STREQ(Path_GetName(3), "__newpath3");

    // The target comes first and the source second: slot 0 receives the path of slot 1.
    EXPECT_TRUE(Path_Assign(0, 1));   // an empty slot gets a path
    EXPECT_EQ(Path_Get(0)->Count(), 1);
    // Index 9 is out of range, first as the source and then as the target.
    EXPECT_FALSE(Path_Assign(1, 9));
    EXPECT_FALSE(Path_Assign(9, 1));
    EXPECT_FALSE(Path_Assign(1, 1));
    EXPECT_NE(Error_LastText().find("ERROR: Can not assign a path to itself!"), std::string::npos);

    EXPECT_TRUE(Path_Delete(1));
    // The slot is already empty, so a second deletion reports false, as an index out of range
    // does.
    EXPECT_FALSE(Path_Delete(1));
    EXPECT_FALSE(Path_Delete(7));
    EXPECT_STREQ(Path_GetName(1), "<undefined>");
    EXPECT_EQ(Path_Find("path_loop"), -1);
    // Deleting empties a slot without removing it, so the paths behind it keep their indices.
    EXPECT_EQ(Path_Count(), 4);
    PathTable_Reset();
    ErrorVariables_Clear();
    TestErrorHost_Remove();
}

}  // namespace
