// obj_lethal_circle_304 (room_lethal_circle_ngp): the growing circle on the head with a full radius
// of 304; a head farther than that from its centre dies instead of being pulled back.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/obstacles/lethal_circles.h"
#include "game/obstacles/obstacle_code.h"

namespace {

namespace var = game_variable;
namespace slot = instance_slot;
using namespace obstacle_code;

}  // namespace

// Also starts `active` at 0: the room that places it runs its Alarm 0 before its first Draw, but a
// circle made any other way would be drawn before it.
void ksl_Object_obj_lethal_circle_304_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_circle_304_Create_0");
    code.Line(1);
    code.Set(slot::rad, 0.0);
    code.Set(slot::rad_max, 304.0);
    code.Set(slot::ID, 0.0);
    code.Line(4);
    lethal_circles::SetShrinkRate(code);
    code.Line(5);
    code.SetBuiltin(var::alarm, 1.0, Element(0));
    code.Line(6);
    lethal_circles::PlayGrowSound(code);
    code.Line(7);
    code.Set(slot::max_lines, 30.0);
    code.Set(slot::rot, 0.0);
    code.Set(slot::rot_grow, 0.1);
    code.Line(10);
    code.Set(slot::length_start, code.Real(slot::rad) - 4.0);
    code.Set(slot::length_end, code.Real(slot::rad) + 8.0);
    code.Set(slot::active, 0.0);
}

void ksl_Object_obj_lethal_circle_304_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_circle_304_Alarm_0");
    lethal_circles::JumpOntoHead(code);
}

void ksl_Object_obj_lethal_circle_304_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_circle_304_Step_0");
    code.Line(1);
    if (!Real_IsZero(code.Real(slot::ID))) {
        code.Line(2);
        code.SetBuiltin(var::x, Target_GetBuiltin(code.Real(slot::ID), var::x).Real());
        code.SetBuiltin(var::y, Target_GetBuiltin(code.Real(slot::ID), var::y).Real());
        code.Line(4);
        KeepInsideView(code, code.Real(slot::rad));
        code.Line(8);
        TurnTicks(code);
        code.Line(10);
        lethal_circles::PopHardBodyInDisc(code);
        code.Line(12);
        if (lethal_circles::HeadBeyond(code, code.Real(slot::rad_max))) {
            code.Line(13);
            HurtHead(code);
        }
    }
    code.Line(17);
    lethal_circles::GrowOrShrink(code, code.Real(slot::rad_max));
}

void ksl_Object_obj_lethal_circle_304_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_circle_304_Draw_0");
    lethal_circles::DrawGrowingCircle(code, code.Real(slot::rad));
}
