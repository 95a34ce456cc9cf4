// obj_large_lethal_circ: the large ring of room_threecircles, turning anticlockwise about the room
// centre; the head must stay inside it and the hard body out of it. Two laps complete the level.
#include "game/foundation/compiled_entries.h"
#include "game/obstacles/orbit_rings.h"
#include "game/obstacles/three_circle_rings.h"

void ksl_Object_obj_large_lethal_circ_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_large_lethal_circ_Create_0");
    three_circle_rings::LargeCreate(code);
}

void ksl_Object_obj_large_lethal_circ_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_large_lethal_circ_Alarm_0");
    orbit_rings::StartMoving(code);
}

void ksl_Object_obj_large_lethal_circ_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_large_lethal_circ_Alarm_1");
    orbit_rings::EndCoolDown(code);
}

void ksl_Object_obj_large_lethal_circ_Alarm_2(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_large_lethal_circ_Alarm_2");
    orbit_rings::HoldWallGroup(code, -1);
}

void ksl_Object_obj_large_lethal_circ_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_large_lethal_circ_Step_0");
    orbit_rings::LargeRingMove(code);
    three_circle_rings::LargeContact(code);
}

void ksl_Object_obj_large_lethal_circ_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_large_lethal_circ_Draw_0");
    orbit_rings::DrawRing(code);
}
