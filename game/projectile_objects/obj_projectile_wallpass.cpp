// obj_projectile_wallpass: a drifting bullet outside the family: nothing tests it, it tests
// nothing, and its step runs once a frame at every room speed.
#include "game/projectile_objects/drifting_bullet_entries.h"

using namespace drifting_bullet;

void ksl_Object_obj_projectile_wallpass_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_wallpass_Create_0");
    code.Line(1);
    // No line here sets alarm 1, unlike in the speedup and unpaint bullets: in this object alarm 1
    // changes the animation speed and does not gather trail points.
    StartLife(code);
    code.Line(2);
    code.SetBuiltin(var::speed, 2);
    StartTrail(code);
    code.Line(3);
    // This must be done before the first step, because WeaveAndSpin reads the switches and the
    // turn size on each run.
    projectile_code::StartWeave(code);
}

void ksl_Object_obj_projectile_wallpass_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_wallpass_Step_0");
    code.Line(1);
    // With no collision events in this object, the bullet ends by leaving the room, by its life
    // alarm, by the completed level or by a change of room.
    if (projectile_code::OutsideTheRoom(code)) code.Call(fn::instance_destroy);
    code.Line(2);
    if (projectile_code::LevelComplete()) {
        projectile_code::CompletionBurst(code);
        code.Call(fn::instance_destroy);
    }
    code.Line(3);
    // This runs last, so a turn made here shows in the bullet's movement after this step and does
    // not affect the room test above.
    projectile_code::WeaveAndSpin(code);
}

void ksl_Object_obj_projectile_wallpass_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_wallpass_Alarm_0");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_projectile_wallpass_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_wallpass_Alarm_1");
    code.Line(1);
    // Slows the animation almost to a standstill; alarm 2 sets it sixteen times faster, at 0.4.
    code.SetBuiltin(var::image_speed, 0.025);
}

void ksl_Object_obj_projectile_wallpass_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_wallpass_Alarm_2");
    code.Line(1);
    code.SetBuiltin(var::image_speed, 0.4);
}

void ksl_Object_obj_projectile_wallpass_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_wallpass_Alarm_3");
    code.Line(1);
    // Turning by 9 degrees a run at 2 pixels a step closes a circle in 40 runs, about 80 pixels
    // around, so the bullet stays near the place where the spin began.
    projectile_code::StartSpin(code);
}

void ksl_Object_obj_projectile_wallpass_Other_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_wallpass_Other_4");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_projectile_wallpass_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_wallpass_Other_5");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_projectile_wallpass_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_wallpass_Draw_0");
    code.Line(1);
    // Besides drawing, this moves the trail on by one easing step, so it should be called once a
    // frame.
    projectile_code::DrawDriftingBullet(code);
}
