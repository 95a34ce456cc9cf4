#pragma once
// The motion of an instance: speed and direction kept consistent with the horizontal and vertical
// speeds, friction and gravity. Direction in degrees, counter-clockwise, 0 to the right.
// Everything is single precision.
class CInstance;

// A value within 0.0001 of a whole number becomes that number (never -0).
float Motion_SnapToWhole(float value);

// An angle in degrees brought into [0, 360): for angles below 2^27 in size exactly where adding
// or subtracting whole turns would end; larger ones by the exact remainder, infinite ones NaN.
float Motion_WrapDegrees(float degrees);

// Each setter stores the value, then derives the other pair (speed and direction from hspeed and
// vspeed, or the reverse) and marks the box dirty; an unchanged speed changes nothing.
void Instance_SetDirection(CInstance& instance, float degrees);
void Instance_SetSpeed(CInstance& instance, float speed);
void Instance_SetHspeed(CInstance& instance, float hspeed);
void Instance_SetVspeed(CInstance& instance, float vspeed);
// Adds `amount` in direction `degrees` to the speeds.
void Instance_AddMotion(CInstance& instance, float degrees, float amount);
// The motion pass's friction (towards speed 0, never past it) and then gravity.
void Instance_ApplyFrictionAndGravity(CInstance& instance);
// Speed and direction from hspeed and vspeed.
void Instance_UpdateSpeedDirection(CInstance& instance);
// hspeed and vspeed from speed and direction.
void Instance_UpdateHVSpeed(CInstance& instance);
