#pragma once
// What the lethal lines and electric objects share: the bodies they test, the line family's fade
// and contact reactions, and the drawn bar through a point.
#include <cstdint>

#include "game/foundation/game_calls.h"
#include "game/lethal_lines/lethal_line_assets.h"

namespace hazard_code {

// True when global gameState is that state word (a value that is not a string is none).
bool GameStateIs(const char* word);

bool Exists(GameCode& code, int32_t object);
// The position of the first instance of a body object.
double BodyX(int32_t object);
double BodyY(int32_t object);
// point_distance / point_direction from self to the first instance of a body object.
double DistanceTo(GameCode& code, int32_t object);
double DirectionTo(GameCode& code, int32_t object);

double LengthdirX(GameCode& code, double length, double direction);
double LengthdirY(GameCode& code, double length, double direction);

// The line family's fade: down by 0.01 a step while the level is "complete", up otherwise.
void Fade(GameCode& code);
// True once the level controller's timer has passed 60 (no controller reads 0).
bool LevelTimerPassed();

// The three reactions: the head through player_death (the caller's `player` names the head), the
// hard body through hardbody_popcollision, and player2_collision_projectiles run on every
// obj_player2 and obj_gelShape_2, passing over those riding on the head when `spareRiders`.
void HitHead(GameCode& code);
void HitHardBody(GameCode& code);
void HitSecondBodies(GameCode& code, bool spareRiders);

// draw_set_colour of a global colour (its slot), then draw_set_alpha of self's alpha.
void SetColourAndAlpha(GameCode& code, int32_t colourSlot);
// A band of `width` from the point `length` along `angle` to the point `length` along angle - 180.
void DrawBarThrough(GameCode& code, double length, double angle, double width);

// One of snd_fader1 .. snd_fader9, chosen with equal chance.
HeldValue ChooseFaderSound(GameCode& code);

}  // namespace hazard_code
