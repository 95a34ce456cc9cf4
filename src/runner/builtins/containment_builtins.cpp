/*
 * Answers whether a point or an axis-aligned rectangle lies in a rectangle, triangle or circle.
 * Each handler copies its arguments into a Floats, returns with `result` untouched when too few
 * came, and otherwise writes the answer as a real. Containment_PointInTriangle does the triangle
 * arithmetic for both the point and the rectangle form. The tests share no state; the registering
 * function at the end hands their names to the registry in one table.
 */
#include "runner/builtins/containment_builtins.h"

#include <cmath>
#include <utility>

#include "core/argument_getters.h"
#include "core/builtin_registry.h"
#include "runner/builtins/game_registrar.h"

namespace {

using Args = ScriptValue*;

constexpr double kDisjoint = 0.0;
constexpr double kInside = 1.0;
constexpr double kOverlapping = 2.0;

// The arguments as floats; a call with fewer than `count` arguments reads none and does nothing.
template <int Count>
struct Floats {
    // Stays all zeros when `read` is false, so a handler must test `read` before it uses the
    // values.
    float v[Count];
    bool read;
    // Arguments beyond Count are ignored, since the test is at least Count and not exactly Count.
    Floats(int32_t argc, const ScriptValue* args) : v{}, read(argc >= Count)
    {
        if (read) {
            for (int i = 0; i < Count; ++i)
                v[i] = Arg_GetFloat(args, i);
        }
    }
};

struct Box {
    float minX, minY, maxX, maxY;
    // The edges belong to the box. It relies on min not exceeding max, which Normalised provides;
    // a NaN coordinate fails the comparisons and is not held.
    bool Holds(float x, float y) const { return x >= minX && x <= maxX && y >= minY && y <= maxY; }
};

// Sorts x and y separately, so two opposite corners may come in either order: (10, 0, 2, 5)
// becomes (2, 0, 10, 5).
Box Normalised(float x1, float y1, float x2, float y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    return {x1, y1, x2, y2};
}

void point_in_rectangle(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const Floats<6> a(argc, args);
    if (!a.read)
        return;
    const auto [px, py, x1, y1, x2, y2] = a.v;
    // The corners are used as given: with x1 = 10 and x2 = 2 no px meets both conditions and the
    // answer is 0.
    result.SetReal(x1 <= px && px <= x2 && y1 <= py && py <= y2 ? 1.0 : 0.0);
}

void point_in_triangle(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const Floats<8> a(argc, args);
    if (!a.read)
        return;
    const auto [px, py, x1, y1, x2, y2, x3, y3] = a.v;
    result.SetReal(Containment_PointInTriangle(px, py, x1, y1, x2, y2, x3, y3) ? 1.0 : 0.0);
}

void point_in_circle(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const Floats<5> a(argc, args);
    if (!a.read)
        return;
    const auto [px, py, cx, cy, r] = a.v;
    const float dx = px - cx;
    const float dy = py - cy;
    // Compares the distance itself, not its square, so a negative radius contains nothing. Offsets
    // 3 and 4 give distance 5, which a radius of 5 still includes.
    result.SetReal(r >= std::sqrt(dx * dx + dy * dy) ? 1.0 : 0.0);
}

void rectangle_in_rectangle(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const Floats<8> a(argc, args);
    if (!a.read)
        return;
    const Box source = Normalised(a.v[0], a.v[1], a.v[2], a.v[3]);
    const Box destination = Normalised(a.v[4], a.v[5], a.v[6], a.v[7]);
    // Each bool adds 0 or 1. A box is convex, so four corners inside the destination prove the
    // whole source inside.
    const int corners = destination.Holds(source.minX, source.minY) + destination.Holds(source.maxX, source.minY) +
                        destination.Holds(source.maxX, source.maxY) + destination.Holds(source.minX, source.maxY);
    if (corners == 4) {
        result.SetReal(kInside);
        return;
    }
    if (corners > 0) {
        result.SetReal(kOverlapping);
        return;
    }
    // No corner of the source inside: the two may still share points where the destination lies
    // inside the source or where they cross like a plus sign.
    const auto inBoth = [&](float x, float y) { return source.Holds(x, y) && destination.Holds(x, y); };
    // Catches a destination lying within a larger source: source 0..10 and destination 2..4 on
    // both axes have no source corner inside, yet overlap.
    bool hit = source.Holds(destination.minX, destination.minY) || source.Holds(destination.maxX, destination.minY) ||
               source.Holds(destination.maxX, destination.maxY) || source.Holds(destination.minX, destination.maxY);
    // Destination's upright edges against the source's level ones: source x 0..10, y 4..6 and
    // destination x 4..6, y 0..10 meet at (4, 4).
    for (float x : {destination.minX, destination.maxX})
        for (float y : {source.minY, source.maxY})
            hit = hit || inBoth(x, y);
    // The same cross with the roles exchanged, for a source that is the upright bar.
    for (float x : {source.minX, source.maxX})
        for (float y : {destination.minY, destination.maxY})
            hit = hit || inBoth(x, y);
    result.SetReal(hit ? kOverlapping : kDisjoint);
}

void rectangle_in_triangle(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const Floats<10> a(argc, args);
    if (!a.read)
        return;
    const auto [sx1, sy1, sx2, sy2, x1, y1, x2, y2, x3, y3] = a.v;
    const std::pair<float, float> rectangle[] = {{sx1, sy1}, {sx2, sy1}, {sx2, sy2}, {sx1, sy2}};
    int corners = 0;
    for (const auto& [x, y] : rectangle)
        corners += Containment_PointInTriangle(x, y, x1, y1, x2, y2, x3, y3);
    // A triangle is convex, so four corners inside mean the whole rectangle is. A corner exactly
    // on the edge between the second and third point does not count, which turns 1 into 2.
    result.SetReal(corners == 4 ? kInside : corners > 0 ? kOverlapping : kDisjoint);
}

void rectangle_in_circle(ScriptValue& result, CInstance*, CInstance*, int32_t argc, Args args)
{
    const Floats<7> a(argc, args);
    if (!a.read)
        return;
    const auto [sx1, sy1, sx2, sy2, cx, cy, r] = a.v;
    const auto squaredDistance = [cx = cx, cy = cy](float x, float y) {
        const float dx = x - cx;
        const float dy = y - cy;
        return dx * dx + dy * dy;
    };
    // The rectangle's point nearest the centre (the corners taken as given, not normalised).
    const float nx = std::fmin(std::fmax(sx1, cx), sx2);
    const float ny = std::fmin(std::fmax(sy1, cy), sy2);
    const float rr = r * r;
    // For a rectangle 0..10 on both axes and centre (15, 5) the nearest point is (10, 5), at
    // squared distance 25, so radius 4 (16) is disjoint. A centre within the rectangle is its own
    // nearest point, at distance 0.
    if (rr < squaredDistance(nx, ny)) {
        result.SetReal(kDisjoint);
        return;
    }
    // The farthest point of a rectangle from any centre is a corner, so checking the four is
    // enough; a corner on the circle counts as inside.
    const bool whole = squaredDistance(sx1, sy1) <= rr && squaredDistance(sx2, sy1) <= rr &&
                       squaredDistance(sx2, sy2) <= rr && squaredDistance(sx1, sy2) <= rr;
    result.SetReal(whole ? kInside : kOverlapping);
}

}  // namespace

// Writes the point's offset from the first corner as b x first edge + a x second edge and solves
// for both weights with dot products. The divisor is the squared cross product of the edges, so
// clockwise and anticlockwise corners give the same answer.
bool Containment_PointInTriangle(float px, float py, float x1, float y1, float x2, float y2, float x3, float y3)
{
    const float e1x = x2 - x1, e1y = y2 - y1;
    const float e2x = x3 - x1, e2y = y3 - y1;
    const float wx = px - x1, wy = py - y1;
    const float d11 = e1x * e1x + e1y * e1y;
    const float d12 = e1x * e2x + e1y * e2y;
    const float d22 = e2x * e2x + e2y * e2y;
    const float d1w = e1x * wx + e1y * wy;
    const float d2w = e2x * wx + e2y * wy;
    // Edges on one line make the divisor 0 and the inverse infinite; the check below stops that
    // before it reaches the weights.
    const float inverse = 1.0f / (d11 * d22 - d12 * d12);
    if (!std::isfinite(inverse))
        return false;
    const float a = (d11 * d2w - d1w * d12) * inverse;   // weight of the second edge
    const float b = (d22 * d1w - d12 * d2w) * inverse;   // weight of the first edge
    // With corners (0,0), (4,0), (0,4), point (1,1) gives a = b = 16 x 4 / 256 = 0.25 and is
    // inside; (2,2) gives 0.5 + 0.5 = 1 and is outside.
    return a >= 0.0f && b >= 0.0f && a + b < 1.0f;
}

void Containment_RegisterBuiltins()
{
    // Each row's number equals the Count its handler gives Floats; change the two together, or the
    // handler may silently do nothing.
    static constexpr BuiltinRow kRows[] = {
        {"point_in_rectangle", point_in_rectangle, 6},
        {"point_in_triangle", point_in_triangle, 8},
        {"point_in_circle", point_in_circle, 5},
        {"rectangle_in_rectangle", rectangle_in_rectangle, 8},
        {"rectangle_in_triangle", rectangle_in_triangle, 10},
        {"rectangle_in_circle", rectangle_in_circle, 7},
    };
    Code_Function_RegisterRows(kRows);
}
