#pragma once
// The arithmetic behind the instance's motion setters (CInstance::SetDirection and the rest, in
// instance_motion.cpp). Everything is single precision.

// A value within 0.0001 of a whole number becomes that number (never -0).
float Motion_SnapToWhole(float value);

// An angle in degrees brought into [0, 360): for angles below 2^27 in size exactly where adding
// or subtracting whole turns would end; larger ones by the exact remainder, infinite ones NaN.
float Motion_WrapDegrees(float degrees);
