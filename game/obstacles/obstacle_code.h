#pragma once
// What the obstacles share: the distance tests on the two bodies, the orbit about the room centre,
// the current wall group's hold, the level's completion, the view limits of the lethal circles,
// their tick ring, and the outline drawing.
#include <cstdint>

#include "game/foundation/game_calls.h"
#include "game/lethal_lines/hazard_code.h"
#include "game/obstacles/obstacle_assets.h"

namespace obstacle_code {

enum class Side { Inside, Outside };

// point_distance from (cx, cy) to the first instance of a body object.
double DistanceFrom(GameCode& code, double cx, double cy, int32_t body);
// True when the body exists and stands strictly on that side of the circle about (cx, cy): a body
// on the rim, within the comparison epsilon, is on neither side.
bool BodyBeyond(GameCode& code, double cx, double cy, double radius, int32_t body, Side side);
// The head's reaction: player = obj_player, then player_death.
void HurtHead(GameCode& code);
void PopHardBody(GameCode& code);
// The two usual tests about self's position with radius rad.
void TestHead(GameCode& code, double radius, Side side);
void TestHardBody(GameCode& code, double radius, Side side);

// x and y := the point dist_from_center along rot about the room centre (rot 0 below the centre,
// 90 to its right).
void MoveOntoOrbit(GameCode& code);

// The current wall controller, current_wall[wall_controller] of the level controller; 0 when there
// is no level controller or the entry names no instance.
double CurrentWallController(GameCode& code);
// active_walls of the current wall controller += delta, when there is one.
void HoldWalls(GameCode& code, double delta);
// The level controller's state := "complete" (when there is one).
void SetLevelControllerComplete();
void SetGameStateComplete();

// The four view limits of the lethal circles, in their order: left and top at `radius` from the
// room origin, right and bottom at `radius` inside view 0's right and bottom edges.
void KeepInsideView(GameCode& code, double radius);
// rot += rot_grow, back by 360 above 360.
void TurnTicks(GameCode& code);
// The 30 ticks of width 2 from length_start to length_end, `i` counting in self's own variable.
void DrawTicks(GameCode& code);

// ksl_Script_draw_circle_width.
void DrawCircleWidth(GameCode& code, double x, double y, double radius, double width, double pieces);
// draw_set_alpha(alpha), draw_set_colour(bulletColor).
void SetAlphaAndBulletColour(GameCode& code);
// While gameState is "complete" and alpha > 0: alpha -= 1 / room_speed.
void FadeInDraw(GameCode& code);

}  // namespace obstacle_code
