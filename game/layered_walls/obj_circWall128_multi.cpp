// obj_circWall128_multi: a disc of radius 64 that watches the circle of radius rad about itself
// in its step: the wall scripts paint it when a first-body segment is inside and destroy one
// projectile inside per step, both only while it is visible.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/layered_walls/circle_walls.h"

namespace {

constexpr CircleWallKind kKind{.flashSize = 64.0, .radius = 64.0, .newCircle = false};

}  // namespace

void ksl_Object_obj_circWall128_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circWall128_multi_Create_0");
    CircleWall_Create(kKind, code);
}

void ksl_Object_obj_circWall128_multi_Destroy_0(CInstance* self, CInstance* other)
{
    CircleWall_Destroy(kKind, "ksl_Object_obj_circWall128_multi_Destroy_0", self, other);
}

void ksl_Object_obj_circWall128_multi_Alarm_0(CInstance* self, CInstance* other)
{
    CircleWall_Inherited("ksl_Object_obj_circWall128_multi_Alarm_0", self, other);
}

void ksl_Object_obj_circWall128_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circWall128_multi_Step_0");
    code.Line(1);
    code.Call(game_function::event_inherited);
    code.Line(2);
    Game_RunScript(ksl_Script_circWall128_collision_body, self, self);
    code.Line(3);
    Game_RunScript(ksl_Script_circWall128_collision_projectileParent, self, self);
}

void ksl_Object_obj_circWall128_multi_Draw_0(CInstance* self, CInstance* other)
{
    CircleWall_Draw(kKind, "ksl_Object_obj_circWall128_multi_Draw_0", self, other);
}
