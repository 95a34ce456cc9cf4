// obj_spinburst_turret: a turret whose barrel turns without pause. Two seconds after its creation
// it fires once along the barrel; in each cycle of its step count it bursts, one shot every third
// step run, laying a spiral, then rests. Its step runs twice a frame outside rooms of speed 120.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/path_enemies/enemy_code.h"
#include "game/turrets/spin_burst_code.h"
#include "game/turrets/turret_code.h"
#include "game/turrets/turret_assets.h"

namespace {

namespace var = game_variable;
namespace slot = instance_slot;
using namespace turret_code;

}  // namespace

void ksl_Object_obj_spinburst_turret_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spinburst_turret_Create_0");
    SpinBurstCreate(code, true);
    code.Line(7);
    if (enemy_code::InRoom(code, turret_asset::room_gleamofbrillianttwilight)) {
        code.Line(8);
        SetAlarm(code, 0, RoomSpeed(code) * 0.75);
        code.Set(slot::ang, 90.0);
        code.SetBuiltin(var::direction, 90);
        code.SetBuiltin(var::image_angle, 90);
        code.Set(slot::count_var, 2.0);
        code.Set(slot::rot_speed, 0.6);
        code.SetBuiltin(var::image_angle, code.BuiltinReal(var::image_angle) - 25);
    }
}

void ksl_Object_obj_spinburst_turret_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spinburst_turret_Alarm_0");
    code.Line(1);
    if (StateIs("active")) BarrelShot(code);
}

void ksl_Object_obj_spinburst_turret_Step_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spinburst_turret_Step_1");
    code.Line(1);
    code.Run(ksl_Script_repeat_step);
}

void ksl_Object_obj_spinburst_turret_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spinburst_turret_Step_0");
    const double second = RoomSpeed(code) * 2;
    code.Line(1);
    code.SetBuiltin(var::direction, code.BuiltinReal(var::direction) + code.Real(slot::rot_speed));
    code.Line(2);
    code.Set(slot::count, code.Real(slot::count) + 1);
    code.Line(3);
    if (Real_Above(code.Real(slot::count), second * code.Real(slot::count_var))) code.Set(slot::burst, 1.0);
    code.Line(4);
    if (Real_Above(code.Real(slot::count), second * 8)) code.Set(slot::burst, 0.0);
    code.Line(5);
    if (Real_Above(code.Real(slot::count), second * 11)) code.Set(slot::count, 0.0);
    SpinBurstStepEnd(code);
}

void ksl_Object_obj_spinburst_turret_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spinburst_turret_Draw_0");
    SpinBurstDraw(code);
}
