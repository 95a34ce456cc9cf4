// obj_lethal_circle_seeker: the seeker of room_stareatthecircle and others.
#include "game/foundation/compiled_entries.h"
#include "game/obstacles/obstacle_code.h"
#include "game/obstacles/seekers.h"

// Runs a ticked seeker on the shared seekers code: the circle is made before its ticks, and Draw
// paints them in the same order. The true given to Step goes with the ticks; the seeker without
// ticks passes false there and skips CreateTicks and DrawTicks.
void ksl_Object_obj_lethal_circle_seeker_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_circle_seeker_Create_0");
    seekers::CreateCircle(code, false);
    seekers::CreateTicks(code);
}

void ksl_Object_obj_lethal_circle_seeker_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_circle_seeker_Step_0");
    seekers::Step(code, true, false);
}

void ksl_Object_obj_lethal_circle_seeker_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_circle_seeker_Draw_0");
    seekers::DrawCircle(code);
    code.Line(5);
    obstacle_code::DrawTicks(code);
}
