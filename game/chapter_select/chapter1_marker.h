#pragma once
// Chapter 1's marker placed from outside its select (the hub and the passage into level select put
// it on the level played last): the preview of that level is loaded with it, so that the lit cells
// shown are the marked level's from the first frame, not level 0's from the select's set-up.
#include "core/value_convert.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "script/with_iterator.h"

namespace chapter1 {

inline void PlaceMarker(GameCode& code, double select, double level)
{
    Target_SetReal(select, instance_slot::current_marker_pos, level);
    for (WithBlock with(Real_TruncateToInt32(select), code.self, code.other); with.Active(); with.Next())
        code.Run(ksl_Script_chapter1_grid_active_controller);
}

}  // namespace chapter1
