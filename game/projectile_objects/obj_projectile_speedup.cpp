// obj_projectile_speedup: a drifting bullet that starts almost still and speeds up for its first
// 0.8 seconds, to a little over 4 pixels a frame; a wall of a layered room parks it with a blip.
#include "game/foundation/instance_slots.h"
#include "game/projectile_objects/drifting_bullet_entries.h"

using namespace drifting_bullet;

// StartWeave has to run here, because each step calls WeaveAndSpin, which reads the sine and spin
// switches and the turn size that StartWeave sets.
void ksl_Object_obj_projectile_speedup_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_speedup_Create_0");
    code.Line(1);
    StartLife(code);
    // Alarm 1 gathers the trail points on the bullet one step after creation, so a position given
    // to the bullet right after it is created is the one the trail starts from.
    code.SetBuiltin(var::alarm, 1, Element(1));
    code.Line(2);
    code.Set(slot::speed_timer, code.BuiltinReal(var::room_speed) * 0.8);
    // Alarms count steps, so the time is scaled by the room speed: at 120 steps a second, 0.8
    // seconds is 96 steps. Alarm 4 then clears speeding.
    code.SetBuiltin(var::alarm, code.Real(slot::speed_timer), Element(4));
    code.Set(slot::speeding, 1.0);
    code.Line(3);
    code.SetBuiltin(var::speed, 0.0001);
    code.Set(slot::speed_max, 4.0);
    code.Set(slot::number, 0.01);
    code.Set(slot::number_increase, 0.009);
    code.Line(4);
    StartTrail(code);
    code.Line(5);
    projectile_code::StartWeave(code);
}

void ksl_Object_obj_projectile_speedup_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_speedup_Step_0");
    code.Line(1);
    // The gain is the square of number, and number grows too, so the speed-up steepens: 0.0001 in
    // the first run, then 0.019 squared, or 0.000361. The limit is tested before the gain is
    // added, so the last gain can pass speed_max: if the alarm has not come first, the 53rd run
    // ends at about 4.16 and nothing brings it back to 4.
    if (Real_Less(code.BuiltinReal(var::speed), code.Real(slot::speed_max)) && Real_TruncateToInt32(code.Real(slot::speeding)) > 0) {
        code.SetBuiltin(var::speed, code.BuiltinReal(var::speed) + code.Call(fn::power, code.Var(slot::number), 2).Real());
        code.Set(slot::number, code.Real(slot::number) + code.Real(slot::number_increase));
    }
    code.Line(2);
    // Destroying the instance does not return from this function, so the level test and the turn
    // below still run for a bullet that has just left the room.
    if (projectile_code::OutsideTheRoom(code)) code.Call(fn::instance_destroy);
    code.Line(3);
    if (projectile_code::LevelComplete()) {
        projectile_code::CompletionBurst(code);
        code.Call(fn::instance_destroy);
    }
    code.Line(4);
    projectile_code::WeaveAndSpin(code);
}

void ksl_Object_obj_projectile_speedup_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_speedup_Alarm_0");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_projectile_speedup_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_speedup_Alarm_1");
    code.Line(1);
    projectile_code::GatherTrailPoints(code);
}

void ksl_Object_obj_projectile_speedup_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_speedup_Alarm_2");
    code.Line(1);
    code.SetBuiltin(var::image_speed, 0.4);
}

void ksl_Object_obj_projectile_speedup_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_speedup_Alarm_3");
    code.Line(1);
    projectile_code::StartSpin(code);
}

void ksl_Object_obj_projectile_speedup_Alarm_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_speedup_Alarm_4");
    code.Line(1);
    // The bullet keeps whatever speed it has reached; if speed_max was reached first, this changes
    // nothing.
    code.Set(slot::speeding, 0.0);
}

void ksl_Object_obj_projectile_speedup_Collision_214(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_speedup_Collision_214");
    code.Line(1);
    projectile_code::Park(code);
    code.Line(2);
    projectile_code::Blip(code);
}

// In GameMaker, Other 4 is the room start event and Other 5 the room end, so a bullet is not
// carried from one room into the next.
void ksl_Object_obj_projectile_speedup_Other_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_speedup_Other_4");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_projectile_speedup_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_speedup_Other_5");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_projectile_speedup_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_speedup_Draw_0");
    code.Line(1);
    projectile_code::DrawDriftingBullet(code);
}
