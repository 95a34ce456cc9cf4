// obj_lethal_circle: the circle the level reader makes for wall type 15. From its first alarm it
// sits on the head (kept inside the view), pops a hard body whose mask touches its disc, and pulls
// a head that the view limits left farther than 192 pixels back to just inside that.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/obstacles/lethal_circles.h"
#include "game/obstacles/obstacle_code.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace obstacle_code;

// obj_player.x (and y) -= the pull: the first head's value less the pull, written to every head.
void PullHead(GameCode& code, const GameLinkName& axis, double pull)
{
    const double moved = Target_GetBuiltin(obj::obj_player, axis).Real() - pull;
    for (WithBlock with(obj::obj_player, code.self, code.other); with.Active(); with.Next())
        code.SetBuiltin(axis, moved);
}

}  // namespace

void ksl_Object_obj_lethal_circle_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_circle_Create_0");
    code.Line(1);
    code.Set(slot::rad, 0.0);
    code.Set(slot::rad_max, 192.0);
    code.Set(slot::ID, 0.0);
    code.Line(4);
    lethal_circles::SetShrinkRate(code);
    code.Line(5);
    code.SetBuiltin(var::alarm, 1.0, Element(0));
    code.Line(6);
    lethal_circles::PlayGrowSound(code);
    code.Line(7);
    code.Set(slot::dist, 0.0);
    code.Set(slot::max_lines, 30.0);
    code.Set(slot::rot, 0.0);
    code.Set(slot::rot_grow, 0.1);
    code.Set(slot::active, 0.0);
    code.Line(12);
    code.Set(slot::length_start, code.Real(slot::rad) - 4.0);
    code.Set(slot::length_end, code.Real(slot::rad) + 8.0);
}

void ksl_Object_obj_lethal_circle_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_circle_Alarm_0");
    lethal_circles::JumpOntoHead(code);
}

void ksl_Object_obj_lethal_circle_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_circle_Step_0");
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
            code.Set(slot::dist, DistanceFrom(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y), obj::obj_player));
            code.Line(14);
            const double towards = hazard_code::DirectionTo(code, obj::obj_player);
            const double pull = code.Real(slot::dist) - code.Real(slot::rad_max) + 0.1;
            code.Line(15);
            PullHead(code, var::x, hazard_code::LengthdirX(code, pull, towards));
            code.Line(16);
            PullHead(code, var::y, hazard_code::LengthdirY(code, pull, towards));
        }
    }
    code.Line(19);
    lethal_circles::GrowOrShrink(code, code.Real(slot::rad_max));
}

void ksl_Object_obj_lethal_circle_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_circle_Draw_0");
    lethal_circles::DrawGrowingCircle(code, code.Real(slot::rad));
}
