/*
 * Holds the arithmetic that fixes the maths functions' exact results, for direct calls and
 * built-in handlers alike. The lengthdir pair turns degrees into float radians, scales the cosine
 * or sine, then drops tiny fractions. Nothing here keeps state, so calls may come in any order.
 */
#include "library/math_typed.h"

#include <cmath>

double abs_typed(double x) { return std::fabs(x); }

double sign_typed(double x)
{
    if (x < 0 || std::isnan(x))
        return -1.0;
    return x == 0 ? 0.0 : 1.0;
}

double cos_typed(double x)
{
    const double c = std::cos(x);
    return std::fabs(c) < static_cast<double>(kMathTrigSnap) ? 0.0 : c;
}

float Math_TrigSnap(float x) { return std::fabs(x) < kMathTrigSnap ? 0.0f : x; }

float Math_DegreesToRadiansF(float degrees)
{
    return static_cast<float>(static_cast<double>(degrees) * kMathPiFloat / 180.0);
}

float point_direction_typed(float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    // Vertical directions are answered exactly, without atan2; two equal points give 0.
    if (dx == 0.0f) {
        if (dy > 0.0f)
            return 270.0f;
        return dy < 0.0f ? 90.0f : 0.0f;
    }
    const float a = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / kMathPiFloat);
    // With y down, atan2 grows clockwise, so the sense is reversed: dx = 1, dy = -1 gives a = -45
    // and the result 45.
    return a <= 0.0f ? -a : 360.0f - a;
}

namespace {

// Drops the fractional part of r when it is below the snap in magnitude.
float FractionSnap(float r)
{
    const float whole = std::trunc(r);
    // Only values just past an integer change: 5.00005 becomes 5, while 4.99995 stays.
    return std::fabs(r - whole) < kMathFractionSnap ? whole : r;
}

}  // namespace

float lengthdir_x_typed(float length, float direction)
{
    const float c = static_cast<float>(std::cos(static_cast<double>(Math_DegreesToRadiansF(direction))));
    return FractionSnap(c * length);
}

float lengthdir_y_typed(float length, float direction)
{
    const float s = static_cast<float>(std::sin(static_cast<double>(Math_DegreesToRadiansF(direction))));
    return FractionSnap(-(s * length));
}

float Math_FloorF(float x) { return std::floor(x); }

double Math_RoundToInt32(double x)
{
    const double r = std::nearbyint(x);  // the default rounding mode: to nearest, ties to even
    // NaN fails both tests and falls to the last return.
    if (r >= -2147483648.0 && r <= 2147483647.0)
        return static_cast<double>(static_cast<int32_t>(r));
    return -2147483648.0;
}

float Math_AngleDifference(float a, float b)
{
    float d = a - b;
    d = std::fmod(d, 360.0f);
    // Adding 540 makes the value positive: 350 and 10 give 340, 880, 160, then -20. A difference
    // of 180 comes out as -180.
    d = std::fmod(d + 540.0f, 360.0f);
    return d - 180.0f;
}
