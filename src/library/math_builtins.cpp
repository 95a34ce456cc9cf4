// The numeric built-ins of the maths library: integer parts, powers and logarithms, trigonometry
// in radians and degrees, plane and space geometry, clamp and lerp, the comparison epsilon and the
// value conversions real, int64 and ptr. Arguments read as floats give float results (computed
// from floats, stored as a 32-bit float in the real); see math_typed.h for the snap rules.
#include <cmath>

#include "core/argument_getters.h"
#include "core/error_report.h"
#include "core/value_compare.h"
#include "core/value_convert.h"
#include "library/math_library_rows.h"
#include "library/math_typed.h"

namespace {

double Real(const ScriptValue* arguments, int index) { return Arg_GetReal(arguments, index); }
float Float(const ScriptValue* arguments, int index) { return Arg_GetFloat(arguments, index); }
// Widening a float to double is exact, so the real holds the rounded 32-bit value and nothing
// finer.
void SetFloat(ScriptValue& result, float value) { result.SetReal(static_cast<double>(value)); }

// These handlers share their names with C library functions and hide them inside this namespace,
// which is why the library calls below are written with std::.
MATH_LIBRARY_HANDLER(abs) { result.SetReal(abs_typed(Real(arguments, 0))); }
// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Unlike floor and ceil, which
// stay in double, this result is confined to the int32 range.
MATH_LIBRARY_HANDLER(round) { result.SetReal(Math_RoundToInt32(Real(arguments, 0))); }
MATH_LIBRARY_HANDLER(floor) { result.SetReal(std::floor(Real(arguments, 0))); }
MATH_LIBRARY_HANDLER(ceil) { result.SetReal(std::ceil(Real(arguments, 0))); }
MATH_LIBRARY_HANDLER(sign) { result.SetReal(sign_typed(Real(arguments, 0))); }

MATH_LIBRARY_HANDLER(frac)
{
    // modf cuts toward zero, so the fraction keeps the sign of the argument: -2.5 gives -0.5. The
    // whole part is required by the call and then dropped.
    double whole = 0;
    result.SetReal(std::modf(Real(arguments, 0), &whole));
}

MATH_LIBRARY_HANDLER(sqrt)
{
    const double x = Real(arguments, 0);
    // NaN compares false here, so it passes to std::sqrt and comes back as NaN without a message.
    if (x < 0) {
        Error_ReportRuntime("Cannot apply sqrt to negative number.", false);
        result.SetReal(0.0);
        return;
    }
    result.SetReal(std::sqrt(x));
}

MATH_LIBRARY_HANDLER(sqr)
{
    const double x = Real(arguments, 0);
    result.SetReal(x * x);
}

MATH_LIBRARY_HANDLER(exp) { result.SetReal(std::exp(Real(arguments, 0))); }
// The logarithms have no range check of their own: 0 gives minus infinity and a negative argument
// gives NaN.
MATH_LIBRARY_HANDLER(ln) { result.SetReal(std::log(Real(arguments, 0))); }
// A quotient of two rounded natural logarithms, so its last bits can differ from those of
// std::log2.
MATH_LIBRARY_HANDLER(log2) { result.SetReal(std::log(Real(arguments, 0)) / std::log(2.0)); }
MATH_LIBRARY_HANDLER(log10) { result.SetReal(std::log10(Real(arguments, 0))); }

// The base comes first: logn(2, 8) divides ln 8 by ln 2, about 3.
MATH_LIBRARY_HANDLER(logn)
{
    const double n = Real(arguments, 0);
    const double x = Real(arguments, 1);
    result.SetReal(std::log(x) / std::log(n));
}

MATH_LIBRARY_HANDLER(power)
{
    const double x = Real(arguments, 0);
    const double n = Real(arguments, 1);
    result.SetReal(std::pow(x, n));
}

// f of a float argument in radians, as a snapped float.
template <double (*f)(double)>
MATH_LIBRARY_HANDLER(RadiansTrig)
{
    // The function runs in double and its result is rounded to float before the snap. The sine of
    // the float pi is about -8.7e-8, which the snap turns into 0. The arctan row uses this
    // template too, so tiny angles also become 0.
    SetFloat(result, Math_TrigSnap(static_cast<float>(f(static_cast<double>(Float(arguments, 0))))));
}

// f of a float argument in degrees (converted to float radians first), as a snapped float.
template <double (*f)(double)>
MATH_LIBRARY_HANDLER(DegreesTrig)
{
    // 90 degrees becomes the float 1.5707964, whose cosine, about -4.4e-8, snaps to 0. The tangent
    // of the same angle is finite, about -2.3e7, because the rounded angle is not exactly a
    // quarter turn.
    const float radians = Math_DegreesToRadiansF(Float(arguments, 0));
    SetFloat(result, Math_TrigSnap(static_cast<float>(f(static_cast<double>(radians)))));
}

// Uses the same float pi as the opposite conversion, so the rounding of pi cancels: the float
// arcsine of 1 is exactly half that pi and gives 90.
float RadiansToDegreesF(float radians) { return static_cast<float>(static_cast<double>(radians) * 180.0 / kMathPiFloat); }

// asin or acos of a float argument within -1..1; outside it the message and 0.
float InverseTrig(const ScriptValue* arguments, double (*f)(double), const char* message, bool degrees)
{
    // The range is tested after rounding to float, so 1.00000001 counts as 1 and is accepted. NaN
    // fails both comparisons and passes through the function as NaN.
    const float x = Float(arguments, 0);
    if (x < -1.0f || x > 1.0f) {
        Error_ReportRuntime(message, false);
        return 0.0f;
    }
    float r = static_cast<float>(f(static_cast<double>(x)));
    if (degrees)
        r = RadiansToDegreesF(r);
    // Snapping comes after the degree conversion, so the threshold applies in the unit that is
    // returned.
    return Math_TrigSnap(r);
}

// The std names are overload sets; each wrapper gives one double-only function whose address the
// trigonometry templates and InverseTrig can take.
double Asin(double x) { return std::asin(x); }
double Acos(double x) { return std::acos(x); }
double Atan(double x) { return std::atan(x); }
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Tan(double x) { return std::tan(x); }

constexpr const char* kArcsinError = "Error in function arcsin().";
constexpr const char* kArccosError = "Error in function arccos().";

MATH_LIBRARY_HANDLER(arcsin) { SetFloat(result, InverseTrig(arguments, Asin, kArcsinError, false)); }
MATH_LIBRARY_HANDLER(arccos) { SetFloat(result, InverseTrig(arguments, Acos, kArccosError, false)); }
MATH_LIBRARY_HANDLER(darcsin) { SetFloat(result, InverseTrig(arguments, Asin, kArcsinError, true)); }
MATH_LIBRARY_HANDLER(darccos) { SetFloat(result, InverseTrig(arguments, Acos, kArccosError, true)); }

// Cannot use DegreesTrig, which would convert the argument: here the argument is a ratio and only
// the result is an angle.
MATH_LIBRARY_HANDLER(darctan)
{
    const float r = static_cast<float>(std::atan(static_cast<double>(Float(arguments, 0))));
    SetFloat(result, Math_TrigSnap(RadiansToDegreesF(r)));
}

float Atan2F(const ScriptValue* arguments)
{
    const float y = Float(arguments, 0);
    const float x = Float(arguments, 1);
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

MATH_LIBRARY_HANDLER(arctan2) { SetFloat(result, Math_TrigSnap(Atan2F(arguments))); }
MATH_LIBRARY_HANDLER(darctan2) { SetFloat(result, Math_TrigSnap(RadiansToDegreesF(Atan2F(arguments)))); }

// Both conversions stay in double and take no snap, though pi is still the float value:
// degtorad(180) gives 3.1415927410125732.
MATH_LIBRARY_HANDLER(degtorad) { result.SetReal(Real(arguments, 0) * kMathPiFloat / 180.0); }
MATH_LIBRARY_HANDLER(radtodeg) { result.SetReal(Real(arguments, 0) * 180.0 / kMathPiFloat); }

MATH_LIBRARY_HANDLER(clamp)
{
    const double x = Real(arguments, 0);
    const double lo = Real(arguments, 1);
    const double hi = Real(arguments, 2);
    // The lower bound is applied first and the upper one last, so hi wins when the bounds are
    // reversed: x = 5, lo = 10, hi = 0 makes m 10 and the result 0. A NaN x fails the comparison
    // and is replaced by lo.
    const double m = x > lo ? x : lo;
    result.SetReal(hi < m ? hi : m);
}

MATH_LIBRARY_HANDLER(lerp)
{
    const double a = Real(arguments, 0);
    const double b = Real(arguments, 1);
    const double t = Real(arguments, 2);
    // t is not limited to 0..1, so values outside it extrapolate: a = 0, b = 10, t = 1.5 gives 15.
    result.SetReal(a + t * (b - a));
}

// The conversions read an array through its element [0][0], which may create that element: they
// work on a counted copy of the argument, so that the caller's record is never changed or dropped.
template <typename T>
T Converted(const ScriptValue& argument, T (*convert)(ScriptValue*))
{
    ScriptValue copy = ScriptValue::MakeUndefined();
    copy.InitCopy(argument);
    const T value = convert(&copy);
    // Balances the InitCopy above; the converted value is already held in its own local by now.
    copy.Release();
    return value;
}

MATH_LIBRARY_HANDLER(real) { result.SetReal(Converted(arguments[0], ScriptValue_ToReal)); }
// T follows the conversion function's return type, and the result is stored as an integer without
// passing through a real, which could not hold every 64-bit value exactly.
MATH_LIBRARY_HANDLER(int64) { result.SetInt64(Converted(arguments[0], ScriptValue_ToInt64)); }

MATH_LIBRARY_HANDLER(ptr)
{
    result.SetPointer(reinterpret_cast<void*>(Converted(arguments[0], ScriptValue_ToPointer)));
}

// The length of a vector of floats: sqrt of the float sum of squares, as a float.
float LengthF(float x, float y, float z = 0.0f)
{
    // The products and their sum are formed in double and rounded to float once, then the root is
    // rounded again; both roundings show in the final digits. The default z lets plane and space
    // callers share this: 3 and 4 give 25, then 5.
    const float squares = static_cast<float>(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                             static_cast<double>(z) * z);
    return static_cast<float>(std::sqrt(static_cast<double>(squares)));
}

MATH_LIBRARY_HANDLER(point_distance)
{
    // The differences are taken in float, so coordinates lose their finer digits before the
    // subtraction. The order is x1, y1, x2, y2.
    const float dx = Float(arguments, 2) - Float(arguments, 0);
    const float dy = Float(arguments, 3) - Float(arguments, 1);
    SetFloat(result, LengthF(dx, dy));
}

MATH_LIBRARY_HANDLER(point_distance_3d)
{
    // Each point takes three arguments in a row, so a coordinate's partner lies three places
    // further on.
    const float dx = Float(arguments, 3) - Float(arguments, 0);
    const float dy = Float(arguments, 4) - Float(arguments, 1);
    const float dz = Float(arguments, 5) - Float(arguments, 2);
    SetFloat(result, LengthF(dx, dy, dz));
}

MATH_LIBRARY_HANDLER(point_direction)
{
    // Shares the typed function with direct calls, so both routes give the same angle for the same
    // floats.
    SetFloat(result, point_direction_typed(Float(arguments, 0), Float(arguments, 1), Float(arguments, 2),
                                           Float(arguments, 3)));
}

MATH_LIBRARY_HANDLER(lengthdir_x) { SetFloat(result, lengthdir_x_typed(Float(arguments, 0), Float(arguments, 1))); }
MATH_LIBRARY_HANDLER(lengthdir_y) { SetFloat(result, lengthdir_y_typed(Float(arguments, 0), Float(arguments, 1))); }

MATH_LIBRARY_HANDLER(dot_product)
{
    // Computed wholly in double, unlike the normalised forms, which read their vectors as floats.
    result.SetReal(Real(arguments, 0) * Real(arguments, 2) + Real(arguments, 1) * Real(arguments, 3));
}

MATH_LIBRARY_HANDLER(dot_product_3d)
{
    result.SetReal(Real(arguments, 0) * Real(arguments, 3) + Real(arguments, 1) * Real(arguments, 4) +
                   Real(arguments, 2) * Real(arguments, 5));
}

MATH_LIBRARY_HANDLER(dot_product_normalised)
{
    const float x1 = Float(arguments, 0), y1 = Float(arguments, 1);
    const float x2 = Float(arguments, 2), y2 = Float(arguments, 3);
    const double dot = static_cast<double>(x1) * x2 + static_cast<double>(y1) * y2;
    // The dividend stays in double while both lengths are rounded floats, so parallel vectors can
    // miss 1 slightly. (3, 4) and (4, 3) give 24 / (5 * 5) = 0.96. A zero vector makes this 0 / 0,
    // which is NaN.
    result.SetReal(dot / (static_cast<double>(LengthF(x1, y1)) * LengthF(x2, y2)));
}

MATH_LIBRARY_HANDLER(dot_product_3d_normalised)
{
    const float x1 = Float(arguments, 0), y1 = Float(arguments, 1), z1 = Float(arguments, 2);
    const float x2 = Float(arguments, 3), y2 = Float(arguments, 4), z2 = Float(arguments, 5);
    const double dot = static_cast<double>(x1) * x2 + static_cast<double>(y1) * y2 + static_cast<double>(z1) * z2;
    result.SetReal(dot / (static_cast<double>(LengthF(x1, y1, z1)) * LengthF(x2, y2, z2)));
}

MATH_LIBRARY_HANDLER(math_set_epsilon)
{
    const double e = Real(arguments, 0);
    // Values outside 0 up to but not including 1, and NaN, leave the setting as it was. An exact 0
    // is stored as 1e-11, which is also what math_get_epsilon then answers.
    if (e >= 0 && e < 1)
        CoreSettings_Get().mathEpsilon = e == 0 ? 1e-11 : e;
}

MATH_LIBRARY_HANDLER(math_get_epsilon) { result.SetReal(CoreSettings_Get().mathEpsilon); }

MATH_LIBRARY_HANDLER(angle_difference)
{
    SetFloat(result, Math_AngleDifference(Float(arguments, 0), Float(arguments, 1)));
}

// Names the guarded instantiation for one handler and count; being a constant address, it can
// stand in the constexpr table below.
template <BuiltinHandler handler, int32_t needed>
constexpr BuiltinHandler Guarded = MathLibrary_WithArguments<handler, needed>;

// The count inside Guarded is the one checked at the call; the last column is only passed on at
// registration. The order of rows does not set the built-ins' ids, since Math_RegisterBuiltins
// finds rows by name, and a row whose name is absent from its order list is never entered.
constexpr MathLibraryRow kRows[] = {
    {"abs", Guarded<abs, 1>, 1},
    {"round", Guarded<round, 1>, 1},
    {"floor", Guarded<floor, 1>, 1},
    {"ceil", Guarded<ceil, 1>, 1},
    {"sign", Guarded<sign, 1>, 1},
    {"frac", Guarded<frac, 1>, 1},
    {"sqrt", Guarded<sqrt, 1>, 1},
    {"sqr", Guarded<sqr, 1>, 1},
    {"exp", Guarded<exp, 1>, 1},
    {"ln", Guarded<ln, 1>, 1},
    {"log2", Guarded<log2, 1>, 1},
    {"log10", Guarded<log10, 1>, 1},
    {"sin", Guarded<RadiansTrig<Sin>, 1>, 1},
    {"cos", Guarded<RadiansTrig<Cos>, 1>, 1},
    {"tan", Guarded<RadiansTrig<Tan>, 1>, 1},
    {"arcsin", Guarded<arcsin, 1>, 1},
    {"arccos", Guarded<arccos, 1>, 1},
    {"arctan", Guarded<RadiansTrig<Atan>, 1>, 1},
    {"arctan2", Guarded<arctan2, 2>, 2},
    {"dsin", Guarded<DegreesTrig<Sin>, 1>, 1},
    {"dcos", Guarded<DegreesTrig<Cos>, 1>, 1},
    {"dtan", Guarded<DegreesTrig<Tan>, 1>, 1},
    {"darcsin", Guarded<darcsin, 1>, 1},
    {"darccos", Guarded<darccos, 1>, 1},
    {"darctan", Guarded<darctan, 1>, 1},
    {"darctan2", Guarded<darctan2, 2>, 2},
    {"degtorad", Guarded<degtorad, 1>, 1},
    {"radtodeg", Guarded<radtodeg, 1>, 1},
    {"power", Guarded<power, 2>, 2},
    {"logn", Guarded<logn, 2>, 2},
    {"clamp", Guarded<clamp, 3>, 3},
    {"lerp", Guarded<lerp, 3>, 3},
    {"real", Guarded<real, 1>, 1},
    {"int64", Guarded<int64, 1>, 1},
    {"ptr", Guarded<ptr, 1>, 1},
    {"point_distance", Guarded<point_distance, 4>, 4},
    {"point_direction", Guarded<point_direction, 4>, 4},
    {"lengthdir_x", Guarded<lengthdir_x, 2>, 2},
    {"lengthdir_y", Guarded<lengthdir_y, 2>, 2},
    {"point_distance_3d", Guarded<point_distance_3d, 6>, 6},
    {"dot_product", Guarded<dot_product, 4>, 4},
    {"dot_product_normalised", Guarded<dot_product_normalised, 4>, 4},
    {"dot_product_3d", Guarded<dot_product_3d, 6>, 6},
    {"dot_product_3d_normalised", Guarded<dot_product_3d_normalised, 6>, 6},
    {"math_set_epsilon", Guarded<math_set_epsilon, 1>, 1},
    {"math_get_epsilon", math_get_epsilon, 0},
    // Registered with one argument; reads two.
    {"angle_difference", Guarded<angle_difference, 2>, 1},
};

}  // namespace

// The answer points into the static table, so it stays valid for the whole run.
MathLibraryRows MathBuiltins_Rows() { return MathLibrary_RowsOf(kRows); }
