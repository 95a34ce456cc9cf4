/*
 * Turns a path's control points into a polyline and answers positions along it. An edit changes
 * the control points or a setting and then rebuilds m_computed, from which the running distances,
 * the times and the two totals follow. A lookup turns a place 0..1 into a distance and finds the
 * segment that holds it. m_distance and m_elapsed run index for index with m_computed, so whatever
 * changes the computed points must bring them up to date before a position is asked for. Lookups
 * and drawing read the computed points, not the control points.
 */
#include "draw/motion_path.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/primitive_batcher.h"
#include "graphics/user_primitive.h"

namespace {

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

void CMotionPath::Load(int32_t kind, bool closed, int32_t precision, std::vector<PathPoint> points)
{
    m_kind = kind;
    m_closed = closed;
    // Each curve gives up to 2^precision - 1 points: a record's precision is held to the range
    // the setter allows.
    m_precision = std::clamp(precision, 0, kPathMaxPrecision);
    m_control = std::move(points);
    Recompute();
}

void CMotionPath::Clear()
{
    m_control.clear();
    Recompute();
}

int32_t CMotionPath::AddPoint(float x, float y, float speed)
{
    // Only the end of the path changes: the planners and the level spawns append point after point,
    // so the computed points before the change are kept and the rest rebuilt from there, with the
    // same arithmetic as a whole rebuild.
    const size_t before = m_control.size();
    m_control.push_back({x, y, speed});
    // With five points P0..P4 before, the rebuild starts at curve 4, around P4, as that is the
    // first to have the new P5 as a neighbour.
    if (m_kind == PathKind::Smooth) {
        // Curves up to P(before - 2) read no point past P(before - 1), and none wraps round.
        RecomputeFromCurve(before >= 2 ? before - 1 : kFirstCurve);
    } else if (!m_closed) {
        // The planners' paths: one segment more at the end.
        m_computed.push_back(m_control.back());
        AddSegment(m_computed.size() - 1);
    } else {
        // The old closing copy of P0 stood at index `before`. It is cut off, then the new point
        // and a fresh copy go in: P0 P1 P2 P0 keeps three points and becomes P0 P1 P2 P3 P0.
        RecomputeStraightFrom(before);
    }
    return Count() - 1;
}

void CMotionPath::InsertPoint(int32_t index, float x, float y, float speed)
{
    if (index < 0 || index > Count())
        return;
    m_control.insert(m_control.begin() + index, PathPoint{x, y, speed});
    Recompute();
}

void CMotionPath::ChangePoint(int32_t index, float x, float y, float speed)
{
    if (index < 0 || index >= Count())
        return;
    m_control[static_cast<size_t>(index)] = {x, y, speed};
    Recompute();
}

void CMotionPath::DeletePoint(int32_t index)
{
    if (index < 0 || index >= Count())
        return;
    m_control.erase(m_control.begin() + index);
    Recompute();
}

PathPoint CMotionPath::GetPoint(int32_t index) const
{
    if (index < 0 || index >= Count())
        return {};
    return m_control[static_cast<size_t>(index)];
}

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

void CMotionPath::Shift(float dx, float dy)
{
    for (PathPoint& p : m_control) {
        p.x += dx;
        p.y += dy;
    }
    Recompute();
}

void CMotionPath::Append(const CMotionPath& other)
{
    if (other.m_control.empty())
        return;
    const std::vector<PathPoint> added = other.m_control;   // the path may be appended to itself
    m_control.insert(m_control.end(), added.begin(), added.end());
    Recompute();
}

void CMotionPath::Centre(float& cx, float& cy) const
{
    // The bounds start inside out, so the first point replaces them. Without points they cancel to
    // a centre of (0, 0).
    float minX = 1e8f, maxX = -1e8f, minY = 1e8f, maxY = -1e8f;
    for (const PathPoint& p : m_control) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    cx = (minX + maxX) / 2.0f;
    cy = (minY + maxY) / 2.0f;
}

void CMotionPath::Mirror()
{
    float cx = 0.0f, cy = 0.0f;
    Centre(cx, cy);
    for (PathPoint& p : m_control)
        p.x = 2.0f * cx - p.x;
    Recompute();
}

void CMotionPath::Flip()
{
    float cx = 0.0f, cy = 0.0f;
    Centre(cx, cy);
    for (PathPoint& p : m_control)
        p.y = 2.0f * cy - p.y;
    Recompute();
}

void CMotionPath::Rotate(float degrees)
{
    float cx = 0.0f, cy = 0.0f;
    Centre(cx, cy);
    const float theta = degrees * 3.1415927f / 180.0f;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    for (PathPoint& p : m_control) {
        // Both offsets are taken before either coordinate is written, as each new one needs both
        // old ones. At 90 degrees a point 10 to the right of the centre (u = 10, v = 0) ends at cy
        // - 10, which is up where y grows downwards.
        const float u = p.x - cx;
        const float v = p.y - cy;
        p.x = cx + (c * u + s * v);
        p.y = cy + (c * v - s * u);
    }
    Recompute();
}

void CMotionPath::Rescale(float xScale, float yScale)
{
    float cx = 0.0f, cy = 0.0f;
    Centre(cx, cy);
    for (PathPoint& p : m_control) {
        p.x = cx + xScale * (p.x - cx);
        p.y = cy + yScale * (p.y - cy);
    }
    Recompute();
}

float CMotionPath::GetX(float t) const
{
    float x = 0.0f, y = 0.0f, speed = 0.0f;
    GetPosition(t, x, y, speed);
    return x;
}

float CMotionPath::GetY(float t) const
{
    float x = 0.0f, y = 0.0f, speed = 0.0f;
    GetPosition(t, x, y, speed);
    return y;
}

float CMotionPath::GetSpeed(float t) const
{
    float x = 0.0f, y = 0.0f, speed = 0.0f;
    GetPosition(t, x, y, speed);
    return speed;
}

void CMotionPath::Draw(float x, float y, bool absolute) const
{
    float startX = 0.0f, startY = 0.0f, speed = 0.0f;
    GetPosition(0.0f, startX, startY, speed);
    if (!absolute) {
        x -= startX;
        y -= startY;
    }
    // About one piece for each 4 units. A length of 10 gives 2.5, which nearbyint in its default
    // mode rounds to the even 2, so three vertices are drawn.
    const int32_t pieces = static_cast<int32_t>(std::nearbyint(m_length / 4.0f));
    if (pieces <= 0)
        return;
    Draw_PrimitiveBegin(kBatchLineStrip, -1);
    // The positions go forward along the path, so each one's segment search starts at the last one's.
    size_t segment = 0;
    for (int32_t j = 0; j <= pieces; ++j) {
        float px = 0.0f, py = 0.0f;
        PositionFrom(static_cast<float>(j) / static_cast<float>(pieces), segment, px, py, speed);
        Draw_Vertex(x + px, y + py);
    }
    Draw_PrimitiveEnd();
}

void CMotionPath::GetPosition(float t, float& x, float& y, float& speed) const
{
    size_t segment = 0;
    PositionFrom(t, segment, x, y, speed);
}

void CMotionPath::PositionFrom(float t, size_t& segment, float& x, float& y, float& speed) const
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
        size_t i = segment;
        // Stops at the last segment at the latest, so i + 1 stays a valid index. With distances 0,
        // 10, 30 and t = 0.5, the 15 units along pass 10 and settle on segment 1, a quarter of the
        // way through it.
        while (i + 2 < m_computed.size() && along >= m_distance[i + 1])
            ++i;
        // Left for the next call, which may reuse it only for an equal or greater t, since the
        // search does not go back.
        segment = i;
        const PathPoint& a = m_computed[i];
        const PathPoint& b = m_computed[i + 1];
        x = a.x;
        y = a.y;
        speed = a.speed;
        // Two computed points in the same place have equal distances; the test avoids a division
        // by zero and leaves the answer at the first of them.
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
    if (m_kind == PathKind::Smooth)
        RecomputeFromCurve(kFirstCurve);
    else
        RecomputeStraightFrom(0);
}

void CMotionPath::RecomputeStraightFrom(size_t first)
{
    m_curveStart.clear();
    m_computed.resize(first);
    m_computed.insert(m_computed.end(), m_control.begin() + static_cast<ptrdiff_t>(first), m_control.end());
    if (m_closed && !m_control.empty())
        m_computed.push_back(m_control.front());
    ComputeLengthsFrom(first);
}

void CMotionPath::RecomputeFromCurve(size_t firstCurve)
{
    const size_t n = m_control.size();
    // Curves around P1 .. P(n-2) when open, around P1 .. Pn (= P0) when closed.
    const size_t lastCurve = n == 0 ? 0 : m_closed ? n : (n >= 2 ? n - 2 : 0);
    size_t kept = 0;   // computed points whose distances stay
    // m_curveStart holds one entry per built curve. A start beyond the next unbuilt curve has
    // nothing to continue from, so it falls back to a whole rebuild.
    if (firstCurve <= kFirstCurve || firstCurve > m_curveStart.size() + 1) {
        firstCurve = kFirstCurve;
        m_computed.clear();
        m_curveStart.clear();
        if (n > 0 && !m_closed)
            m_computed.push_back(m_control.front());
    } else {
        // The curve after the last one built starts where the end point (open) or the closing copy stands.
        const size_t start = firstCurve - 1 < m_curveStart.size() ? m_curveStart[firstCurve - 1]
                             : m_computed.empty()                ? 0
                                                                 : m_computed.size() - 1;
        m_computed.resize(start);
        m_curveStart.resize(firstCurve - 1);
        kept = start;
    }
    for (size_t i = firstCurve; i <= lastCurve; ++i) {
        m_curveStart.push_back(m_computed.size());
        // The modulo matters for closed paths: with n = 4 the last curve, i = 4, lies around P0
        // between P3 and P1.
        const PathPoint& previous = m_control[(i - 1) % n];
        const PathPoint& control = m_control[i % n];
        const PathPoint& following = m_control[(i + 1) % n];
        // Neighbouring curves meet at the midpoint between their control points, but that joint is
        // not itself stored.
        Subdivide(m_precision, Midpoint(previous, control), control, Midpoint(control, following));
    }
    // An open path ends on its last control point; a closed one repeats its first computed point.
    // At precision 0 the curves add nothing, so a closed path may have no point to repeat.
    if (n > 0 && !m_closed)
        m_computed.push_back(m_control.back());
    else if (!m_computed.empty())
        m_computed.push_back(m_computed.front());
    ComputeLengthsFrom(kept);
}

// Halves the quadratic curve again and again. The left half goes in before the middle and the
// right half after it, which keeps the points in path order; start and end are not added. The
// references must not point into m_computed, since the push_back may move its storage.
void CMotionPath::Subdivide(int32_t depth, const PathPoint& start, const PathPoint& control, const PathPoint& end)
{
    if (depth == 0)
        return;
    // The curve's point at half way: start (0, 0), control (10, 0) and end (10, 10) give (7.5,
    // 2.5).
    const PathPoint middle{(start.x + 2.0f * control.x + end.x) / 4.0f, (start.y + 2.0f * control.y + end.y) / 4.0f,
                           (start.speed + 2.0f * control.speed + end.speed) / 4.0f};
    if (DistanceSquared(control, start) > kSplitDistanceSquared)
        Subdivide(depth - 1, start, Midpoint(start, control), middle);
    m_computed.push_back(middle);
    if (DistanceSquared(control, end) > kSplitDistanceSquared)
        Subdivide(depth - 1, middle, Midpoint(control, end), end);
}

// Over the computed points in place: a warm path recomputes without allocating.
void CMotionPath::ComputeLengthsFrom(size_t first)
{
    first = std::min({first, m_distance.size(), m_computed.size()});
    m_distance.resize(first);
    m_elapsed.resize(first);
    // The totals are taken up from the last kept entry, so the adding goes on with the same float
    // sums as a whole rebuild.
    m_length = first == 0 ? 0.0f : m_distance.back();
    m_time = first == 0 ? 0.0f : m_elapsed.back();
    for (size_t i = first; i < m_computed.size(); ++i)
        AddSegment(i);
}

void CMotionPath::AddSegment(size_t i)
{
    if (i == 0) {
        m_distance.assign(1, 0.0f);
        m_elapsed.assign(1, 0.0f);
        m_length = 0.0f;
        m_time = 0.0f;
        return;
    }
    const PathPoint& a = m_computed[i - 1];
    const PathPoint& b = m_computed[i];
    const float d = std::sqrt(DistanceSquared(b, a));
    m_length += d;
    m_distance.push_back(m_length);
    // The speed is the mean of the two ends as a share of 100: 50 units between speeds 150 and 250
    // have a mean of 200 and add 25 to the time.
    m_time += d / ((a.speed + b.speed) / 2.0f / 100.0f);
    m_elapsed.push_back(m_time);
}
