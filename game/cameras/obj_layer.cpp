// obj_layer holds one editor layer's values; the level editor fills its variables through
// with-blocks, so its create event has nothing to set.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"

void ksl_Object_obj_layer_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_layer_Create_0");
    code.Line(1);
}
