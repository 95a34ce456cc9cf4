// obj_small_lethal_circ: the small ring of room_threecircles, turning clockwise about the room
// centre; the hard body must stay inside it and the head out of it.
#include "game/foundation/compiled_entries.h"
#include "game/obstacles/orbit_rings.h"
#include "game/obstacles/three_circle_rings.h"

void ksl_Object_obj_small_lethal_circ_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_small_lethal_circ_Create_0");
    three_circle_rings::SmallStart(code);
    three_circle_rings::SmallFinish(code);
}

void ksl_Object_obj_small_lethal_circ_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_small_lethal_circ_Alarm_0");
    orbit_rings::StartMoving(code);
}

void ksl_Object_obj_small_lethal_circ_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_small_lethal_circ_Step_0");
    three_circle_rings::SmallMove(code, false);
    three_circle_rings::SmallContact(code);
}

void ksl_Object_obj_small_lethal_circ_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_small_lethal_circ_Draw_0");
    orbit_rings::DrawSmallRing(code, false);
}
