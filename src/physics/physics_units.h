#pragma once
// Conversions between room units (pixels, degrees anticlockwise on the screen) and the library's
// (metres, radians). Every product and quotient is computed in double precision and stored as a
// single-precision float, as the library keeps its values.
#include <cmath>

// Pi as the single-precision value 3.1415927410125732.
constexpr double kPhysicsPi = static_cast<double>(3.14159265358979323846f);

inline float PhysicsF(double value) { return static_cast<float>(value); }
// 1 / scale: pixels per metre.
inline float Physics_PixelsPerMetre(float scale) { return PhysicsF(1.0 / static_cast<double>(scale)); }
inline float Physics_DegreesToRadians(double degrees) { return PhysicsF(PhysicsF(degrees * kPhysicsPi) / 180.0); }
inline float Physics_RadiansToDegrees(double radians) { return PhysicsF(PhysicsF(radians * 180.0) / kPhysicsPi); }
inline bool Physics_Finite(float value) { return std::isfinite(value); }
