// obj_projectile_pool: a drifting bullet that never ends itself: wherever its siblings are
// destroyed it parks at (-200, -200), deactivated, and waits to be activated again. A new one
// waits, deactivated, where it was made.
#include "game/projectile_objects/drifting_bullet_entries.h"

using namespace drifting_bullet;

// Keeps a bullet instance for reuse by sending its endings through projectile_code::Park. Create
// does the shared life, trail and weave set-up and then deactivates the instance, so the alarms
// and speed it has just set stand still until the bullet is activated. While active, Step looks
// for an ending before it weaves and spins the bullet, and Draw hands over to the shared drawing
// code.
void ksl_Object_obj_projectile_pool_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_pool_Create_0");
    code.Line(1);
    StartLife(code);
    code.Line(2);
    code.SetBuiltin(var::speed, 2);
    StartTrail(code);
    code.Line(3);
    projectile_code::StartWeave(code);
    code.Line(4);
    // The instance's own id is passed, so the other bullets of this object stay as they are.
    code.Call(fn::instance_deactivate_object, code.BuiltinReal(var::id));
}

void ksl_Object_obj_projectile_pool_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_pool_Step_0");
    code.Line(1);
    if (projectile_code::OutsideTheRoom(code)) projectile_code::Park(code);
    code.Line(2);
    if (projectile_code::LevelComplete()) {
        // The burst comes before Park because Park moves the bullet away to its waiting place.
        projectile_code::CompletionBurst(code);
        projectile_code::Park(code);
    }
    code.Line(3);
    // Neither Park call leaves the event, so this also runs in the step that has just parked the
    // bullet.
    projectile_code::WeaveAndSpin(code);
}

void ksl_Object_obj_projectile_pool_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_pool_Alarm_0");
    code.Line(1);
    projectile_code::Park(code);
}

void ksl_Object_obj_projectile_pool_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_pool_Alarm_1");
    code.Line(1);
    code.SetBuiltin(var::image_speed, 0.025);
}

void ksl_Object_obj_projectile_pool_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_pool_Alarm_2");
    code.Line(1);
    // StartLife sets this alarm to 95% of the lifetime, so the animation begins shortly before
    // alarm 0 parks the bullet.
    code.SetBuiltin(var::image_speed, 0.4);
}

void ksl_Object_obj_projectile_pool_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_pool_Alarm_3");
    code.Line(1);
    projectile_code::StartSpin(code);
}

// Alarm 4 is an empty event: a bullet whose alarm 4 someone sets gets nothing from it.
void ksl_Object_obj_projectile_pool_Alarm_4(CInstance*, CInstance*) {}

void ksl_Object_obj_projectile_pool_Collision_184(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_pool_Collision_184");
    code.Line(1);
    projectile_code::Park(code);
    code.Line(2);
    // Deactivating an instance does not stop the event it is running, so this still happens after
    // Park.
    projectile_code::Blip(code);
}

void ksl_Object_obj_projectile_pool_Other_4(CInstance* self, CInstance* other)
{
    // Other 4 is the room start event and Other 5 the room end event; an active bullet is parked
    // at either one.
    GameCode code(self, other, "ksl_Object_obj_projectile_pool_Other_4");
    code.Line(1);
    projectile_code::Park(code);
}

void ksl_Object_obj_projectile_pool_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_pool_Other_5");
    code.Line(1);
    projectile_code::Park(code);
}

void ksl_Object_obj_projectile_pool_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_pool_Draw_0");
    code.Line(1);
    projectile_code::DrawDriftingBullet(code);
}
