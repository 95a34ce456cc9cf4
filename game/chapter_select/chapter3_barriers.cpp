// The two invisible barriers of chapter 3's select screen: the walls of its grid while the centre
// level is locked, and the rooster grid's walls once it is open (its create replaces its parent's).
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"

void ksl_Object_obj_softgame_chapter3_gridcollision_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter3_gridcollision_Create_0");
    code.Line(1);
    code.SetBuiltin(game_variable::image_alpha, 0);
}

void ksl_Object_obj_softgame_chapter3_gridcollision_rooster_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_softgame_chapter3_gridcollision_rooster_Create_0");
    code.Line(1);
    code.SetBuiltin(game_variable::image_alpha, 0);
    code.SetBuiltin(game_variable::image_speed, 0);
}
