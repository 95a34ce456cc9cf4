#pragma once
// What the turret entries share: the state words, the palette colours, the position of the body a
// target names and the volley and fade rules several turrets repeat.
#include <cstdint>

#include "game/foundation/game_calls.h"

namespace turret_code {

bool StateIs(const char* word);
// A palette colour (palette_colours.h position) as the global holds it now.
double Colour(int32_t position);

// Whether the target (an object index or an instance id) reaches a live instance.
bool TargetExists(GameCode& code, double target);
// x and y of the instance a target names (of the object's first instance); 0 when there is none.
double TargetX(double target);
double TargetY(double target);
// point_direction and point_distance from self to the target's position.
double DirectionTo(GameCode& code, double target);
double DistanceTo(GameCode& code, double target);

// The muzzle: `length` pixels from the centre along `angle`.
double MuzzleX(GameCode& code, double length, double angle);
double MuzzleY(GameCode& code, double length, double angle);

// An alarm set to a number of steps (the alarm keeps the nearest whole number).
void SetAlarm(GameCode& code, int32_t alarm, double steps);
double RoomSpeed(GameCode& code);

// obj_screenShake at self with alarm[0] 6 and shakeAmt 2, its id kept in `f`.
void ShortShake(GameCode& code);

// The even-shot, four-way and spin-burst fade: alpha rises by `rise` below 1 and falls by `fall`
// while the level is complete.
void Fade(GameCode& code, int32_t alphaSlot, double rise, double fall);

// The base disc and barrel most turrets draw: a filled circle of radius 32 in turretBaseColor and a
// 10-pixel line to `length` along `direction` in turretColor.
void DrawBodyAndBarrel(GameCode& code, double fromX, double fromY);

}  // namespace turret_code
