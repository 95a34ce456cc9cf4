// obj_smallProjectile: the turtles' small bullet. Below 120 steps a second it takes its speed
// over and moves itself, twice a frame, so that it flies as far a second as at 120; the first
// wall it touches ends it, and a thin ring circles it for its first two seconds.
#include "game/foundation/instance_slots.h"
#include "game/projectile_objects/drifting_bullet_entries.h"

using namespace drifting_bullet;

namespace {

constexpr double kRingColour = 13404222;   // 0xCC883E

}  // namespace

void ksl_Object_obj_smallProjectile_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_smallProjectile_Create_0");
    code.Line(1);
    StartLife(code);
    code.Line(2);
    code.SetBuiltin(var::speed, 2);
    // Marks that the bullet is still moved by its built-in speed; the step sets it to 1 when it
    // takes the movement over.
    code.Set(slot::double_speed, 0.0);
    code.Line(3);
    StartTrail(code);
    code.Set(slot::count, 0.0);
}

void ksl_Object_obj_smallProjectile_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_smallProjectile_Step_0");
    code.Line(1);
    // At exactly 120 this block is skipped and the built-in speed alone moves the bullet.
    if (!Real_Equal(code.BuiltinReal(var::room_speed), 120)) {
        code.Line(2);
        // The takeover happens once, in the first step that finds a speed. Until then double_speed
        // stays 0, so a bullet that is given its speed later is still picked up. The built-in
        // speed must be zeroed, or the engine would move the bullet as well as the lines below.
        if (!Real_IsZero(code.BuiltinReal(var::speed)) && Real_IsZero(code.Real(slot::double_speed))) {
            code.Set(slot::move_speed, code.BuiltinReal(var::speed));
            code.SetBuiltin(var::speed, 0);
            code.Set(slot::double_speed, 1.0);
        }
        code.Line(3);
        if (code.True(slot::double_speed)) {
            // dcos and dsin take degrees, and the y part is subtracted because y grows downwards
            // on the screen: direction 90 with move_speed 2 leaves x alone and takes 2 from y. The
            // direction is read afresh each step, so a later change of heading still steers the
            // bullet.
            code.SetBuiltin(var::x, code.BuiltinReal(var::x) +
                                        code.Call(fn::dcos, code.BuiltinReal(var::direction)).Real() * code.Real(slot::move_speed));
            code.SetBuiltin(var::y, code.BuiltinReal(var::y) -
                                        code.Call(fn::dsin, code.BuiltinReal(var::direction)).Real() * code.Real(slot::move_speed));
        }
    }
    code.Line(4);
    // The test comes after the move, so a bullet that has just crossed the border is removed in
    // the same step.
    if (projectile_code::OutsideTheRoom(code)) code.Call(fn::instance_destroy);
    code.Line(5);
    if (projectile_code::LevelComplete()) {
        projectile_code::CompletionBurst(code);
        code.Call(fn::instance_destroy);
    }
}

void ksl_Object_obj_smallProjectile_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_smallProjectile_Alarm_0");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_smallProjectile_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_smallProjectile_Alarm_1");
    code.Line(1);
    code.SetBuiltin(var::image_speed, 0.025);
}

void ksl_Object_obj_smallProjectile_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_smallProjectile_Alarm_2");
    code.Line(1);
    code.SetBuiltin(var::image_speed, 0.4);
}

void ksl_Object_obj_smallProjectile_Collision_184(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_smallProjectile_Collision_184");
    code.Line(1);
    // Unlike the surfaceTrail bullet, this one ends without a blip.
    code.Call(fn::action_kill_object);
}

void ksl_Object_obj_smallProjectile_Collision_214(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_smallProjectile_Collision_214");
    code.Line(1);
    code.Call(fn::action_kill_object);
}

void ksl_Object_obj_smallProjectile_Other_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_smallProjectile_Other_4");
    code.Line(1);
    code.Call(fn::action_kill_object);
}

void ksl_Object_obj_smallProjectile_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_smallProjectile_Other_5");
    code.Line(1);
    code.Call(fn::action_kill_object);
}

void ksl_Object_obj_smallProjectile_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_smallProjectile_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, kRingColour);
    code.Line(2);
    // Counts draws, not steps, so the ring's two seconds are measured in frames drawn.
    code.Set(slot::count, code.Real(slot::count) + 1);
    const double roomSpeed = code.BuiltinReal(var::room_speed);
    // Keeps the count bounded without bringing the ring back: at 60 a second it returns from 900
    // to 240, still above the 120 below which the ring is drawn.
    if (!Real_Less(code.Real(slot::count), roomSpeed * 15)) code.Set(slot::count, roomSpeed * 4);
    code.Line(3);
    const bool trail = code.True(slot::bulletTrail);
    projectile_code::DrawDriftingBullet(code);
    code.Line(4);
    // The ring is drawn only with the trail on, and after the bullet so as to lie on top. Its
    // radius is picked anew between 5 and 8 at each draw, which makes it tremble; the final true
    // asks for an outline and not a filled disc.
    if (trail && Real_Less(code.Real(slot::count), roomSpeed * 2))
        code.Call(fn::draw_circle, code.BuiltinReal(var::x), code.BuiltinReal(var::y), effect_code::Random(code, 5, 8), true);
}
