// obj_electricfence_vert: the upright twin of obj_electricfence_horiz at the instance's x: ticks every 5 pixels from the top, a bar turned by image_angle 90, a band 32 pixels wide down the room.
#include "game/foundation/compiled_entries.h"
#include "game/lethal_lines/straight_fences.h"

namespace {

// Create, StartFiring, Step and Draw have to receive the same axis; otherwise the fence would be
// laid out in one direction and tested or drawn in the other.
constexpr straight_fences::Axis kAxis = straight_fences::Axis::Vertical;

}  // namespace

void ksl_Object_obj_electricfence_vert_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_vert_Create_0");
    straight_fences::Create(code, kAxis);
}

void ksl_Object_obj_electricfence_vert_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_vert_Alarm_0");
    straight_fences::StartFiring(code, kAxis);
}

// Rearm takes no axis, unlike the firing call that comes before it in the cycle.
void ksl_Object_obj_electricfence_vert_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_vert_Alarm_1");
    straight_fences::Rearm(code);
}

void ksl_Object_obj_electricfence_vert_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_vert_Step_0");
    straight_fences::Step(code, kAxis);
}

// Touching the bar arms the fence instead of hitting the body at once; the lethal part is the band
// while firing.
void ksl_Object_obj_electricfence_vert_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_vert_Collision_161");
    straight_fences::Arm(code);
}

// The second body arms the fence through the same call as the head, so either can start the cycle.
void ksl_Object_obj_electricfence_vert_Collision_162(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_vert_Collision_162");
    straight_fences::Arm(code);
}

void ksl_Object_obj_electricfence_vert_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electricfence_vert_Draw_0");
    straight_fences::Draw(code, kAxis);
}
