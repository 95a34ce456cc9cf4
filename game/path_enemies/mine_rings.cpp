// obj_tracker2_circle and obj_tracker1_circle lay, three steps after their creation, a ring of
// 120 mines 256 pixels around the centre of the room (wherever they stand); obj_enemy_multi is a
// placeholder that carries a few enemy fields and does nothing.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

constexpr double kMines = 120.0;
constexpr double kRadius = 256.0;

// Mine i of the ring: the script lays it at the point with speed 0 and, when `facing`, the angle
// as its direction (else 0).
void LayRing(GameCode& code, GameScriptEntry spawn, bool facing)
{
    code.Line(1);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), kMines); code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        code.Line(2);
        const double angle = code.Real(slot::i) / kMines * 360.0;
        const double mx = code.BuiltinReal(var::room_width) * 0.5 + code.Call(fn::lengthdir_x, kRadius, angle).Real();
        const double my = code.BuiltinReal(var::room_height) * 0.5 + code.Call(fn::lengthdir_y, kRadius, angle).Real();
        code.Line(3);
        code.Run(spawn, mx, my, 0, facing ? angle : 0.0);
    }
}

}  // namespace

void ksl_Object_obj_tracker2_circle_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker2_circle_Create_0");
    code.Line(1);
    code.SetBuiltin(var::alarm, 3, Element(0));
}

void ksl_Object_obj_tracker2_circle_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker2_circle_Alarm_0");
    LayRing(code, ksl_Script_projectile_spawn_player2mine, false);
}

void ksl_Object_obj_tracker1_circle_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker1_circle_Create_0");
    code.Line(1);
    code.SetBuiltin(var::alarm, 3, Element(0));
}

void ksl_Object_obj_tracker1_circle_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker1_circle_Alarm_0");
    LayRing(code, ksl_Script_projectile_spawn_player1mine, true);
}

void ksl_Object_obj_enemy_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_enemy_multi_Create_0");
    code.Line(1);
    code.SetBuiltin(var::alarm, 2, Element(0));
    code.Line(2);
    for (int32_t cleared : {slot::totalObjects, slot::groupID, slot::enemyType, slot::active, slot::enemy})
        code.Set(cleared, 0.0);
}

void ksl_Object_obj_enemy_multi_Alarm_0(CInstance*, CInstance*) {}
