// obj_destroy_obstacles: made by a wall entry to clear the room's obstacles; it tells every
// obstacle to go and removes itself in its create event.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "script/with_iterator.h"

void ksl_Object_obj_destroy_obstacles_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_destroy_obstacles_Create_0");
    code.Line(1);
    for (WithBlock with(game_object::obj_obstacle_parent, code.self, code.other); with.Active(); with.Next())
        code.Set(instance_slot::state, "destroy");
    code.Line(2);
    code.Call(game_function::instance_destroy);
}
