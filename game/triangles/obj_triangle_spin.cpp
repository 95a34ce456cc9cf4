// obj_triangle_spin: the invisible marker a defeated triangle prince leaves; for three seconds it
// counts as one live enemy in totalEnemies, then it goes and gives the unit back.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;

void AddToTotalEnemies(double delta)
{
    Cell_Set(Global_Cell(global_slot::totalEnemies), Global_Real(global_slot::totalEnemies) + delta);
}

}  // namespace

void ksl_Object_obj_triangle_spin_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_spin_Create_0");
    code.Line(1);
    AddToTotalEnemies(1);
    code.Line(2);
    code.SetBuiltin(var::alarm, code.BuiltinReal(var::room_speed) * 3, Element(0));
}

void ksl_Object_obj_triangle_spin_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_spin_Alarm_0");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

void ksl_Object_obj_triangle_spin_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_triangle_spin_Destroy_0");
    code.Line(1);
    AddToTotalEnemies(-1);
}

// The marker is drawn as nothing: its draw event is empty so that the runner draws no sprite.
void ksl_Object_obj_triangle_spin_Draw_0(CInstance*, CInstance*) {}
