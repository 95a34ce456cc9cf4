// obj_projectile_unpaint: a drifting bullet at 2 pixels a frame that gives a painted wall of a
// layered room back to its layer and group, then parks itself with a blip.
#include "game/foundation/instance_slots.h"
#include "game/projectile_objects/drifting_bullet_entries.h"

using namespace drifting_bullet;

void ksl_Object_obj_projectile_unpaint_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_unpaint_Create_0");
    code.Line(1);
    StartLife(code);
    // The gathering waits one step so that the trail starts from where the bullet has been put by
    // then, and not from where it was first created.
    code.SetBuiltin(var::alarm, 1, Element(1));
    code.Line(2);
    code.SetBuiltin(var::speed, 2);
    StartTrail(code);
    code.Line(3);
    // Leaves both the sine and the spin switch off, so the bullet flies straight until one of them
    // is turned on.
    projectile_code::StartWeave(code);
}

void ksl_Object_obj_projectile_unpaint_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_unpaint_Step_0");
    code.Line(1);
    // There is no return after the destroy, so the code below must be able to run on an instance
    // that is already marked for removal.
    if (projectile_code::OutsideTheRoom(code)) code.Call(fn::instance_destroy);
    code.Line(2);
    // The game state is looked at in every step, so each bullet still in flight bursts by itself
    // once the level is complete, without any message to it.
    if (projectile_code::LevelComplete()) {
        projectile_code::CompletionBurst(code);
        code.Call(fn::instance_destroy);
    }
    code.Line(3);
    projectile_code::WeaveAndSpin(code);
}

void ksl_Object_obj_projectile_unpaint_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_unpaint_Alarm_0");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_projectile_unpaint_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_unpaint_Alarm_1");
    code.Line(1);
    projectile_code::GatherTrailPoints(code);
}

void ksl_Object_obj_projectile_unpaint_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_unpaint_Alarm_2");
    code.Line(1);
    code.SetBuiltin(var::image_speed, 0.4);
}

void ksl_Object_obj_projectile_unpaint_Alarm_3(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_unpaint_Alarm_3");
    code.Line(1);
    // From here on, WeaveAndSpin in the step turns the bullet by 9 degrees a run, and it flies in
    // circles until its life ends or something stops it.
    projectile_code::StartSpin(code);
}

void ksl_Object_obj_projectile_unpaint_Collision_214(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_unpaint_Collision_214");
    code.Line(1);
    // Park deactivates the bullet but does not leave this function, so the blip and the work on
    // the wall still follow. That work uses only code.other, the wall, and does not depend on
    // where the bullet now is.
    projectile_code::Park(code);
    code.Line(2);
    projectile_code::Blip(code);
    code.Line(3);
    // Only a wall still marked as painted is given back. Clearing the mark at the end keeps the
    // counts right: a second bullet on the same wall finds painted at 0 and adds nothing, so
    // totalObjects rises by one per painted wall in both the layer and the group.
    if (Cell_True(Self_Cell(code.other, slot::painted))) {
        Target_AddReal(Self_Real(code.other, slot::layerID), slot::totalObjects, 1);
        Target_AddReal(Self_Real(code.other, slot::groupID), slot::totalObjects, 1);
        Cell_Set(Self_Cell(code.other, slot::painted), 0.0);
    }
}

// This is GameMaker's room start event; together with the room end event below, it keeps a bullet
// from living on in another room.
void ksl_Object_obj_projectile_unpaint_Other_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_unpaint_Other_4");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_projectile_unpaint_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_unpaint_Other_5");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_projectile_unpaint_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_unpaint_Draw_0");
    code.Line(1);
    projectile_code::DrawDriftingBullet(code);
}
