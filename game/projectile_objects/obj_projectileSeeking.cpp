// obj_projectileSeeking: a bullet that moves itself, speeding up to a cap; in homing mode it turns
// towards the nearest head (or a fixed point) by at most Turn_Speed degrees every sixth step
// until the player has dodged it. It tests nothing itself and lives three seconds.
#include <cmath>

#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/projectile_objects/drifting_bullet_entries.h"
#include "script/with_iterator.h"

using namespace drifting_bullet;

namespace {

// Flies a bullet whose mode slot picks its behaviour: 0 is straight flight and 1 is homing. Step
// finds the nearest player object, lets Steer change the direction, raises the speed, moves, and
// only then calls LeaveTrail and TestDodge, so both see the new position. One counter paces
// steering, trail and outline jitter. Outside mode 0 the trail points go to a companion
// obj_line_drawing instance that Create makes and links back to the bullet. TestDodge ends homing
// by returning mode to 0.
double Colour(int32_t position) { return Global_Real(global::first_colour + position); }

// a mod n is 0: the remainder of real division within the comparison epsilon of 0.
bool Divides(double a, double n) { return Real_IsZero(std::fmod(a, n)); }

// Turns image_angle towards the aim and copies it to direction at the end. The move later in the
// same Step reads direction, so a turn takes effect at once.
void Steer(GameCode& code)
{
    code.Line(3);
    double aimX = 0;
    double aimY = 0;
    // A set target flag makes the bullet aim at the fixed point and ignore the player.
    if (code.True(slot::target)) {
        aimX = code.Real(slot::target_x);
        aimY = code.Real(slot::target_y);
    } else {
        aimX = Target_GetBuiltin(code.Real(slot::player), var::x).Real();
        aimY = Target_GetBuiltin(code.Real(slot::player), var::y).Real();
    }
    code.Line(4);
    code.Set(slot::Target_Direction,
             code.Call(fn::point_direction, code.BuiltinReal(var::x), code.BuiltinReal(var::y), aimX, aimY).value);
    code.Line(5);
    // Bringing the difference into -180 to 180 picks the shorter way round. With a target
    // direction of 10 and an image_angle of 350 it is -340, which becomes 20, a small turn the
    // other way. Loops are used because the additions to image_angle below are not wrapped, so the
    // difference can be more than one full turn out.
    code.Set(slot::diff, code.Real(slot::Target_Direction) - code.BuiltinReal(var::image_angle));
    while (Real_Above(code.Real(slot::diff), 180)) code.Set(slot::diff, code.Real(slot::diff) - 360);
    while (Real_Less(code.Real(slot::diff), -180)) code.Set(slot::diff, code.Real(slot::diff) + 360);
    code.Line(6);
    const double diff = code.Real(slot::diff);
    // A remainder smaller than one turn is taken exactly; adding a full Turn_Speed would overshoot
    // and swing back and forth around the aim. In the example above, 20 is not below 10, so the
    // angle goes from 350 to 360.
    if (Real_Less(std::fabs(diff), code.Real(slot::Turn_Speed))) {
        code.SetBuiltin(var::image_angle, code.Real(slot::Target_Direction));
    } else {
        const double sign = diff > 0 ? 1 : diff < 0 ? -1 : 0;
        code.SetBuiltin(var::image_angle, code.BuiltinReal(var::image_angle) + sign * code.Real(slot::Turn_Speed));
    }
    code.Line(7);
    code.SetBuiltin(var::direction, code.BuiltinReal(var::image_angle));
}

void LeaveTrail(GameCode& code)
{
    // Straight flight leaves particles on every third count, and any other mode goes on to record
    // points for the line drawing.
    if (Real_Equal(code.Real(slot::mode), 0)) {
        code.Line(13);
        if (Divides(code.Real(slot::counter), 3))
            code.Run(ksl_Script_particle_trail, code.BuiltinReal(var::x), code.BuiltinReal(var::y), 1, 1,
                     Colour(palette::dots_lines_color));
        return;
    }
    code.Line(14);
    const double line = code.Real(slot::line_drawing);
    // The companion's cross_hatch flag sets the spacing: a point on every fifth count when it is
    // set, otherwise on every third.
    code.Set(slot::num, Cell_True(Target_Get(line, slot::cross_hatch).value) ? 5.0 : 3.0);
    code.Line(15);
    if (!Divides(code.Real(slot::counter), code.Real(slot::num))) return;
    // Inside the block the code runs as the line drawing, so ID is the bullet id that Create
    // stored there, and the bullet's values have to be read back through it. Each pass adds one
    // entry to all three lists, which keeps equal indices describing the same point.
    for (WithBlock with(Real_TruncateToInt32(line), code.self, code.other); with.Active(); with.Next()) {
        const double projectile = code.Real(slot::ID);
        code.Call(fn::ds_list_add, code.Var(slot::x_coords), Target_GetBuiltin(projectile, var::x));
        code.Call(fn::ds_list_add, code.Var(slot::y_coords), Target_GetBuiltin(projectile, var::y));
        code.Call(fn::ds_list_add, code.Var(slot::dirs), Target_GetBuiltin(projectile, var::direction));
    }
}

// A dodge means having come within radius of the player, letting more than a quarter of a second
// of steps pass and then being outside it again.
void TestDodge(GameCode& code)
{
    code.Line(16);
    // Testing starts at half the top speed, 2.8 / 2 = 1.4. From 1.0 that takes about 10 steps at
    // 0.04 a step, or 40 at 0.01. Once juked is set, nothing more is tested.
    if (Real_Less(code.Real(slot::moveSpeed), code.Real(slot::maxSpeed) / 2) || code.True(slot::juked)) return;
    code.Line(17);
    // in_radius is not cleared when the bullet moves away, so juke_counter counts the steps since
    // the first approach and not the time spent close by.
    if (Real_Less(code.Call(fn::distance_to_object, code.Var(slot::player)).Real(), code.Real(slot::radius)))
        code.Set(slot::in_radius, 1.0);
    code.Line(18);
    if (code.True(slot::in_radius)) code.Set(slot::juke_counter, code.Real(slot::juke_counter) + 1);
    code.Line(19);
    // At a room_speed of 60 the limit is 15, so the sixteenth counted step is the first that can
    // pass, and only with the player more than 50 away.
    if (Real_Above(code.Real(slot::juke_counter), code.BuiltinReal(var::room_speed) * 0.25) &&
        Real_Above(code.Call(fn::distance_to_object, code.Var(slot::player)).Real(), code.Real(slot::radius))) {
        code.Set(slot::juked, 1.0);
        code.Set(slot::mode, 0.0);
    }
}

// Places corners at 0, 90, 180 and 270 degrees, which makes a diamond. A fifth corner falls on the
// first again, as a line strip needs in order to close.
void DrawVertices(GameCode& code, double r, int32_t corners)
{
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    for (int32_t corner = 0; corner < corners; ++corner) {
        const double angle = (corner % 4) * 90.0;
        code.Call(fn::draw_vertex, x + code.Call(fn::lengthdir_x, r, angle).Real(), y + code.Call(fn::lengthdir_y, r, angle).Real());
    }
}

constexpr double kTriangleFan = 6;
constexpr double kLineStrip = 3;

}  // namespace

void ksl_Object_obj_projectileSeeking_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectileSeeking_Create_0");
    code.Line(1);
    code.Set(slot::player,
             code.Call(fn::instance_nearest, code.BuiltinReal(var::x), code.BuiltinReal(var::y), game_object::obj_player).value);
    code.Line(2);
    code.SetBuiltin(var::direction, code.Call(fn::point_direction, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                              Target_GetBuiltin(code.Real(slot::player), var::x),
                                              Target_GetBuiltin(code.Real(slot::player), var::y))
                                        .Real());
    code.Line(3);
    code.SetBuiltin(var::image_speed, 0);
    code.Set(slot::moveSpeed, 1.0);
    code.SetBuiltin(var::speed, code.Real(slot::moveSpeed));
    code.Line(4);
    // At a room_speed of 60 the bullet ends after 180 steps, and alarm 1 starts its animation at
    // 132.
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 3, Element(0));
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 2.2, Element(1));
    code.SetBuiltin(var::image_speed, 0);
    code.Line(5);
    code.Set(slot::target, 0.0);
    code.Set(slot::target_x, 0.0);
    code.Set(slot::target_y, 0.0);
    code.Set(slot::Turn_Speed, 10.0);
    code.Set(slot::maxSpeed, 2.8);
    code.Set(slot::trail_draw, 1.0);
    // Step tests the counter before raising it, so starting at 4 makes the third step the first
    // one that can steer.
    code.Set(slot::counter, 4.0);
    code.Set(slot::jitter, 0.0);
    code.Set(slot::mode, 0.0);
    code.Set(slot::juked, 0.0);
    code.Set(slot::in_radius, 0.0);
    code.Set(slot::radius, 50.0);
    code.Set(slot::juke_counter, 0.0);
    code.Line(6);
    code.Set(slot::line_drawing,
             code.Call(fn::instance_create, code.BuiltinReal(var::x), code.BuiltinReal(var::y), game_object::obj_line_drawing).value);
    // The link runs both ways: the bullet keeps the drawing's id in line_drawing, and the drawing
    // keeps the bullet's in ID. LeaveTrail needs both.
    Target_SetReal(code.Real(slot::line_drawing), slot::ID, code.BuiltinReal(var::id));
}

void ksl_Object_obj_projectileSeeking_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectileSeeking_Step_1");
    code.Line(1);
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_projectileSeeking_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectileSeeking_Step_0");
    code.Line(1);
    // The search is repeated in each step, so the aim moves to whichever player object is now
    // nearest.
    code.Set(slot::player,
             code.Call(fn::instance_nearest, code.BuiltinReal(var::x), code.BuiltinReal(var::y), game_object::obj_player).value);
    code.Line(2);
    if (Divides(code.Real(slot::counter), 6) && Cell_TextIs(Global_Cell(global::gameState), "active") &&
        Real_Equal(code.Real(slot::mode), 1))
        Steer(code);
    code.Line(8);
    code.Set(slot::counter, code.Real(slot::counter) + 1);
    // At a room_speed of 60 the counter goes from 1800 back to 240. Both divide by 3, 5 and 6, so
    // the steering and trail rhythm carries on without a jump.
    if (!Real_Less(code.Real(slot::counter), code.BuiltinReal(var::room_speed) * 30))
        code.Set(slot::counter, code.BuiltinReal(var::room_speed) * 4);
    code.Line(9);
    // The cap is tested before the addition, so the speed can end one increment above it: 2.8
    // still gains 0.04 and stops at 2.84. Homing bullets gain speed at a quarter of the rate.
    if (!Real_Above(code.Real(slot::moveSpeed), code.Real(slot::maxSpeed)))
        code.Set(slot::moveSpeed, code.Real(slot::moveSpeed) + (Real_TruncateToInt32(code.Real(slot::mode)) == 0 ? 0.04 : 0.01));
    code.Line(10);
    // Create gave the engine a speed; clearing it here leaves the explicit move below as the only
    // one.
    code.SetBuiltin(var::speed, 0);
    code.Line(11);
    code.SetBuiltin(var::x, code.BuiltinReal(var::x) +
                                code.Call(fn::dcos, code.BuiltinReal(var::direction)).Real() * code.Real(slot::moveSpeed));
    code.SetBuiltin(var::y, code.BuiltinReal(var::y) -
                                code.Call(fn::dsin, code.BuiltinReal(var::direction)).Real() * code.Real(slot::moveSpeed));
    code.Line(12);
    if (code.True(slot::trail_draw)) LeaveTrail(code);
    TestDodge(code);
}

void ksl_Object_obj_projectileSeeking_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectileSeeking_Alarm_0");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_projectileSeeking_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectileSeeking_Alarm_1");
    code.Line(1);
    code.SetBuiltin(var::image_speed, 0.4);
}

void ksl_Object_obj_projectileSeeking_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectileSeeking_Destroy_0");
    code.Line(1);
    code.Run(ksl_Script_particle_burst, code.BuiltinReal(var::x), code.BuiltinReal(var::y), 10, 4,
             Colour(palette::dots_lines_color));
}

void ksl_Object_obj_projectileSeeking_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectileSeeking_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, Colour(palette::dots_lines_color));
    code.Call(fn::draw_set_alpha, 1);
    code.Line(2);
    // The jitter changes only on every third count and holds in between, so the outline pulses
    // more slowly than the drawing rate.
    if (Divides(code.Real(slot::counter), 3)) code.Set(slot::jitter, effect_code::Random(code, 0, 6));
    code.Line(3);
    double r = code.BuiltinReal(var::sprite_width) * 0.5;
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(4);
    // Straight flight shows a filled diamond and the other modes a filled square. With a sprite 16
    // wide r is 8, and the outline lies 1 to 7 further out, at 9 to 15.
    if (Real_Equal(code.Real(slot::mode), 0)) {
        code.Call(fn::draw_primitive_begin, kTriangleFan);
        DrawVertices(code, r, 4);
        code.Call(fn::draw_primitive_end);
        r += code.Real(slot::jitter) + 1;
        code.Call(fn::draw_primitive_begin, kLineStrip);
        DrawVertices(code, r, 5);
        code.Call(fn::draw_primitive_end);
        return;
    }
    code.Line(5);
    code.Call(fn::draw_rectangle, x - r, y - r, x + r, y + r, false);
    const double out = r + code.Real(slot::jitter) + 1;
    code.Call(fn::draw_rectangle, x - out, y - out, x + out, y + out, true);
}
