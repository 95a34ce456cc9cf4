// obj_slowerspin: the spinning trail turret that turns clockwise on screen, 1.6 degrees a step,
// firing trailed shots of speed 0.75 twelve times a second.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/turrets/spin_trail_code.h"
#include "game/turrets/turret_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
using namespace turret_code;

}  // namespace

void ksl_Object_obj_slowerspin_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_slowerspin_Create_0");
    // This turret has nothing to add to the shared setup, so the function it passes is empty.
    SpinTrailCreate(code, [] {});
    code.Line(7);
    code.Call(fn::event_inherited);
}

void ksl_Object_obj_slowerspin_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_slowerspin_Alarm_0");
    code.Line(1);
    // Leaving here also skips NextVolley, so this run of the alarm does not arrange another shot.
    if (!StateIs("active")) return;
    const double direction = code.BuiltinReal(var::direction);
    code.Line(2);
    code.Run(ksl_Script_projectile_spawn_trail, MuzzleX(code, 32, direction), MuzzleY(code, 32, direction), 0.75,
             direction, 3);
    code.Line(3);
    // A twelfth of a second: at a room speed of 60 that is 5 steps, in which the barrel turns 5 *
    // 1.6 = 8 degrees, so 45 shots make a full turn.
    NextVolley(code, 0.0833333333333333);
}

void ksl_Object_obj_slowerspin_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_slowerspin_Alarm_1");
    HideUntilChecked(code);
}

void ksl_Object_obj_slowerspin_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_slowerspin_Step_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    // Angles grow counterclockwise, so the negative step turns the barrel clockwise. The parent's
    // step runs before the turn.
    SpinTrailTurnAndFade(code, -1.6);
}

void ksl_Object_obj_slowerspin_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_slowerspin_Draw_0");
    SpinTrailDraw(code, false);
}
