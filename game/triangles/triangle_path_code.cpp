/*
 * Runs a shape that hunts a player through four modes held in `mode`, with `count` timing each of
 * them. Step picks a target, moves the instance and then tests the modes in rising order, so a
 * switch to the next mode already acts in the same step, while the return from 3 to 0 waits for
 * the next one. The outline lives in a path asset: Rebuild lays it out unrotated at the present
 * position and Turn rotates it, so Circling and TriangleChase rebuild before they turn. Sides,
 * length and pitches change by fractions of their whole span, down in mode 1 and back in mode 3,
 * with `triangle_lock` telling the two directions apart.
 */
#include "game/triangles/triangle_path_code.h"

#include <cmath>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"

namespace triangle_path {

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using enemy_code::Colour;
using enemy_code::GameStateIs;

double X(GameCode& code) { return code.BuiltinReal(var::x); }
double Y(GameCode& code) { return code.BuiltinReal(var::y); }
double Sign(double value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }
void Add(GameCode& code, int32_t variable, double delta) { code.Set(variable, code.Real(variable) + delta); }

// The last argument is the path speed at the point in percent, so 100 lets a follower keep its
// full speed all the way round.
void PathPoint(GameCode& code, double x, double y)
{
    code.Call(fn::path_add_point, code.Var(slot::path), x, y, 100);
}

// A sound played at priority 10, once, at the given pitch; its id.
double PlayAt(GameCode& code, const ScriptValue& sound, double pitch)
{
    const HeldValue playing = code.Call(fn::audio_play_sound, sound, 10, false);
    code.Call(fn::audio_sound_pitch, playing, pitch);
    return playing.Real();
}

// Links both ways: `line_drawing` keeps the new object's id, and the object's ID slot gets this
// instance's id.
void NewLineDrawing(GameCode& code)
{
    code.Set(slot::line_drawing, code.Call(fn::instance_create, X(code), Y(code), obj::obj_line_drawing).value);
    Target_SetReal(code.Real(slot::line_drawing), slot::ID, code.BuiltinReal(var::id));
    Target_SetReal(code.Real(slot::line_drawing), slot::surface_alpha, 0.3);
}

// A set `player_lock` keeps the target of earlier steps; Regrowing clears it when the cycle ends.
// Otherwise obj_player is taken first and replaced only when it is strictly farther than
// obj_player2, so a tie stays with obj_player.
void ChooseTarget(GameCode& code)
{
    code.Line(1);
    if (code.True(slot::player_lock)) return;
    code.Set(slot::player, code.Call(fn::instance_nearest, X(code), Y(code), obj::obj_player).value);
    if (Real_Above(code.Call(fn::distance_to_object, code.Var(slot::player)).Real(),
                   code.Call(fn::distance_to_object, obj::obj_player2).Real()))
        code.Set(slot::player, code.Call(fn::instance_nearest, X(code), Y(code), obj::obj_player2).value);
}

// Keeps a running count bounded by dropping it back to `back` seconds of steps once it reaches
// `at` seconds. At a room speed of 60, the arguments 30 and 10 turn 1800 into 600. It does not go
// back to 0, so a threshold below `back` seconds stays passed after the wrap.
void Wrap(GameCode& code, int32_t variable, double at, double back)
{
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    if (!Real_Less(code.Real(variable), roomSpeed * at)) code.Set(variable, roomSpeed * back);
}

void Move(GameCode& code, const Variant& variant)
{
    code.Line(3);
    // The position is written by hand below, so the built-in speed is held at 0; otherwise the
    // engine would add its own movement on top.
    code.SetBuiltin(var::speed, 0);
    const double direction = code.BuiltinReal(var::direction);
    const double moveSpeed = code.Real(slot::moveSpeed);
    const double cosine = code.Call(fn::dcos, direction).Real();
    const double sine = code.Call(fn::dsin, direction).Real();
    if (variant.goon) {
        // The goon's step is scaled by elapsed time. When dt_steady equals one step, 1 /
        // room_speed, `dt` is 1 and the goon covers 2 x moveSpeed pixels.
        const double dt = Global_Real(global_slot::dt_steady) * code.BuiltinReal(var::room_speed);
        code.SetBuiltin(var::x, X(code) + moveSpeed * cosine * 2 * dt);
        code.SetBuiltin(var::y, Y(code) + moveSpeed * sine * -2 * dt);
    } else {
        code.SetBuiltin(var::x, X(code) + moveSpeed * cosine);
        // The sine is negated because room y grows downwards while directions turn
        // counter-clockwise.
        code.SetBuiltin(var::y, Y(code) + moveSpeed * sine * -1);
    }
}

void Circling(GameCode& code, const Variant& variant)
{
    code.Line(6);
    Rebuild(code, variant);
    code.Line(7);
    // Until `count` passes mode_1_count_end the shape flies straight on; the same threshold also
    // opens the change to mode 1 below.
    if (Real_Above(code.Real(slot::count), code.Real(slot::mode_1_count_end))) Turn(code, code.Real(slot::mode_1_turn_speed));
    code.Line(8);
    code.Run(ksl_Script_object_offscreen);
    if (code.True(slot::offscreen)) {
        // Offscreen the speed is fixed at 1.5. Back in view it falls by 0.016 a step and is then
        // clamped: with a circle_mode_speed of 1, 31 steps reach 1.004, and the 32nd would give
        // 0.988 and is set to 1.
        code.Set(slot::moveSpeed, 1.5);
    } else {
        if (Real_Above(code.Real(slot::moveSpeed), code.Real(slot::circle_mode_speed))) Add(code, slot::moveSpeed, -0.016);
        if (Real_Less(code.Real(slot::moveSpeed), code.Real(slot::circle_mode_speed)))
            code.Set(slot::moveSpeed, code.Var(slot::circle_mode_speed));
    }
    code.Line(9);
    if (Real_Above(code.Real(slot::count), code.Real(slot::mode_1_count_end)) &&
        Real_Less(code.Call(fn::distance_to_object, code.Var(slot::player)).Real(), 400)) {
        code.Set(slot::mode, 1.0);
        code.Set(slot::count, 0.0);
        // y is drawn before x, so swapping these two statements would hand each coordinate the
        // other's value from the random sequence.
        const double y = code.Call(fn::random_range, Y(code) - 2, Y(code) + 2).Real();
        const double x = code.Call(fn::random_range, X(code) - 2, X(code) + 2).Real();
        code.Set(slot::circ, code.Call(fn::instance_create, x, y, obj::obj_flashCircle).value);
        Target_SetReal(code.Real(slot::circ), slot::size, code.Real(slot::length));
    }
}

// Speeds up and turns on every call, but sheds a side only when `count` has passed count_end. Each
// shedding restarts `count`, so count_end is the wait between two of them.
void ShrinkingChase(GameCode& code, const Variant& variant)
{
    code.Line(10);
    Turn(code, code.Real(slot::mode_1_turn_speed));
    code.Line(11);
    // The test comes before the addition, so moveSpeed may end up to one acceleration step above
    // maxSpeed.
    if (!Real_Above(code.Real(slot::moveSpeed), code.Real(slot::maxSpeed))) Add(code, slot::moveSpeed, variant.mode1Acceleration);
    code.Line(12);
    if (code.True(slot::triangle_lock) || !Real_Above(code.Real(slot::count), code.Real(slot::count_end))) return;
    // `steps` divides the spans of length and pitch, so it must not be zero. With 5 steps and a
    // length span of 20, each shedding takes 4 off the length.
    const double steps = code.Real(slot::max_min_diff);
    code.Line(13);
    // The wait lengthens a little with each side lost: with 5 steps by 0.6, or 3 in all after five
    // sheddings. Regrowing puts it back to count_end_min.
    Add(code, slot::count_end, (1 / steps) * 3);
    code.Line(14);
    Add(code, slot::sides, -1);
    PlayAt(code, code.Var(slot::snd), code.Real(slot::pitch));
    Add(code, slot::pitch, code.Real(slot::pitch_change) / steps);
    Add(code, slot::pitch_2, code.Real(slot::pitch_change_2) / steps);
    code.Line(15);
    // Going from 5 sides to 4 only restarts the wait; going from 4 to 3 locks the triangle and
    // enters mode 2, which Step then runs in this same step.
    if (Real_Less(code.Real(slot::sides), 4)) {
        code.Set(slot::sides, 3.0);
        code.Set(slot::triangle_lock, 1.0);
        code.Set(slot::count, 0.0);
        code.Set(slot::mode, 2.0);
        PlayAt(code, code.Var(slot::snd_low), code.Call(fn::random_range, 0.75, 2).Real());
        NewLineDrawing(code);
    } else {
        code.Set(slot::count, 0.0);
    }
    code.Line(16);
    Add(code, slot::length, -(1 / steps) * code.Real(slot::length_max_min_diff));
    // Comes after both `sides` and `length` have changed, so the path shows the new polygon at
    // once.
    Rebuild(code, variant);
}

void TriangleChase(GameCode& code, const Variant& variant)
{
    code.Line(17);
    // Outline and heading stand still unless the game is active, but the speed and the mode's
    // timer below go on.
    if (GameStateIs("active")) {
        Rebuild(code, variant);
        Turn(code, code.Real(slot::Turn_Speed));
    }
    code.Line(18);
    if (!Real_Above(code.Real(slot::moveSpeed), code.Real(slot::maxSpeed))) Add(code, slot::moveSpeed, variant.mode2Acceleration);
    code.Line(19);
    if (Real_Above(code.Real(slot::count), code.Real(slot::mode_2_end))) {
        code.Set(slot::mode, 3.0);
        code.Set(slot::count, 0.0);
    }
    code.Line(20);
    // Leaves a particle on every third value of `counter`, which unlike `count` is not reset by
    // mode changes.
    if (!enemy_code::ModZero(code.Real(slot::counter), 3)) return;
    if (variant.goon) {
        code.Run(ksl_Script_particle_trail, X(code), Y(code), 1, 1, Colour(palette::dots_lines_color));
        return;
    }
    const double x = X(code) + code.BuiltinReal(var::sprite_width) / 2;
    const double y = Y(code) + code.BuiltinReal(var::sprite_height) / 2;
    code.Set(slot::a, code.Call(fn::instance_create, x, y, obj::obj_wallParticles).value);
    const double a = code.Real(slot::a);
    Target_SetReal(a, slot::color, Colour(palette::dots_lines_color));
    enemy_code::Target_SetBuiltinReal(a, var::hspeed, code.Call(fn::random_range, -0.1, 0.1).Real());
    enemy_code::Target_SetBuiltinReal(a, var::vspeed, code.Call(fn::random_range, -0.1, 0.1).Real());
    Target_SetReal(a, slot::alphaDecrease, -0.005);
    Target_SetReal(a, slot::size, code.Call(fn::random_range, 1, 5).Real());
}

// Undoes the shedding while slowing down. Two conditions end the mode, all sides back and the
// speed below circle_mode_speed, and they may be met in either order.
void Regrowing(GameCode& code, const Variant& variant)
{
    code.Line(21);
    // Destroying the instance does not leave this function, so the projectile still runs the rest
    // of this step; only the goon goes through the whole regrowth.
    if (!variant.goon) code.Call(fn::instance_destroy);
    code.Line(22);
    if (code.True(slot::triangle_lock) && Real_Above(code.Real(slot::count), code.Real(slot::count_end))) {
        const double steps = code.Real(slot::max_min_diff);
        code.Line(23);
        // `count` is not reset here, so once count_end is passed a side returns on every even
        // count: from 3 to 8 sides takes five even counts.
        if (Real_Less(code.Real(slot::sides), code.Real(slot::max_sides)) && enemy_code::ModZero(code.Real(slot::count), 2)) {
            Add(code, slot::sides, 1);
            const double second = PlayAt(code, code.Var(slot::snd_2), code.Real(slot::pitch_2));
            Add(code, slot::pitch_2, -code.Real(slot::pitch_change_2) / steps);
            Add(code, slot::length, (1 / steps) * code.Real(slot::length_max_min_diff));
            const double first = PlayAt(code, code.Var(slot::snd), code.Real(slot::pitch));
            // The sign is random, so `pitch` wanders instead of retracing its way down; the reset
            // to pitch_start below makes up for that.
            Add(code, slot::pitch, -(code.Real(slot::pitch_change) / steps) * code.Call(fn::choose, -1, 1).Real());
            code.Call(fn::audio_sound_gain, first, 0.3, 0);
            code.Call(fn::audio_sound_gain, second, 0.4, 0);
            Rebuild(code, variant);
        }
        code.Line(24);
        // Clearing the lock stops the regrowth and lets the final reset below happen.
        if (Real_Equal(code.Real(slot::sides), code.Real(slot::max_sides))) code.Set(slot::triangle_lock, 0.0);
    }
    code.Line(25);
    if (GameStateIs("active")) Turn(code, code.Real(slot::Turn_Speed));
    code.Line(26);
    if (Real_Above(code.Real(slot::moveSpeed), code.Real(slot::circle_mode_speed))) Add(code, slot::moveSpeed, -variant.mode3Braking);
    code.Line(27);
    if (code.True(slot::triangle_lock) || !Real_Less(code.Real(slot::moveSpeed), code.Real(slot::circle_mode_speed))) return;
    // Restores the exact starting values, so rounding left over from the fractional changes does
    // not build up from one cycle to the next. The speed is slightly too low at this point, and
    // Circling raises it to circle_mode_speed.
    code.Set(slot::sides, code.Var(slot::max_sides));
    code.Set(slot::count_end, code.Var(slot::count_end_min));
    code.Set(slot::length, code.Var(slot::length_max));
    code.Set(slot::pitch, code.Var(slot::pitch_start));
    code.Set(slot::mode, 0.0);
    code.Set(slot::count, 0.0);
    code.SetBuiltin(var::direction, code.BuiltinReal(var::direction) + code.Call(fn::random_range, -30, 30).Real());
    code.Set(slot::player_lock, 0.0);
}

}  // namespace

void AddPolygon(GameCode& code, const Variant& variant)
{
    // With 3 sides and a length of 30, the anchor lies 10 pixels from the position and the corners
    // at 0, 120 and 240 degrees. The first corner is added again because the path is not closed,
    // which makes five points.
    double angle = 0;
    code.Set(slot::len, code.Var(slot::length));
    const double len = code.Real(slot::len);
    const double sides = code.Real(slot::sides);
    PathPoint(code, X(code) + variant.anchorSide * code.Call(fn::lengthdir_x, len / sides, 0).Real(),
              Y(code) + variant.anchorSide * code.Call(fn::lengthdir_y, len / sides, 0).Real());
    // `sides` is a real number, so it is rounded to get a whole number of corners.
    const int32_t corners = int32_t(std::lround(sides));
    for (int32_t k = 0; k < corners; ++k) {
        PathPoint(code, X(code) + code.Call(fn::lengthdir_x, len, angle).Real(),
                  Y(code) + code.Call(fn::lengthdir_y, len, angle).Real());
        angle += 360 / code.Real(slot::sides);
    }
    PathPoint(code, X(code) + code.Call(fn::lengthdir_x, len, 0).Real(), Y(code) + code.Call(fn::lengthdir_y, len, 0).Real());
}

// The old path is deleted first, as each path_add makes a new asset and the earlier ones would
// pile up. `path` must therefore already hold a path, and its index may differ after the call.
void Rebuild(GameCode& code, const Variant& variant)
{
    code.Call(fn::path_delete, code.Var(slot::path));
    code.Set(slot::path, code.Call(fn::path_add).value);
    code.Call(fn::path_set_closed, code.Var(slot::path), false);
    AddPolygon(code, variant);
}

void Turn(GameCode& code, double rate)
{
    const double target = code.Real(slot::player);
    if (!code.Call(fn::instance_exists, target).True()) return;
    code.Set(slot::Target_Direction, code.Call(fn::point_direction, X(code), Y(code), Target_GetBuiltin(target, var::x),
                                               Target_GetBuiltin(target, var::y))
                                         .value);
    // The loops bring the difference into -180 to 180, so the turn takes the short way round. From
    // 350 towards 10 it starts as -340 and becomes 20; at a rate of 3, image_angle goes to 353.
    code.Set(slot::diff, code.Real(slot::Target_Direction) - code.BuiltinReal(var::image_angle));
    while (Real_Above(code.Real(slot::diff), 180)) Add(code, slot::diff, -360);
    while (Real_Less(code.Real(slot::diff), -180)) Add(code, slot::diff, 360);
    const double diff = code.Real(slot::diff);
    // When less than one turn step remains, the angle is set to the target itself, which avoids
    // swinging past it and back.
    if (Real_Less(std::fabs(diff), rate))
        code.SetBuiltin(var::image_angle, code.Real(slot::Target_Direction));
    else
        code.SetBuiltin(var::image_angle, code.BuiltinReal(var::image_angle) + Sign(diff) * rate);
    code.SetBuiltin(var::direction, code.BuiltinReal(var::image_angle));
    code.Call(fn::path_rotate, code.Var(slot::path), diff);
}

void Step(GameCode& code, const Variant& variant)
{
    ChooseTarget(code);
    if (variant.goon) Wrap(code, slot::counter, 30, 10);
    code.Line(2);
    Add(code, slot::count, 1);
    Move(code, variant);
    code.Line(4);
    Add(code, slot::counter, 1);
    code.Line(5);
    if (variant.goon) {
        Wrap(code, slot::count, 30, 10);
    } else {
        Wrap(code, slot::count, 15, 4);
        Wrap(code, slot::counter, 15, 4);
    }
    // Each test reads `mode` afresh, so a change made by one mode's function is seen by the tests
    // after it.
    if (Real_Equal(code.Real(slot::mode), 0)) Circling(code, variant);
    if (Real_Equal(code.Real(slot::mode), 1)) ShrinkingChase(code, variant);
    if (Real_Equal(code.Real(slot::mode), 2)) TriangleChase(code, variant);
    if (Real_Equal(code.Real(slot::mode), 3)) Regrowing(code, variant);
    code.Line(28);
    if (code.Call(fn::collision_circle, X(code), Y(code), 20, obj::obj_player, false, true).True()) {
        // The target becomes the object index instead of an instance id before the death script
        // runs.
        code.Set(slot::player, double(obj::obj_player));
        code.Run(ksl_Script_player_death);
    }
    // The check uses the mode left by the calls above. Here the goon gets a fresh outline and a
    // further turn at Turn_Speed, on top of the turn its mode may have made.
    if (variant.goon && !Real_Equal(code.Real(slot::mode), 2)) {
        code.Line(29);
        Rebuild(code, variant);
        Turn(code, code.Real(slot::Turn_Speed));
    }
    code.Line(30);
    if (GameStateIs("complete")) code.Call(fn::instance_destroy);
}

}  // namespace triangle_path
