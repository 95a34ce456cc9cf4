// obj_lethal_circle_avg (room_pizza and its twin): a circle midway between the head and the hard
// body. Each body dies (head) or is popped (hard body) beyond 192 + grow from the centre, where
// grow widens as the bodies draw apart.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/obstacles/lethal_circles.h"
#include "game/obstacles/obstacle_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace obstacle_code;

// True when the nearest-body script left the head in `player` (an instance of obj_player).
bool PlayerIsHead(GameCode& code)
{
    const double player = code.Real(slot::player);
    return !Real_Equal(player, double(obj::obj_gelShape_2)) && hazard_code::Exists(code, player);
}

}  // namespace

// Also starts `ID` and `active` at 0, as obj_lethal_circle does: the rooms that place it run its
// Alarm 0 first, but a circle made any other way would be drawn before it.
void ksl_Object_obj_lethal_circle_avg_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_circle_avg_Create_0");
    code.Line(1);
    code.Set(slot::rad, 0.0);
    code.Set(slot::rad_max, 192.0);
    code.Line(3);
    lethal_circles::SetShrinkRate(code);
    code.Line(4);
    code.SetBuiltin(var::alarm, 1.0, Element(0));
    code.Line(5);
    lethal_circles::PlayGrowSound(code);
    code.Line(6);
    code.Set(slot::max_lines, 30.0);
    code.Set(slot::rot, 0.0);
    code.Set(slot::rot_grow, 0.1);
    code.Line(9);
    code.Set(slot::length_start, code.Real(slot::rad) - 4.0);
    code.Set(slot::length_end, code.Real(slot::rad) + 8.0);
    code.Line(11);
    code.Set(slot::grow, 0.0);
    code.Set(slot::ID, 0.0);
    code.Set(slot::active, 0.0);
}

void ksl_Object_obj_lethal_circle_avg_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_circle_avg_Alarm_0");
    lethal_circles::JumpOntoHead(code);
}

void ksl_Object_obj_lethal_circle_avg_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_circle_avg_Step_0");
    code.Line(1);
    if (hazard_code::Exists(code, obj::obj_gelShape_2)) {
        // The midpoint needs both bodies: with no head the circle stands where it is.
        code.Line(2);
        if (hazard_code::Exists(code, obj::obj_player)) {
            code.SetBuiltin(var::x, (hazard_code::BodyX(obj::obj_player) + hazard_code::BodyX(obj::obj_gelShape_2)) / 2.0);
            code.SetBuiltin(var::y, (hazard_code::BodyY(obj::obj_player) + hazard_code::BodyY(obj::obj_gelShape_2)) / 2.0);
        }
        code.Line(4);
        KeepInsideView(code, code.Real(slot::rad));
        code.Line(8);
        TurnTicks(code);
        code.Line(10);
        if (lethal_circles::HeadBeyond(code, code.Real(slot::rad_max) + code.Real(slot::grow))) {
            code.Line(11);
            HurtHead(code);
        }
        code.Line(13);
        TestHardBody(code, code.Real(slot::rad_max) + code.Real(slot::grow), Side::Outside);
    }
    code.Line(16);
    lethal_circles::GrowOrShrink(code, 192.0);
    code.Line(17);
    code.Run(ksl_Script_nearest_player_softhard);
    code.Line(18);
    const int32_t measured = PlayerIsHead(code) ? obj::obj_gelShape_2 : obj::obj_player;
    code.Set(slot::dist, code.Call(fn::distance_to_object, measured).Real());
    code.Line(19);
    code.Set(slot::grow, code.Real(slot::dist) / 6.4 - 30.0);
}

void ksl_Object_obj_lethal_circle_avg_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_circle_avg_Draw_0");
    lethal_circles::DrawGrowingCircle(code, code.Real(slot::rad) + code.Real(slot::grow));
}
