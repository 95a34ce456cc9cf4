// obj_electricfence_horiz: a straight electric fence across the room at the instance's y: ticks every 5 pixels from the left edge, armed by touching its bar, lethal while firing in a band 32 pixels high across the room.
#include "game/foundation/compiled_entries.h"
#include "game/lethal_lines/straight_fences.h"

namespace {

constexpr straight_fences::Axis kAxis = straight_fences::Axis::Horizontal;

}  // namespace

void ksl_Object_obj_electricfence_horiz_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_horiz_Create_0");
    straight_fences::Create(code, kAxis);
}

void ksl_Object_obj_electricfence_horiz_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_horiz_Alarm_0");
    straight_fences::StartFiring(code, kAxis);
}

void ksl_Object_obj_electricfence_horiz_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_horiz_Alarm_1");
    straight_fences::Rearm(code);
}

void ksl_Object_obj_electricfence_horiz_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_horiz_Step_0");
    straight_fences::Step(code, kAxis);
}

void ksl_Object_obj_electricfence_horiz_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_horiz_Collision_161");
    straight_fences::Arm(code);
}

void ksl_Object_obj_electricfence_horiz_Collision_162(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_horiz_Collision_162");
    straight_fences::Arm(code);
}

void ksl_Object_obj_electricfence_horiz_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_horiz_Draw_0");
    straight_fences::Draw(code, kAxis);
}
