// obj_pathEnemy_spawn_false switches the path enemies' spawning off for the room it is placed in,
// restarts included, and on again when the room ends.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"

void ksl_Object_obj_pathEnemy_spawn_false_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_spawn_false_Create_0");
    code.Line(1);
    Cell_Set(Global_Cell(global_slot::pathEnemy_spawn), 0.0);
}

void ksl_Object_obj_pathEnemy_spawn_false_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_pathEnemy_spawn_false_Other_5");
    code.Line(1);
    Cell_Set(Global_Cell(global_slot::pathEnemy_spawn), 1.0);
}
