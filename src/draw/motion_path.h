#pragma once
// A motion path: control points with speed factors (100 = normal speed), straight (a polyline
// through them) or smooth (quadratic curves rounded through them), open or closed. Every change
// rebuilds the computed points, whose running distances give the length and the position at a
// relative place 0..1 along the whole path. Appending a point rebuilds only what it changes (the end
// of a smooth path, the closing segment), with the same results as a whole rebuild.
#include <cstddef>
#include <cstdint>
#include <vector>


namespace PathKind {
constexpr int32_t Straight = 0;
constexpr int32_t Smooth = 1;
}  // namespace PathKind

constexpr int32_t kPathDefaultPrecision = 4;
constexpr int32_t kPathMaxPrecision = 8;

struct PathPoint {
    float x = 0.0f;
    float y = 0.0f;
    float speed = 0.0f;
};

class CMotionPath final {
public:
    // No points, straight, closed, precision 4. Copies take the points, kind, closed and precision.
    CMotionPath() = default;

    // Everything at once, as a path record holds it: the kind is kept as given (only 1 is smooth),
    // the precision clamped to 0..8.
    void Load(int32_t kind, bool closed, int32_t precision, std::vector<PathPoint> points);
    // Removes every point.
    void Clear();
    // Appends a control point; answers its index.
    int32_t AddPoint(float x, float y, float speed);
    // Puts the point at index 0..count, moving those from there on up by one; nothing otherwise.
    void InsertPoint(int32_t index, float x, float y, float speed);
    // Replaces or removes the point; nothing for an index out of range.
    void ChangePoint(int32_t index, float x, float y, float speed);
    void DeletePoint(int32_t index);
    // The control point, or a point of zeros for an index out of range.
    PathPoint GetPoint(int32_t index) const;
    // Any kind other than straight or smooth becomes straight.
    void SetKind(int32_t kind);
    void SetClosed(bool closed);
    // Clamped to 0..8.
    void SetPrecision(int32_t precision);
    // The control points in the opposite order (nothing with fewer than two).
    void Reverse();
    void Shift(float dx, float dy);
    // Appends copies of the other path's control points (the path itself may be given).
    void Append(const CMotionPath& other);
    // Mirror (x), flip (y), rotate (degrees) and rescale work about the centre of the bounding box
    // of the control points.
    void Mirror();
    void Flip();
    void Rotate(float degrees);
    void Rescale(float xScale, float yScale);

    int32_t Count() const { return static_cast<int32_t>(m_control.size()); }
    int32_t Kind() const { return m_kind; }
    bool Closed() const { return m_closed; }
    int32_t Precision() const { return m_precision; }
    float Length() const { return m_length; }
    // The sum over the computed segments of length / (mean speed / 100).
    float Time() const { return m_time; }
    const std::vector<PathPoint>& ComputedPoints() const { return m_computed; }

    double GetLength() const { return m_length; }
    // (0, 0) at speed 100 without points; the first point at t <= 0, the last at t >= 1, else
    // interpolated along the segment that holds length x t.
    void GetPosition(float t, float& x, float& y, float& speed) const;
    float GetX(float t) const;
    float GetY(float t) const;
    float GetSpeed(float t) const;

    // A line strip in the current draw colour through round(length / 4) + 1 evenly spaced
    // positions. Relative (absolute false): shifted so the start lies at (x, y); absolute: at the
    // path's own coordinates offset by (x, y). Nothing for a path shorter than 2.
    void Draw(float x, float y, bool absolute) const;

private:
    // The first curve of a smooth path is the one around P1.
    static constexpr size_t kFirstCurve = 1;
    void Recompute();
    // Keeps the computed points before control point `first` and rebuilds the rest.
    void RecomputeStraightFrom(size_t first);
    // Keeps the computed points of the curves before `firstCurve` and rebuilds from there (a whole
    // rebuild from kFirstCurve, or when the curves before it were not all built).
    void RecomputeFromCurve(size_t firstCurve);
    void Subdivide(int32_t depth, const PathPoint& start, const PathPoint& control, const PathPoint& end);
    // Keeps the distances and times of the computed points before `first` and extends them over the rest.
    void ComputeLengthsFrom(size_t first);
    // Extends the distances and totals by computed point i, the points before it done already
    // (point 0 starts them afresh).
    void AddSegment(size_t i);
    void Centre(float& cx, float& cy) const;
    // GetPosition with the segment search starting at `segment` (no later than the segment that holds
    // length x t), which is left at that segment.
    void PositionFrom(float t, size_t& segment, float& x, float& y, float& speed) const;

    std::vector<PathPoint> m_control;
    std::vector<PathPoint> m_computed;
    std::vector<float> m_distance;   // per computed point: polyline length from the first one
    std::vector<float> m_elapsed;    // per computed point: the time from the first one
    std::vector<size_t> m_curveStart;   // smooth paths: index i - 1 holds where curve i's points begin
    int32_t m_kind = PathKind::Straight;
    bool m_closed = true;
    int32_t m_precision = kPathDefaultPrecision;
    float m_length = 0.0f;
    float m_time = 0.0f;
};
