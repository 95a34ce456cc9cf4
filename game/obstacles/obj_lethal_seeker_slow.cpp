// obj_lethal_seeker_slow: the slow seeker of room_soughtafter.
#include "game/foundation/compiled_entries.h"
#include "game/obstacles/obstacle_code.h"
#include "game/obstacles/seekers.h"

// Runs the slow kind of ticked seeker on the shared seekers code. The slow choice is made twice,
// by the true given to CreateCircle and the last true given to Step; the ordinary seeker passes
// false in both places, so change them together.
void ksl_Object_obj_lethal_seeker_slow_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_seeker_slow_Create_0");
    seekers::CreateCircle(code, true);
    seekers::CreateTicks(code);
}

void ksl_Object_obj_lethal_seeker_slow_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_seeker_slow_Step_0");
    seekers::Step(code, true, true);
}

void ksl_Object_obj_lethal_seeker_slow_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_seeker_slow_Draw_0");
    seekers::DrawCircle(code);
    code.Line(5);
    obstacle_code::DrawTicks(code);
}
