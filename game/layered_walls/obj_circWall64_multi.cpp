// obj_circWall64_multi: a 32-radius circle that destroys itself in its create event, so creating
// one throws only a circle's destruction burst (particles and a flash circle) at that point.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/layered_walls/circle_walls.h"

namespace {

constexpr CircleWallKind kKind{.flashSize = 32.0, .radius = 32.0, .newCircle = false};

}  // namespace

void ksl_Object_obj_circWall64_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circWall64_multi_Create_0");
    CircleWall_Create(kKind, code);
    code.Line(5);
    code.Call(game_function::instance_destroy);
}

void ksl_Object_obj_circWall64_multi_Destroy_0(CInstance* self, CInstance* other)
{
    CircleWall_Destroy(kKind, "ksl_Object_obj_circWall64_multi_Destroy_0", self, other);
}
