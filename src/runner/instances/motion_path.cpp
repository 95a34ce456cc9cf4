/*
 * Turns a list of control points into a line of computed points with running distances, and
 * answers positions along it. Changes to the points or settings go through Recompute, which
 * rebuilds the computed points and then their lengths; the exception is AddPoint on an open
 * straight path, which extends both in place. GetPosition reads only the computed data, so that
 * data must match the control points after every change.
 */
#include "runner/instances/motion_path.h"

#include <algorithm>
#include <cmath>

namespace {

// The speed GetPosition reports for a path without points.
constexpr float kNormalSpeed = 100.0f;
// A curve piece whose control point lies within 4 units of an end is not split on that side.
constexpr float kSplitDistanceSquared = 16.0f;

PathPoint Midpoint(const PathPoint& a, const PathPoint& b)
{
    return {(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, (a.speed + b.speed) / 2.0f};
}

float DistanceSquared(const PathPoint& a, const PathPoint& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

// Kind, closed flag and precision are kept; only the points go.
void CMotionPath::Clear()
{
    m_control.clear();
    Recompute();
}

int32_t CMotionPath::AddPoint(float x, float y, float speed)
{
    m_control.push_back({x, y, speed});
    if (m_kind == PathKind::Straight && !m_closed) {
        // An open straight path only gains a segment at its end: the planners append point after
        // point and read the length each time, so this stays linear in the number of points.
        m_computed.push_back(m_control.back());
        // On an open straight path the computed points equal the control points one for one, so
        // the new last index is the only segment to measure.
        AddSegment(m_computed.size() - 1);
    } else {
        Recompute();
    }
    return Count() - 1;
}

PathPoint CMotionPath::GetPoint(int32_t index) const
{
    if (index < 0 || index >= Count())
        return {};
    return m_control[static_cast<size_t>(index)];
}

// Any value other than Smooth becomes Straight.
void CMotionPath::SetKind(int32_t kind)
{
    m_kind = kind == PathKind::Smooth ? PathKind::Smooth : PathKind::Straight;
    Recompute();
}

void CMotionPath::SetClosed(bool closed)
{
    m_closed = closed;
    Recompute();
}

// The precision is the recursion depth of Subdivide, so each curve yields at most 2^precision - 1
// points: 15 for a precision of 4.
void CMotionPath::SetPrecision(int32_t precision)
{
    m_precision = std::clamp(precision, 0, kPathMaxPrecision);
    Recompute();
}

void CMotionPath::Reverse()
{
    if (m_control.size() < 2)
        return;
    std::reverse(m_control.begin(), m_control.end());
    Recompute();
}

// Maps t from 0 to 1 onto the path by length, not by point count. With distances 0, 100 and 300, t
// = 0.5 is 150 along: the second segment, a quarter of the way (50 / 200). Values of t outside
// that range give the first or last point.
void CMotionPath::GetPosition(float t, float& x, float& y, float& speed) const
{
    x = 0.0f;
    y = 0.0f;
    speed = kNormalSpeed;
    if (m_computed.empty())
        return;
    const PathPoint* point = &m_computed.front();
    if (m_computed.size() == 1 || m_length == 0.0f || t <= 0.0f) {
        // first point
    } else if (t >= 1.0f) {
        point = &m_computed.back();
    } else {
        const float along = m_length * t;
        size_t i = 0;
        // Stopping two short of the size keeps i + 1 a valid index even if rounding brings the
        // distance up to the full length.
        while (i + 2 < m_computed.size() && along >= m_distance[i + 1])
            ++i;
        const PathPoint& a = m_computed[i];
        const PathPoint& b = m_computed[i + 1];
        x = a.x;
        y = a.y;
        speed = a.speed;
        // Coincident points have equal distances; the test avoids dividing by zero and leaves the
        // segment's first point as the answer.
        if (m_distance[i] != m_distance[i + 1]) {
            const float f = (along - m_distance[i]) / (m_distance[i + 1] - m_distance[i]);
            x = a.x + (b.x - a.x) * f;
            y = a.y + (b.y - a.y) * f;
            speed = a.speed + (b.speed - a.speed) * f;
        }
        return;
    }
    x = point->x;
    y = point->y;
    speed = point->speed;
}

void CMotionPath::Recompute()
{
    m_computed.clear();
    if (m_kind == PathKind::Smooth)
        ComputeSmooth();
    else
        ComputeStraight();
    ComputeLengths();
}

void CMotionPath::ComputeStraight()
{
    m_computed = m_control;
    // Repeating the first point gives the closing segment a length like the others.
    if (m_closed && !m_control.empty())
        m_computed.push_back(m_control.front());
}

void CMotionPath::ComputeSmooth()
{
    const size_t n = m_control.size();
    if (n == 0)
        return;
    if (!m_closed)
        m_computed.push_back(m_control.front());
    // Curves around P1 .. P(n-2) when open, around P1 .. Pn (= P0) when closed.
    const size_t lastCurve = m_closed ? n : (n >= 2 ? n - 2 : 0);
    // The indices wrap for closed paths: with 3 points, i = 3 curves around point 0, between
    // points 2 and 1. An open path of 4 points curves around points 1 and 2, and one of 2 points
    // has no curve.
    for (size_t i = 1; i <= lastCurve; ++i) {
        const PathPoint& previous = m_control[(i - 1) % n];
        const PathPoint& control = m_control[i % n];
        const PathPoint& following = m_control[(i + 1) % n];
        Subdivide(m_precision, Midpoint(previous, control), control, Midpoint(control, following));
    }
    if (!m_closed)
        m_computed.push_back(m_control.back());
    else if (!m_computed.empty())
        m_computed.push_back(m_computed.front());
}

// Halves a quadratic curve recursively. It adds only inner points, in order from start to end, so
// the caller supplies the ends.
void CMotionPath::Subdivide(int32_t depth, const PathPoint& start, const PathPoint& control, const PathPoint& end)
{
    if (depth == 0)
        return;
    // The curve's point at its halfway parameter: for x values 0, 10 and 10 it is (0 + 20 + 10) /
    // 4 = 7.5.
    const PathPoint middle{(start.x + 2.0f * control.x + end.x) / 4.0f, (start.y + 2.0f * control.y + end.y) / 4.0f,
                           (start.speed + 2.0f * control.speed + end.speed) / 4.0f};
    if (DistanceSquared(control, start) > kSplitDistanceSquared)
        Subdivide(depth - 1, start, Midpoint(start, control), middle);
    m_computed.push_back(middle);
    if (DistanceSquared(control, end) > kSplitDistanceSquared)
        Subdivide(depth - 1, middle, Midpoint(control, end), end);
}

// Over the computed points in place: a warm path recomputes without allocating.
void CMotionPath::ComputeLengths()
{
    m_distance.clear();
    m_length = 0.0f;
    m_time = 0.0f;
    for (size_t i = 0; i < m_computed.size(); ++i)
        AddSegment(i);
}

// Must be called with i rising by one from 0, since each distance builds on the running length.
// Index 0 resets the totals, as the first point has no segment before it.
void CMotionPath::AddSegment(size_t i)
{
    if (i == 0) {
        m_distance.assign(1, 0.0f);
        m_length = 0.0f;
        m_time = 0.0f;
        return;
    }
    const PathPoint& a = m_computed[i - 1];
    const PathPoint& b = m_computed[i];
    const float d = std::sqrt(DistanceSquared(b, a));
    m_length += d;
    m_distance.push_back(m_length);
    // Time is length over the mean speed of the two ends, as a percentage: 50 units at speed 200
    // add 25.
    m_time += d / ((a.speed + b.speed) / 2.0f / 100.0f);
}
