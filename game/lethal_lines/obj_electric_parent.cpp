// obj_electric_parent: the parent of the electric objects; at the end of a room it clears the
// global that would send every electric object into warm-up at once.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"

void ksl_Object_obj_electric_parent_Other_5(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_electric_parent_Other_5");
    code.Line(1);
    Cell_Set(Global_Cell(global_slot::engage_all_electric_objects), 0.0);
}
