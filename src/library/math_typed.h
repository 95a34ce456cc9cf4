#pragma once
// The maths entries that compiled game code calls directly (plain arguments and results), and the
// precision rules of the maths built-ins that decide exact positions: angles convert with the
// 32-bit float value of pi, many results are computed from floats and stored as floats, and
// results very close to 0 (trigonometry) or just beyond an integer (lengthdir) are snapped.
#include <cstdint>

#include "core/value.h"

// The float value of pi, 3.1415927410125732, which every degree/radian conversion uses.
constexpr double kMathPiFloat = static_cast<double>(3.14159265358979323846f);
// Trigonometric results below this in magnitude become 0 (the float 9.99999974737875e-06).
constexpr float kMathTrigSnap = 0.00001f;
// lengthdir results whose fractional part is below this in magnitude lose it.
constexpr float kMathFractionSnap = 0.0001f;

double abs_typed(double x);
// -1 for x < 0 and for NaN, 0 for x == 0, else 1.
double sign_typed(double x);
// cos in double precision, snapped to 0 below 0.00001 in magnitude.
double cos_typed(double x);
// The direction from (x1, y1) to (x2, y2) in degrees 0..360, counter-clockwise, y down.
float point_direction_typed(float x1, float y1, float x2, float y2);
float lengthdir_x_typed(float length, float direction);
float lengthdir_y_typed(float length, float direction);
// As the built-ins min and max over the n values: a copy of the winning value written into
// result (the real 0 when n is 0). Answers result.
ScriptValue* min_typed(ScriptValue* result, int32_t n, ScriptValue** values);
ScriptValue* max_typed(ScriptValue* result, int32_t n, ScriptValue** values);

// floor of a 32-bit float, for the room layer and room drawing code.
float Math_FloorF(float x);

// The rules behind the built-ins, shared with their tests.
// round: to the nearest integer through int32, ties to even; outside int32 (or NaN) -2147483648.
double Math_RoundToInt32(double x);
// A float result with the trigonometric snap applied.
float Math_TrigSnap(float x);
// Degrees to radians as a float: x * pi / 180 with the float pi.
float Math_DegreesToRadiansF(float degrees);
// angle_difference: (a - b) brought into -180..180 in float steps.
float Math_AngleDifference(float a, float b);
