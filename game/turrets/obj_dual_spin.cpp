// obj_dual_spin: the spinning trail turret with two opposite barrels, turning 0.8 degrees a step
// and firing from both muzzles six times a second.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/turrets/spin_trail_code.h"
#include "game/turrets/turret_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
using namespace turret_code;

}  // namespace

void ksl_Object_obj_dual_spin_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dual_spin_Create_0");
    SpinTrailCreate(code, [] {});
    code.Line(7);
    code.Call(fn::event_inherited);
}

// The second shot goes exactly opposite; its direction is passed as computed, below 0 or not.
void ksl_Object_obj_dual_spin_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dual_spin_Alarm_0");
    code.Line(1);
    if (!StateIs("active")) return;
    const double direction = code.BuiltinReal(var::direction);
    code.Line(2);
    code.Run(ksl_Script_projectile_spawn_trail, MuzzleX(code, 32, direction), MuzzleY(code, 32, direction), 0.75,
             direction, 3);
    code.Line(3);
    code.Run(ksl_Script_projectile_spawn_trail, MuzzleX(code, 32, direction - 180), MuzzleY(code, 32, direction - 180),
             0.75, direction - 180, 3);
    code.Line(4);
    NextVolley(code, 0.166666666666667);
}

void ksl_Object_obj_dual_spin_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dual_spin_Alarm_1");
    HideUntilChecked(code);
}

void ksl_Object_obj_dual_spin_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dual_spin_Step_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    SpinTrailTurnAndFade(code, 0.8);
}

void ksl_Object_obj_dual_spin_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dual_spin_Draw_0");
    SpinTrailDraw(code, true);
}
