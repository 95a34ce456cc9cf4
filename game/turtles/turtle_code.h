#pragma once
// What the turtle entries share: the corner probes and the separation of their collisions, the
// push-out, head-death and shell-break rules of their contacts with the player's bodies, the axis
// turn and the ring volley of their steps.
#include <cstdint>

#include "game/foundation/game_calls.h"

namespace turtle_code {

struct Rect {
    double x1, y1, x2, y2;
};

bool RoosterExists(GameCode& code);
bool GameActive();

// An element of a one-dimensional array variable of self.
double ElementOf(GameCode& code, int32_t slot, double index);
void SetElementOf(GameCode& code, int32_t slot, double index, double value);

// What a corner probe's hit sets after the direction.
enum class ProbeHit {
    SpeedAndBounce,       // speed, mode 3, counter 0
    TurnOnly,             // nothing more
    BounceAndMoveSpeed,   // mode 3, counter 0, moveSpeed 0.3
};
// The four corner probes against `object`, factor k: top-left, bottom-right, bottom-left and
// top-right, each hit pointing the turtle along its entry of `directions`.
void CornerProbes(GameCode& code, int32_t object, double k, const double (&directions)[4], ProbeHit hit,
                  double speed = 0);
// Two pixels away from other, the direction mirrored, other stopped and speed 1.
void Separate(GameCode& code);

// Every body of `bodyObject` stepped back out of `turtleObject` by its own moveSpeed times factor.
void PushOut(GameCode& code, int32_t bodyObject, int32_t turtleObject, double factor);
// The two tests of the head's death in the rectangle (what `player` names must overlap it).
void HeadDeath(GameCode& code, const Rect& centre);
// A second body in the rectangle breaks the turtle with one of the four death sounds (only where
// no rooster controller is, when `roosterQuiet`).
void ShellBreak(GameCode& code, const Rect& centre, bool roosterQuiet);
// The middle square of a two-by-two shell.
Rect MiddleSquare(GameCode& code);

// shellX and shellY from the current position, quarters 0 to 3.
void LayOutQuarters(GameCode& code);
double DistanceToPlayer(GameCode& code);
double DistanceHome(GameCode& code);
// The roaming state's four rules: home or away, the turn towards a far player, the charge and the
// backing off.
void Roam(GameCode& code);
// The returning state: a turn towards the goal every two seconds, roaming again within 150 pixels.
void Return(GameCode& code);
struct Bounds {
    double yMin, yMax, xMax, xMin;
};
// Outside mode 3, a top-left corner beyond a bound turns the turtle back in at `speed` (mode 3,
// counter 0); the tests run top, bottom, right, left and the last that holds decides.
void EdgeCheck(GameCode& code, const Bounds& bounds, double speed);

// panic 1, alarm 0 at one and a half seconds, the slow flicker and (where no rooster controller
// is) the rattle; a frozen panic also stops the turtle in mode 5.
void Panic(GameCode& code, bool freeze);
// The frenzy's speed 1 and, every half second of counter, a random axis turned away from the room
// edges.
void FrenzyTurn(GameCode& code);

// rand = ceil(random(2)), then a turn along x (rand 1) or y towards the point, compared with the
// top-left corner.
void AxisTurn(GameCode& code, double tx, double ty);
// Six obj_smallProjectile from the shell's centre at 0, 60, ..., 300 degrees, alarm 0 at
// room_speed x lifeSeconds.
void InstanceRing(GameCode& code, double lifeSeconds, double speed);

// One step of a colour cycle: the merge value runs by 0.005 towards its switch's end, turning
// back once it has passed 1 (without being pulled back) or fallen below 0 (put at 0.005).
void ColourCycle(GameCode& code, int32_t merge, int32_t turn);
// The four shell quarters in the wall colour: an unscored one as its inset square, a scored one
// as the outline of its whole cell until all four are scored.
void DrawQuarters(GameCode& code);

// The probes of a wall grid check, by wall shape: for the square (type 33) and for the two circles
// (types 1 and 2), the order of the right (0), left (1), down (2) and up (3) probes.
// The big turtle's sideways probes against a square lift their bottom edge by the step.
struct GridProbeOrder {
    int square[4];
    int circle[4];
    bool liftSquareSides;
};
constexpr GridProbeOrder kSmallTurtleProbes{{3, 0, 1, 2}, {0, 1, 2, 3}, false};
constexpr GridProbeOrder kBigTurtleProbes{{3, 0, 1, 2}, {0, 1, 2, 3}, true};
// The cells of self's block named by grid_x_mod and grid_y_mod (max_grid of them) from its cell
// of grid_size pixels, each inside the grid but for its last column and row given to the check.
void GridController(GameCode& code, GameScriptEntry check);
// The walls of the running layer's grid cell (column, row) that are in play, each tested with its
// probes against self's box moved by `ms`; a touch turns self away, pushes it back by `ms`, and
// sets moveSpeed to `ms`, counter 0 and mode 3. Without a wall controller, or for a cell outside
// its grid, nothing is tested.
void CheckGridCell(GameCode& code, double column, double row, const GridProbeOrder& order);

}  // namespace turtle_code
