#pragma once
// What the bars turning about a pivot share (obj_line_enemy_end, obj_line_enemy_center and
// obj_line_end_2): the pivot's aim in the first three steps, the turn of `dir` kept within -360 to
// 360, the wait for the level timer and their drawing.
#include "game/foundation/game_calls.h"

namespace turning_bars {

enum class Shape { FromEnd, ThroughCentre };

// Create of obj_line_enemy_end and obj_line_enemy_center.
void CreateBar(GameCode& code);
// Step of those two: the aim, the hastening circle, the turn, the fade and the creep.
void StepBar(GameCode& code);
// Draw of those two.
void DrawBar(GameCode& code, Shape shape);

// While count < 3: count += 1 and the heading points at obj_player when it exists.
void InitialAim(GameCode& code);
// dir += rot, image_angle := dir, then dir above 360 drops by 360 and dir below -360 rises by it.
void Turn(GameCode& code);
// active := 1 once the level timer has passed 60.
void WaitForLevelTimer(GameCode& code);
// The hazard colour and alpha, then the bar of `length` along dir (and back along dir - 180 for
// the centred shape), 5 wide.
void DrawColourAndBar(GameCode& code, Shape shape);
// A one-pixel tick across the ring of radius `radius`, from radius + 4 to radius - 4 at dir - 180.
void DrawTick(GameCode& code, double outer, double inner);
// The pivot ring (radius 20, 3 wide, 64 segments) and its tick from 24 to 16.
void DrawPivotRing(GameCode& code);

}  // namespace turning_bars
