#pragma once
// What the player bodies' code shares: the element reads and writes of its per-segment arrays,
// built-in variables of the companions it reaches through a target (an instance id, or an object
// index for every instance of it), and the palette colour a colour word selects.
#include <cstdint>

#include "core/counted_array.h"
#include "core/value_convert.h"
#include "game/foundation/game_calls.h"

namespace player_bodies {

// The closed loop the pick-ups' shapes circle on (path asset path_ghostbody), at 6 a step, going
// on past its end.
constexpr int32_t path_ghostbody = 3;
constexpr double kLoopSpeed = 6.0;
constexpr int32_t kPathContinue = 2;

// array[index] of self.
inline double At(GameCode& code, int32_t array, double index) { return Cell_ElementReal(code.Var(array), Element(index)); }
inline void SetAt(GameCode& code, int32_t array, double index, double value)
{
    Cell_SetElement(code.Var(array), Element(index), value);
}
inline void AddAt(GameCode& code, int32_t array, double index, double delta)
{
    SetAt(code, array, index, At(code, array, index) + delta);
}

// A built-in variable of the first instance the target reaches; 0 when it reaches none.
double TargetBuiltin(double target, const GameLinkName& variable, int32_t packedIndex = NoArrayIndex);
// Writes a built-in variable on every instance the target reaches; a target that reaches none
// is the runtime's error "Unable to find any instance for object index '%d'".
void SetTargetBuiltin(double target, const GameLinkName& variable, double value, int32_t packedIndex = NoArrayIndex);

// Writes a text into a game variable of the instances the target names.
void SetTargetText(double target, int32_t slot, const char* text);

// The global colour of a colour word: "player2" and "player3" their own, anything else player1's.
double PlayerColour(const ScriptValue& word);

// Sets up the owner's ring of six trail colliders, each a new obj_body2 parked off the room.
void MakeColliderRing(GameCode& code);

// The push-out of the walls the active wall controller lists near the bodies: squares (flagging
// wall_collision on self when `flagSquares`), circles of radius 32 and 64, and triangles probed
// with half-size `triangleHalf`, by moveSpeed × room_speed × dt_steady per push.
void PushOutOfListedWalls(GameCode& code, bool flagSquares, double triangleHalf);

// Four probes one moveSpeed step to each side, in the order +x, -x, +y, -y, each from the
// position the one before left: a turret there pushes the body back by that step.
void PushOutOfTurrets(GameCode& code);

// The walk over the projectile controller's pooled projectiles listed in `listSlot` near the
// body: a mine of `popType` within 34 is popped in `popColour` and leaves the list; a mine of
// `harmType` within 2, or any other projectile nearer than the controller's size, runs `hurt`.
void WalkPooledProjectiles(GameCode& code, int32_t listSlot, int32_t popType, double popColour, int32_t harmType,
                           void (*hurt)(GameCode&));

// Whether collision_circle found an instance.
bool Found(const HeldValue& instance);

// The global colours of the three bodies.
double Player1Colour();
double Player2Colour();
double Player3Colour();

}  // namespace player_bodies
