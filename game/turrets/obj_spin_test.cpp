// obj_spin_test: the spinning trail turret of the levels. Its barrel turns steadily (1.6 degrees a
// step, 1 in three slower rooms) and from two seconds on it fires a trailed shot from the muzzle
// twelve times a second; in room_wayoflife its shots are slower and live six seconds.
#include <limits>

#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/path_enemies/enemy_code.h"
#include "game/turrets/spin_trail_code.h"
#include "game/turrets/turret_code.h"
#include "game/turrets/turret_assets.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace asset = turret_asset;
using namespace turret_code;
using enemy_code::InRoom;

}  // namespace

void ksl_Object_obj_spin_test_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spin_test_Create_0");
    SpinTrailCreate(code, [] {});
    code.Line(7);
    code.Call(fn::event_inherited);
    code.Line(8);
    code.Set(slot::rot, 1.6);
    if (InRoom(code, asset::room_badmemory) || InRoom(code, asset::room_easydecisions)) code.Set(slot::rot, 1.0);
    if (InRoom(code, asset::room_wayoflife)) code.Set(slot::rot, 1.0);
}

// Outside room_wayoflife nothing gives the shots a life: they are given one no age reaches, so the
// pool never retires them by age.
void ksl_Object_obj_spin_test_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spin_test_Alarm_0");
    code.Line(1);
    if (!StateIs("active")) return;
    code.Line(2);
    code.Set(slot::_speed, 0.75);
    if (InRoom(code, asset::room_wayoflife)) {
        code.Line(3);
        code.Set(slot::_speed, 0.4);
        code.Set(slot::_life, RoomSpeed(code) * 6);
    }
    code.Line(5);
    const double direction = code.BuiltinReal(var::direction);
    const bool lifeGiven = code.Var(slot::_life).Is(ValueKind::Real);
    const double life = lifeGiven ? code.Real(slot::_life) : std::numeric_limits<double>::infinity();
    code.Run(ksl_Script_projectile_spawn_trail_life, MuzzleX(code, 32, direction), MuzzleY(code, 32, direction),
             code.Var(slot::_speed), direction, life, 3);
    code.Line(6);
    NextVolley(code, 0.0833333333333333);
}

void ksl_Object_obj_spin_test_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spin_test_Alarm_1");
    HideUntilChecked(code);
}

void ksl_Object_obj_spin_test_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spin_test_Step_0");
    code.Line(1);
    code.Call(fn::event_inherited);
    SpinTrailTurnAndFade(code, code.Real(slot::rot));
}

void ksl_Object_obj_spin_test_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_spin_test_Draw_0");
    SpinTrailDraw(code, false);
}
