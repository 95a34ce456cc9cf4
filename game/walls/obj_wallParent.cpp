// obj_wallParent: the parent of the single-layer rooms' wall instances (obj_wall, obj_circWall64,
// obj_circWall128). Every existing unpainted wall counts 1 in the global totalEnemies: a wall adds
// 1 when it is created and takes it away when it is painted, or when it is destroyed or its room
// ends while still unpainted. A wall starts invisible; the step does nothing.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/walls/wall_code.h"

namespace {

namespace var = game_variable;
namespace slot = instance_slot;
using namespace wall_code;

}  // namespace

void ksl_Object_obj_wallParent_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wallParent_Create_0");
    code.Line(1);
    code.Set(slot::painted, 0.0);
    code.Line(2);
    AddToTotalEnemies(1.0);
    code.Line(3);
    code.SetBuiltin(var::image_speed, 0.0);
    code.Line(4);
    code.Set(slot::fade, 0.0);
    code.Line(5);
    code.Set(slot::count, 0.0);
    code.Line(6);
    code.SetBuiltin(var::visible, 0.0);
    code.Line(7);
    code.Set(slot::drawn, 0.0);
}

void ksl_Object_obj_wallParent_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wallParent_Destroy_0");
    code.Line(1);
    CountOffUnpaintedWall(code);
}

void ksl_Object_obj_wallParent_Step_0(CInstance*, CInstance*) {}

void ksl_Object_obj_wallParent_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_wallParent_Other_5");
    code.Line(1);
    CountOffUnpaintedWall(code);
}
