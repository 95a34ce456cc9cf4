// obj_projectile_surfaceTrail: a bullet at 2 pixels a frame that ends with a blip at the first
// wall of either room kind it touches.
#include "game/foundation/instance_slots.h"
#include "game/projectile_objects/drifting_bullet_entries.h"

using namespace drifting_bullet;

namespace {

// Both wall collisions go through here, so a change to how the bullet ends applies to either kind
// of wall.
void BlipAndEnd(GameCode& code)
{
    projectile_code::Blip(code);
    code.Call(fn::action_kill_object);
}

}  // namespace

void ksl_Object_obj_projectile_surfaceTrail_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_surfaceTrail_Create_0");
    code.Line(1);
    // The life is eight seconds whatever the room speed, since alarms count steps: 480 steps at 60
    // a second, 960 at 120.
    code.Set(slot::lifeTimer, code.BuiltinReal(var::room_speed) * 8);
    code.SetBuiltin(var::alarm, code.Real(slot::lifeTimer), Element(0));
    code.Line(2);
    code.SetBuiltin(var::speed, 2);
    code.SetBuiltin(var::image_speed, 0.4);
    code.Line(3);
    // This must come before GatherTrailPoints, which takes partMax as its loop bound. Eight also
    // fits the fixed fade of one eighth a segment in DrawEasedTrail: the last segment, index 7, is
    // drawn at alpha 0.125, while an index 8 would come out at alpha 0.
    code.Set(slot::partMax, 8.0);
    code.Set(slot::bulletTrail, 1.0);
    code.Line(4);
    // The points are gathered at once and not by an alarm, so the tail starts where the bullet is
    // created, even if it is moved straight afterwards.
    projectile_code::GatherTrailPoints(code);
}

void ksl_Object_obj_projectile_surfaceTrail_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_surfaceTrail_Step_0");
    code.Line(1);
    if (projectile_code::OutsideTheRoom(code)) code.Call(fn::instance_destroy);
    code.Line(2);
    // This is tested even when the line above has just destroyed the bullet, as nothing returns in
    // between; a bullet leaving the room as the level completes still throws its burst.
    if (projectile_code::LevelComplete()) {
        projectile_code::CompletionBurst(code);
        code.Call(fn::instance_destroy);
    }
}

void ksl_Object_obj_projectile_surfaceTrail_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_surfaceTrail_Alarm_0");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

// Alarms 1 and 2 are empty events of the object; nothing sets them.
void ksl_Object_obj_projectile_surfaceTrail_Alarm_1(CInstance*, CInstance*) {}
void ksl_Object_obj_projectile_surfaceTrail_Alarm_2(CInstance*, CInstance*) {}

void ksl_Object_obj_projectile_surfaceTrail_Collision_184(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_surfaceTrail_Collision_184");
    code.Line(1);
    BlipAndEnd(code);
}

void ksl_Object_obj_projectile_surfaceTrail_Collision_214(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_surfaceTrail_Collision_214");
    code.Line(1);
    BlipAndEnd(code);
}

void ksl_Object_obj_projectile_surfaceTrail_Other_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_surfaceTrail_Other_4");
    code.Line(1);
    code.Call(fn::action_kill_object);
}

void ksl_Object_obj_projectile_surfaceTrail_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_surfaceTrail_Other_5");
    code.Line(1);
    code.Call(fn::action_kill_object);
}

void ksl_Object_obj_projectile_surfaceTrail_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_surfaceTrail_Draw_0");
    code.Line(1);
    // Point 0 is put on the bullet before the trail is drawn, because each later point eases
    // towards the one in front of it and the whole chain hangs from this one.
    Cell_SetElement(code.Var(slot::xx), Element(0), code.BuiltinReal(var::x));
    Cell_SetElement(code.Var(slot::qm), Element(0), code.BuiltinReal(var::y));
    code.Line(2);
    // The easing is fixed here, where DrawDriftingBullet reads lerpAmt, and with bulletTrail off
    // nothing is drawn, not even a sprite. With 2 pixels of travel between draws, the points
    // settle 2 / 0.3 - 2, or about 4.7, pixels apart.
    if (code.True(slot::bulletTrail))
        projectile_code::DrawEasedTrail(code, {.easing = 0.3, .insetStep = 1, .segmentGrowth = 1.5, .headLow = 1, .headHigh = 3});
}
