// obj_railBody_test: a snake whose body shows as a rail, a path through its segments, with a rail
// point that the second body pushes toward the head. It chases the nearer of the first and the
// hard body, opens a window with one vulnerable segment when that body comes within 150 pixels,
// reels away stunned at each hit and dies at the third.
#include <algorithm>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/snakes/snake_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using snake_code::Chain;
using snake_code::Segment;

// A pair of room coordinates, returned by value.
struct Point {
    double x, y;
};

// Turns the built-in path_position, a fraction from 0 at the path's start to 1 at its end, into a
// point on the instance's own path. PushRailPoint and Draw_0 both get the point from here, so the
// spot that is tested and the disc that is drawn follow one rule.
Point RailPoint(GameCode& code)
{
    const double at = code.BuiltinReal(var::path_position);
    return {code.Call(fn::path_get_x, code.Var(slot::path), at).Real(),
            code.Call(fn::path_get_y, code.Var(slot::path), at).Real()};
}

// The second body within 30 pixels pushes the rail point toward the head; once it leaves, the push
// dies away. The way back stops at rest, so the point never moves toward the tail.
void PushRailPoint(GameCode& code)
{
    // The point is taken before the speed changes, so contact is tested where the last step left
    // it.
    const Point rail = RailPoint(code);
    const double push = code.Real(slot::path_pos_speed);
    code.Line(2);
    if (code.Call(fn::collision_circle, rail.x, rail.y, 30, game_object::obj_player2, false, true).True()) {
        // A negative speed moves toward the head. Each step of contact adds -0.002 until the speed
        // is about -0.01, which takes five steps from rest; after that it is held.
        if (!Real_Less(push, -0.01)) code.Set(slot::path_pos_speed, push - 0.002);
    } else if (Real_Less(push, 0)) {
        // The push fades twice as fast as it builds. From -0.01 it goes to -0.006, then -0.002,
        // and the third step would give +0.002, which the cap turns into 0.
        code.Set(slot::path_pos_speed, std::min(push + 0.004, 0.0));
    } else {
        code.Set(slot::path_pos_speed, 0.0);
    }
    code.Line(3);
    // The speed is a fraction of the path per step, not pixels, so the same push covers more
    // ground on a longer path. At -0.01 the way from 0.9 to the start takes about 90 steps.
    code.SetBuiltin(var::path_position, code.BuiltinReal(var::path_position) + code.Real(slot::path_pos_speed));
}

}  // namespace

void ksl_Object_obj_railBody_test_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_railBody_test_Create_0");
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    code.Line(1);
    code.Set(slot::bodylength, 34.0);
    code.Set(slot::stepdelay, 14.0);
    code.Set(slot::size, 8.0);
    code.SetBuiltin(var::speed, 3);
    code.Set(slot::color, 16777215.0);
    snake_code::SetFightState(code, 3);
    code.Line(2);
    // The path exists before BuildSegments and before any later event that reads it. It is left
    // open, so no line joins the tail back to the head.
    code.Set(slot::path, code.Call(fn::path_add).value);
    code.Call(fn::path_set_closed, code.Var(slot::path), false);
    code.Set(slot::line_width, 0.0);
    code.Line(3);
    snake_code::BuildSegments(code, Chain::Rail);
    code.Line(4);
    // The first travel destination is a random point anywhere in the room.
    code.Set(slot::x_dest, code.Call(fn::random, code.BuiltinReal(var::room_width)).value);
    code.Set(slot::y_dest, code.Call(fn::random, code.BuiltinReal(var::room_height)).value);
    code.Set(slot::path_pos_speed, 0.0);
    code.SetBuiltin(var::path_position, 0.9);
    // With a path speed of 0 the runtime adds no motion of its own along a path, which leaves
    // PushRailPoint as the one mover of the rail point in these events.
    code.SetBuiltin(var::path_speed, 0);
    // Alarm times count steps, so seconds are multiplied by the room speed. At 60 steps a second
    // the aim time is 240 steps and the warning time 222, a gap of 0.3 seconds.
    code.Set(slot::aim_time, roomSpeed * 4);
    code.Set(slot::warning_time, roomSpeed * 3.7);
    code.Set(slot::projectile_circle_time, roomSpeed * 4);
    code.SetBuiltin(var::alarm, code.Real(slot::projectile_circle_time), Element(4));
    code.Set(slot::alpha, 0.5);
}

// The Begin Step event places the segments before Step_0, so the hit scan there works on this
// frame's body.
void ksl_Object_obj_railBody_test_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_railBody_test_Step_1");
    snake_code::Follow(code, Chain::Rail);
}

void ksl_Object_obj_railBody_test_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_railBody_test_Alarm_0");
    snake_code::StunRecovery(code);
}

// The target is chosen first because the chase and the aiming that follow depend on it. The hit
// scan comes before the health test, so the hit that uses up the last health also ends the snake
// in the same step.
void ksl_Object_obj_railBody_test_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_railBody_test_Step_0");
    code.Line(1);
    code.Run(ksl_Script_nearest_player_softhard);
    PushRailPoint(code);
    snake_code::ChaseOrTravel(code);
    snake_code::AimingStart(code, 150);
    snake_code::Steer(code, 1.5);
    snake_code::ScanForHit(code, nullptr);
    code.Line(19);
    // instance_destroy runs Destroy_0 at once but does not leave this event. Charge therefore
    // still runs in that step, after FreeQueues has been called, and must not need what FreeQueues
    // releases.
    if (!Real_Above(code.Real(slot::hp), 0)) code.Call(fn::instance_destroy);
    snake_code::Charge(code);
}

void ksl_Object_obj_railBody_test_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_railBody_test_Alarm_1");
    snake_code::DestinationAlarm(code);
}

// The end of the vulnerable window: no shots, the aim marks stay set but unseen at charge 0.
void ksl_Object_obj_railBody_test_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_railBody_test_Alarm_2");
    code.Line(1);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::bodylength));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        // Only marked segments are written. The counter is the instance's own i, so it must not be
        // relied on to keep a value across events.
        if (Real_IsTrue(Segment(code, slot::vulnerable, i))) Cell_SetElement(code.Var(slot::vulnerable), Element(i), 0.0);
    }
    code.Line(2);
    code.Set(slot::charge_alpha, 0.0);
    code.Set(slot::aiming, 0.0);
    code.Set(slot::mode, 4.0);
}

// The warning alarm the window starts has an empty event here.
void ksl_Object_obj_railBody_test_Alarm_3(CInstance*, CInstance*) {}

// An alarm fires once and then stays off, so this event arms itself again. The first flash comes 4
// seconds after creation, and later ones follow after 2, 4 or 8 seconds at random.
void ksl_Object_obj_railBody_test_Alarm_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_railBody_test_Alarm_4");
    code.Line(1);
    code.Set(slot::circ, snake_code::Flash(code, Segment(code, slot::body_x, 0), Segment(code, slot::body_y, 0), 2));
    code.Line(2);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * code.Call(fn::choose, 2, 4, 8).Real(), Element(4));
}

void ksl_Object_obj_railBody_test_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_railBody_test_Draw_0");
    const double size = code.Real(slot::size);
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
    code.Line(2);
    // The last argument asks for a relative drawing, which lays the path's first point on segment
    // 0. RailPoint gives the path's own coordinates, so the disc below sits on this line only
    // while the path really starts at segment 0.
    code.Call(fn::draw_path, code.Var(slot::path), Segment(code, slot::body_x, 0), Segment(code, slot::body_y, 0), false);
    code.Line(3);
    const Point rail = RailPoint(code);
    code.Call(fn::draw_circle, rail.x, rail.y, 10, false);
    code.Line(4);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::bodylength));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        // The aimed segments are drawn with the charge as their alpha, so they are invisible at 0
        // and grow clearer as it rises.
        if (!Real_IsTrue(Segment(code, slot::aim, i))) continue;
        code.Call(fn::draw_set_colour, code.Var(slot::color));
        code.Call(fn::draw_set_alpha, code.Var(slot::charge_alpha));
        code.Call(fn::draw_circle, Segment(code, slot::body_x, i), Segment(code, slot::body_y, i), size, false);
    }
    code.Line(5);
    // The vulnerable marks are drawn in blend mode 0 and in a second pass, so they lie over the
    // aim discs. The global mode is put back after the loop.
    code.Call(fn::draw_set_blend_mode, 0);
    code.Line(6);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::bodylength));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        if (!Real_IsTrue(Segment(code, slot::vulnerable, i))) continue;
        const double x = Segment(code, slot::body_x, i);
        const double y = Segment(code, slot::body_y, i);
        code.Call(fn::draw_set_colour, 255);
        // The outline starts from the base alpha of 0.5, so a weak segment can be seen even at
        // charge 0, while the filled disc below depends on the charge alone.
        code.Call(fn::draw_set_alpha, code.Real(slot::alpha) + code.Real(slot::charge_alpha));
        // A new factor is drawn each frame, so with size 8 the outline flickers between radius 12
        // and 16. The filled disc stays at 12 and never reaches past it.
        code.Call(fn::draw_circle, x, y, size * code.Call(fn::random_range, 1.5, 2).Real(), true);
        code.Call(fn::draw_set_alpha, code.Var(slot::charge_alpha));
        code.Call(fn::draw_circle, x, y, size * 1.5, false);
    }
    code.Line(7);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global_slot::global_blend_mode));
    code.Call(fn::draw_set_alpha, 1);
}

void ksl_Object_obj_railBody_test_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_railBody_test_Destroy_0");
    snake_code::FreeQueues(code);
}
