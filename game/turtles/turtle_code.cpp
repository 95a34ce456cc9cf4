/*
 * Supplies the building blocks that a turtle's events put together: probing for collisions,
 * pushing or killing the player's bodies, roaming, returning, panicking, drawing, and bouncing off
 * the wall grid. Everything is kept in instance slots reached through GameCode, and mode selects
 * the behaviour: 0 roams, 1 charges, 2 is frenzy, 3 bounces, 4 returns and 5 stands frozen. The
 * slot counter times these modes in steps, and whoever starts a bounce clears it. The quarter
 * corners that DrawQuarters reads come from LayOutQuarters, which has to run again after the
 * turtle moves. Loops count in the shared slot i, so code called from inside such a loop must
 * leave it alone.
 */
#include "game/turtles/turtle_code.h"

#include <cmath>
#include <optional>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/level_flow/level_layers.h"
#include "game/path_enemies/enemy_code.h"
#include "game/turtles/turtle_assets.h"
#include "script/with_iterator.h"

namespace turtle_code {

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;

// The collision functions return an instance id, or a negative value when nothing is hit, so a
// positive number means a hit.
bool Found(const HeldValue& result) { return result.Real() > 0.5; }

}  // namespace

bool RoosterExists(GameCode& code) { return code.Call(fn::instance_exists, obj::obj_control_rooster).True(); }

bool GameActive() { return Cell_TextIs(Global_Cell(global_slot::gameState), "active"); }

double ElementOf(GameCode& code, int32_t slot, double index) { return Cell_ElementReal(code.Var(slot), Element(index)); }

void SetElementOf(GameCode& code, int32_t slot, double index, double value)
{
    Cell_SetElement(code.Var(slot), Element(index), value);
}

// Tests four points of a square k quarters wide and reacts to each hit by its direction entry.
// With a k of 2 and quarters of 64, the points lie 128 pixels apart.
void CornerProbes(GameCode& code, int32_t object, double k, const double (&directions)[4], ProbeHit hit, double speed)
{
    const double s = code.Real(slot::shellSize);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    // The order is top left, bottom right, bottom left, top right, and the directions table must
    // follow it. The loop does not stop at a hit, so with several corners touching the last one
    // decides the direction.
    const double probes[4][2] = {{x, y}, {x + k * s, y + k * s}, {x, y + k * s}, {x + k * s, y}};
    for (int probe = 0; probe < 4; ++probe) {
        code.Line(probe + 1);
        if (!Found(code.Call(fn::collision_point, probes[probe][0], probes[probe][1], object, false, true))) continue;
        code.SetBuiltin(var::direction, directions[probe]);
        switch (hit) {
        case ProbeHit::SpeedAndBounce:
            // This case writes the built-in speed, which lasts until the step code next copies
            // moveSpeed over it. BounceAndMoveSpeed writes moveSpeed instead, so its 0.3 is what
            // gets copied.
            code.SetBuiltin(var::speed, speed);
            code.Set(slot::mode, 3.0);
            code.Set(slot::counter, 0.0);
            break;
        case ProbeHit::TurnOnly:
            break;
        case ProbeHit::BounceAndMoveSpeed:
            code.Set(slot::mode, 3.0);
            code.Set(slot::counter, 0.0);
            code.Set(slot::moveSpeed, 0.3);
            break;
        }
    }
}

void Separate(GameCode& code)
{
    code.Line(1);
    // The angle points from the other instance to this one, so the two steps of 2 pixels along it
    // move this turtle away. Slot i holds an angle here, not a loop count.
    code.Set(slot::i, code.Call(fn::point_direction, Builtin_Real(code.other, var::x), Builtin_Real(code.other, var::y),
                                code.BuiltinReal(var::x), code.BuiltinReal(var::y))
                          .value);
    code.Line(2);
    code.SetBuiltin(var::x, code.BuiltinReal(var::x) + code.Call(fn::lengthdir_x, 2, code.Var(slot::i)).Real());
    code.Line(3);
    code.SetBuiltin(var::y, code.BuiltinReal(var::y) + code.Call(fn::lengthdir_y, 2, code.Var(slot::i)).Real());
    code.Line(4);
    code.SetBuiltin(var::direction, -code.Real(slot::i));
    code.Line(5);
    Builtin_SetReal(code.other, var::speed, 0.0);
    code.Line(6);
    code.SetBuiltin(var::speed, 1);
}

// Pushes each instance of the body object, not just the one that raised the event. Inside the with
// block, code reads and writes the body, so moveSpeed, x and y are the body's own.
void PushOut(GameCode& code, int32_t bodyObject, int32_t turtleObject, double factor)
{
    for (WithBlock with(bodyObject, code.self, code.other); with.Active(); with.Next()) {
        const double m = code.Real(slot::moveSpeed) * factor;
        if (code.Call(fn::place_meeting, code.BuiltinReal(var::x) + m, code.BuiltinReal(var::y), turtleObject).True())
            code.SetBuiltin(var::x, code.BuiltinReal(var::x) - m);
        // This test starts from the x that the first one may have changed. A body that meets the
        // turtle on both sides is moved back again and ends where it began, so the push works at
        // the edges.
        if (code.Call(fn::place_meeting, code.BuiltinReal(var::x) - m, code.BuiltinReal(var::y), turtleObject).True())
            code.SetBuiltin(var::x, code.BuiltinReal(var::x) + m);
        if (code.Call(fn::place_meeting, code.BuiltinReal(var::x), code.BuiltinReal(var::y) + m, turtleObject).True())
            code.SetBuiltin(var::y, code.BuiltinReal(var::y) - m);
        if (code.Call(fn::place_meeting, code.BuiltinReal(var::x), code.BuiltinReal(var::y) - m, turtleObject).True())
            code.SetBuiltin(var::y, code.BuiltinReal(var::y) + m);
    }
}

namespace {

// Reads through `player` find nothing when it names no live instance: its stun and power-up then
// read as 0, its second body's state as no text, and the rectangle finds no head, so no test can
// hurt anyone.
bool HeadInRectangle(GameCode& code, const Rect& centre)
{
    return Found(code.Call(fn::collision_rectangle, centre.x1, centre.y1, centre.x2, centre.y2, code.Var(slot::player),
                           false, true));
}

}  // namespace

// Two separate ways for the head to die in the centre: the second body is free, whatever the
// power-up, or there is no power-up, whatever the second body does. A stunned player or an
// inactive game rules out both.
void HeadDeath(GameCode& code, const Rect& centre)
{
    const HeldValue player(code.Var(slot::player));
    const bool playerLive = code.Call(fn::instance_exists, player).True();
    code.Line(2);
    if (GameActive() && playerLive && Real_IsZero(Target_Real(player.Real(), slot::stun))) {
        const HeldValue second = Target_Get(player.Real(), slot::player2);
        const bool free = code.Call(fn::instance_exists, second).True() &&
                          Cell_TextIs(Target_Get(second.Real(), slot::state).value, "free");
        if (free && HeadInRectangle(code, centre)) code.Run(ksl_Script_player_death);
    }
    code.Line(3);
    // Game state and stun are read again instead of being kept from above, so a change made by the
    // first death call is seen. playerLive is the value from the start.
    if (GameActive() && playerLive && Real_IsZero(Target_Real(player.Real(), slot::stun)) &&
        Real_IsZero(Target_Real(player.Real(), slot::player2_powerup)) && HeadInRectangle(code, centre))
        code.Run(ksl_Script_player_death);
}

// Destroys the turtle if the second body is inside the given square, and otherwise does nothing.
// With roosterQuiet set, the sound is left out while a rooster controller exists; the turtle is
// destroyed either way.
void ShellBreak(GameCode& code, const Rect& centre, bool roosterQuiet)
{
    code.Line(4);
    if (!Found(code.Call(fn::collision_rectangle, centre.x1, centre.y1, centre.x2, centre.y2, obj::obj_player2, false,
                         true)))
        return;
    code.Line(5);
    if (!roosterQuiet || !RoosterExists(code)) {
        const double deaths[] = {turtle_asset::snd_enemyDeath1, turtle_asset::snd_enemyDeath2,
                                 turtle_asset::snd_enemyDeath3, turtle_asset::snd_enemyDeath4};
        // Slot sound becomes an array of the four death sounds here, whatever it held before; the
        // instance is destroyed just below.
        for (int n = 0; n < 4; ++n) SetElementOf(code, slot::sound, n, deaths[n]);
        const double k = double(int32_t(code.Call(fn::random, 4).Real()));
        code.Call(fn::audio_play_sound, ElementOf(code, slot::sound, k), 3, false);
    }
    code.Line(6);
    // Runs the turtle's Destroy event, where the counts and the emitter are dealt with.
    code.Call(fn::instance_destroy);
}

Rect MiddleSquare(GameCode& code)
{
    const double s = code.Real(slot::shellSize);
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    // From half a quarter to one and a half: with quarters of 64, 32 to 96 pixels from the corner.
    // This is the core as drawn when it is neither growing in nor swelling.
    return {x + s / 2, y + s / 2, x + 1.5 * s, y + 1.5 * s};
}

// Turns toward a target along one axis, chosen at random, so a turtle only travels straight and
// reaches its target by a staircase of turns. If it is already level with the target on the chosen
// axis, the direction stays as it is.
void AxisTurn(GameCode& code, double tx, double ty)
{
    code.Set(slot::rand, code.Call(fn::ceil, code.Call(fn::random, 2)).value);
    if (Real_Equal(code.Real(slot::rand), 1)) {
        if (Real_Above(tx, code.BuiltinReal(var::x))) code.SetBuiltin(var::direction, ElementOf(code, slot::dir, 0));
        if (Real_Less(tx, code.BuiltinReal(var::x))) code.SetBuiltin(var::direction, ElementOf(code, slot::dir, 2));
    } else {
        // y grows downward on screen, so a target with a larger y needs entry 3, which is 270 or
        // down.
        if (Real_Above(ty, code.BuiltinReal(var::y))) code.SetBuiltin(var::direction, ElementOf(code, slot::dir, 3));
        if (Real_Less(ty, code.BuiltinReal(var::y))) code.SetBuiltin(var::direction, ElementOf(code, slot::dir, 1));
    }
}

// Fires six real instances from the shell's centre, 60 degrees apart. Alarm 0 of each shot gets
// its life in steps: 8.3 seconds at a room speed of 60 is 498.
void InstanceRing(GameCode& code, double lifeSeconds, double speed)
{
    const double s = code.Real(slot::shellSize);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 6); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const HeldValue shot = code.Call(fn::instance_create, code.BuiltinReal(var::x) + s, code.BuiltinReal(var::y) + s,
                                         obj::obj_smallProjectile);
        code.Set(slot::a, shot.value);
        enemy_code::Target_SetBuiltinReal(shot.Real(), var::alarm, code.BuiltinReal(var::room_speed) * lifeSeconds,
                                          Element(0));
        enemy_code::Target_SetBuiltinReal(shot.Real(), var::speed, speed);
        enemy_code::Target_SetBuiltinReal(shot.Real(), var::depth, -5);
        enemy_code::Target_SetBuiltinReal(shot.Real(), var::direction, code.Real(slot::i) * 60);
        Target_SetReal(shot.Real(), slot::partMax, 2.0);
    }
}

void LayOutQuarters(GameCode& code)
{
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    const double s = code.Real(slot::shellSize);
    // Top left, top right, bottom left, bottom right. A turtle at (100, 200) with quarters of 64
    // gets (100, 200), (164, 200), (100, 264) and (164, 264).
    const double corners[4][2] = {{x, y}, {x + s, y}, {x, y + s}, {x + s, y + s}};
    for (int n = 0; n < 4; ++n) {
        SetElementOf(code, slot::shellX, n, corners[n][0]);
        SetElementOf(code, slot::shellY, n, corners[n][1]);
    }
}

// Measured between the edges of the bounding boxes, not between centres, so it reaches 0 as soon
// as the two touch.
double DistanceToPlayer(GameCode& code) { return code.Call(fn::distance_to_object, code.Var(slot::player)).Real(); }

double DistanceHome(GameCode& code)
{
    return code.Call(fn::distance_to_point, code.BuiltinReal(var::xstart), code.BuiltinReal(var::ystart)).Real();
}

// Chooses by distance what a calm turtle does next: approach, charge, back off or head home. Each
// of the last three tests needs a long enough counter and clears it, so at most one of them acts
// in a step.
void Roam(GameCode& code)
{
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    // Too far from its start or from the player, the turtle heads for the point halfway home: at x
    // 1000 with a start of 200, the goal is 600. There is no return here, so a player within
    // charging range can still replace mode 4 with mode 1 below.
    if (Real_Above(DistanceHome(code), 650) || Real_Above(DistanceToPlayer(code), 1000)) {
        code.Set(slot::mode, 4.0);
        code.Set(slot::x_goal, (code.BuiltinReal(var::x) + code.BuiltinReal(var::xstart)) / 2);
        code.Set(slot::y_goal, (code.BuiltinReal(var::y) + code.BuiltinReal(var::ystart)) / 2);
    }
    const double far = DistanceToPlayer(code);
    if (Real_Above(far, 700) && Real_Less(far, 1000) && Real_Less(DistanceHome(code), 650) &&
        Real_Above(code.Real(slot::counter), roomSpeed * 2)) {
        code.Set(slot::moveSpeed, 0.2);
        const double player = code.Real(slot::player);
        AxisTurn(code, Target_GetBuiltin(player, var::x).Real(), Target_GetBuiltin(player, var::y).Real());
        code.Set(slot::counter, 0.0);
    }
    const double near = DistanceToPlayer(code);
    // Starts a charge. Between 550 and 700 no test applies, and the turtle keeps the speed and
    // direction it has.
    if (Real_Less(near, 550) && Real_Above(near, 200) && Real_Above(code.Real(slot::counter), roomSpeed * 1.8)) {
        code.Set(slot::counter, 0.0);
        code.Set(slot::mode, 1.0);
    }
    if (!Real_Above(DistanceToPlayer(code), 200) && Real_Above(code.Real(slot::counter), roomSpeed * 2)) {
        code.Set(slot::counter, 0.0);
        // A negative speed moves it backward along its present direction; it does not turn to face
        // the player first.
        code.Set(slot::moveSpeed, -0.4);
    }
}

// Travels to the halfway point, choosing an axis again every two seconds, and goes back to roaming
// within 150 pixels of it. If home is still more than 650 away, Roam sets a new halfway point, so
// a long way back is made in shrinking legs.
void Return(GameCode& code)
{
    if (Real_Above(code.Real(slot::counter), code.BuiltinReal(var::room_speed) * 2)) {
        code.Set(slot::moveSpeed, 0.2);
        AxisTurn(code, code.Real(slot::x_goal), code.Real(slot::y_goal));
        code.Set(slot::counter, 0.0);
    }
    if (Real_Less(code.Call(fn::distance_to_point, code.Var(slot::x_goal), code.Var(slot::y_goal)).Real(), 150))
        code.Set(slot::mode, 0.0);
}

// Sends a turtle that has crossed a limit back inside, in mode 3. The limits are for its top left
// corner, so the caller has to take the turtle's size off the far ones.
void EdgeCheck(GameCode& code, const Bounds& bounds, double speed)
{
    if (Real_Equal(code.Real(slot::mode), 3)) return;
    auto bounce = [&](double direction) {
        code.SetBuiltin(var::direction, direction);
        code.Set(slot::moveSpeed, speed);
        code.Set(slot::mode, 3.0);
        code.Set(slot::counter, 0.0);
    };
    // The four tests all run, and the last hit decides: above the top and left of the left limit
    // at once, the turtle ends up heading right.
    if (Real_Less(code.BuiltinReal(var::y), bounds.yMin)) bounce(270);
    if (Real_Above(code.BuiltinReal(var::y), bounds.yMax)) bounce(90);
    if (Real_Above(code.BuiltinReal(var::x), bounds.xMax)) bounce(180);
    if (Real_Less(code.BuiltinReal(var::x), bounds.xMin)) bounce(0);
}

// Starts the panic and sets alarm 0 to end its first phase after 1.5 seconds. With freeze, mode 5
// matches none of the step code's branches, so the turtle stands still until the alarm, unless an
// edge or collision puts it in a bounce.
void Panic(GameCode& code, bool freeze)
{
    code.Set(slot::panic, 1.0);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 1.5, Element(0));
    code.SetBuiltin(var::image_speed, 0.01);
    if (freeze) {
        code.Set(slot::mode, 5.0);
        code.Set(slot::moveSpeed, 0.0);
    }
    if (!RoosterExists(code)) {
        // The pitch is set on the sound itself, not on one playback. It is raised for this play
        // and put back to 1 afterward, so that later plays of the same sound are not high as well.
        code.Call(fn::audio_sound_pitch, game_sound::snd_elecRattle, 2.7);
        code.Call(fn::audio_play_sound, game_sound::snd_elecRattle, 10, false);
        code.Call(fn::audio_sound_pitch, game_sound::snd_elecRattle, 1);
    }
}

void FrenzyTurn(GameCode& code)
{
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Set(slot::moveSpeed, 1.0);
    // Turns only when the counter is a whole multiple of half a second: at a room speed of 60, at
    // 30 and 60. The speed above is set on every call.
    if (!Real_IsZero(std::fmod(code.Real(slot::counter), roomSpeed / 2))) return;
    code.SetBuiltin(var::direction, ElementOf(code, slot::dir, double(int32_t(code.Call(fn::random, 4).Real()))));
    const double reach = code.Real(slot::shellSize) * 2;
    // Outside the room, the random direction is replaced by one that leads back in. The reach of
    // two quarters is the whole shell, since x and y are its top left corner.
    if (Real_Less(code.BuiltinReal(var::y), 0)) code.SetBuiltin(var::direction, ElementOf(code, slot::dir, 3));
    if (Real_Above(code.BuiltinReal(var::y) + reach, code.BuiltinReal(var::room_height)))
        code.SetBuiltin(var::direction, ElementOf(code, slot::dir, 1));
    if (Real_Above(code.BuiltinReal(var::x) + reach, code.BuiltinReal(var::room_width)))
        code.SetBuiltin(var::direction, ElementOf(code, slot::dir, 2));
    if (Real_Less(code.BuiltinReal(var::x), 0)) code.SetBuiltin(var::direction, ElementOf(code, slot::dir, 0));
}

// Moves the merge amount up and down between 0 and 1 by 0.005 per call, about 200 calls each way.
// The slot turn is 1 while it falls. The top is checked after adding, so the amount may pass 1
// slightly before it turns around.
void ColourCycle(GameCode& code, int32_t merge, int32_t turn)
{
    if (code.True(turn)) {
        code.Set(merge, code.Real(merge) - 0.005);
        if (Real_Less(code.Real(merge), 0)) {
            code.Set(merge, 0.005);
            code.Set(turn, 0.0);
        }
    } else {
        code.Set(merge, code.Real(merge) + 0.005);
        if (Real_Above(code.Real(merge), 1)) code.Set(turn, 1.0);
    }
}

// An unscored quarter is filled, and a scored one is only an outline until all four are counted;
// then no quarter is drawn and the core stands alone.
void DrawQuarters(GameCode& code)
{
    const double wallColour = Global_Real(global_slot::first_colour + palette::wallColor);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), 4); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double s = code.Real(slot::shellSize);
        const double g = code.Real(slot::grow);
        const double sx = ElementOf(code, slot::shellX, code.Real(slot::i));
        const double sy = ElementOf(code, slot::shellY, code.Real(slot::i));
        if (!Real_IsTrue(ElementOf(code, slot::shellScored, code.Real(slot::i)))) {
            code.Call(fn::draw_set_colour, wallColour);
            code.Call(fn::draw_set_alpha, 1);
            // grow insets all four sides: at half of the side the quarter is a point, and at 0 it
            // fills its square.
            code.Call(fn::draw_rectangle, sx + g, sy + g, sx + s - g, sy + s - g, false);
        } else if (!Real_Equal(code.Real(slot::wallsDestroyed), 4)) {
            code.Call(fn::draw_set_colour, wallColour);
            code.Call(fn::draw_set_alpha, 1);
            code.Call(fn::draw_rectangle, sx, sy, sx + s, sy + s, true);
        }
    }
}

namespace {

// Asks whether the turtle's box, shifted by ms, would touch a wall. Probe 0 looks right, 1 left, 2
// down and 3 up. Type 33 is a 32-pixel square placed by its top left corner; the others are
// circles around their position, with a radius of 32 for type 1 and 64 otherwise.
bool ProbeTouches(GameCode& code, int probe, double type, double wx, double wy, bool liftSides)
{
    const double ms = code.Real(slot::ms);
    const double dx[4] = {ms, -ms, 0, 0};
    const double dy[4] = {0, 0, ms, -ms};
    const double left = code.BuiltinReal(var::x) + dx[probe];
    const double top = code.BuiltinReal(var::y) + dy[probe];
    const double right = code.BuiltinReal(var::x) + code.BuiltinReal(var::sprite_width) + dx[probe];
    double bottom = code.BuiltinReal(var::y) + code.BuiltinReal(var::sprite_height) + dy[probe];
    // Shortens the box for the sideways probes, so a square wall that just meets the bottom edge
    // does not count as a side hit. With ms at 2 and the bottom at 300, they reach down to 298.
    if (type == 33 && liftSides && probe < 2) bottom -= ms;
    if (type == 33)
        return code.Call(fn::rectangle_in_rectangle, wx, wy, wx + 32, wy + 32, left, top, right, bottom).Real() != 0;
    return code.Call(fn::rectangle_in_circle, left, top, right, bottom, wx, wy, type == 1 ? 32 : 64).Real() != 0;
}

// Turns the turtle away from the side that was hit and moves it back by ms at once. The direction
// table and the four shifts both follow the probe order: probe 0 hit on the right, so it heads
// left and x gets smaller.
void Bounce(GameCode& code, int probe)
{
    const double directions[4] = {180, 0, 90, 270};
    const double ms = code.Real(slot::ms);
    code.SetBuiltin(var::direction, directions[probe]);
    code.Set(slot::moveSpeed, ms);
    code.Set(slot::counter, 0.0);
    code.Set(slot::mode, 3.0);
    if (probe == 0) code.SetBuiltin(var::x, code.BuiltinReal(var::x) - ms);
    if (probe == 1) code.SetBuiltin(var::x, code.BuiltinReal(var::x) + ms);
    if (probe == 2) code.SetBuiltin(var::y, code.BuiltinReal(var::y) - ms);
    if (probe == 3) code.SetBuiltin(var::y, code.BuiltinReal(var::y) + ms);
}

}  // namespace

// Passes the cells around the shell's rim to the given check script. The cell is worked out anew
// in each round, because the check may move the turtle. With x at 100 and cells of 32, the first
// column is round(3.125), or 3, and the offsets reach column 6.
void GridController(GameCode& code, GameScriptEntry check)
{
    code.Line(1);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::max_grid));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        code.Line(2);
        const double size = code.Real(slot::grid_size);
        code.Set(slot::grid_x, code.Call(fn::round, code.BuiltinReal(var::x) / size).Real() +
                                   ElementOf(code, slot::grid_x_mod, code.Real(slot::i)));
        code.Line(3);
        code.Set(slot::grid_y, code.Call(fn::round, code.BuiltinReal(var::y) / size).Real() +
                                   ElementOf(code, slot::grid_y_mod, code.Real(slot::i)));
        code.Line(4);
        const double gx = code.Real(slot::grid_x);
        const double gy = code.Real(slot::grid_y);
        // Lets through columns 0 to grid_width - 2 and rows likewise: with 32 columns, 0 to 30.
        if (Real_Above(gx + 1, 0) && Real_Less(gx + 1, code.Real(slot::grid_width)) && Real_Above(gy + 1, 0) &&
            Real_Less(gy + 1, code.Real(slot::grid_height)))
            code.Run(check, gx, gy);
    }
}

// Tests the turtle against the walls listed in one cell of the running layer and bounces it off
// those it touches. It counts in slot j, since GridController is still using slot i when it calls
// its check.
void CheckGridCell(GameCode& code, double column, double row, const GridProbeOrder& order)
{
    // Stays empty when there is no level controller or no running layer, and then no walls are
    // tested. The with block is closed before the probes, so that code speaks for the turtle
    // again.
    std::optional<double> walls;
    {
        // The first level controller names the running layer's wall controller.
        WithBlock first(obj::obj_level_controller, code.self, code.other);
        if (first.Active()) walls = level_layers::RunningLayerController(code);
    }
    if (!walls) return;
    const double controller = *walls;
    // The cell is checked against the controller's own grid before an index is built from it; the
    // caller's grid size comes from the turtle and may differ.
    if (column < 0 || row < 0 || !Real_Less(column, Target_Real(controller, slot::grid_width)) ||
        !Real_Less(row, Target_Real(controller, slot::grid_height)))
        return;
    const int32_t cell = Element2(column, row);
    const double n = code.Call(fn::ds_list_size, Target_Get(controller, slot::grid_num, cell)).Real();
    for (code.Set(slot::j, 0.0); Real_Less(code.Real(slot::j), n); code.Set(slot::j, code.Real(slot::j) + 1)) {
        // The cell's list holds wall numbers. Group, position and type are looked up under that
        // number in the controller's other lists.
        const HeldValue wall =
            code.Call(fn::ds_list_find_value, Target_Get(controller, slot::grid_num, cell), code.Var(slot::j));
        const HeldValue group = code.Call(fn::ds_list_find_value, Target_Get(controller, slot::group), wall);
        // Walls whose group is not active are skipped, so the turtle passes through them.
        if (!Target_Get(controller, slot::group_active, Element(group.Real())).True()) continue;
        const double wx = code.Call(fn::ds_list_find_value, Target_Get(controller, slot::xx), wall).Real();
        const double wy = code.Call(fn::ds_list_find_value, Target_Get(controller, slot::qm), wall).Real();
        const double type =
            std::trunc(code.Call(fn::ds_list_find_value, Target_Get(controller, slot::wall_type), wall).Real());
        // Squares and circles have their own probe orders, and a wall of any other type is
        // ignored.
        const int* probes = type == 33 ? order.square : (type == 1 || type == 2) ? order.circle : nullptr;
        if (!probes) continue;
        for (int probe = 0; probe < 4; ++probe)
            if (ProbeTouches(code, probes[probe], type, wx, wy, order.liftSquareSides)) Bounce(code, probes[probe]);
    }
}

}  // namespace turtle_code
