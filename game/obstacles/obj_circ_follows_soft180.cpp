// obj_circ_follows_soft180: the following circles; the inner circle turns away from the head, to the far side of the fixed point (room_insidetwocircles_ngp).
#include "game/foundation/compiled_entries.h"
#include "game/obstacles/following_circles.h"

void ksl_Object_obj_circ_follows_soft180_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circ_follows_soft180_Create_0");
    following_circles::Create(code);
}

void ksl_Object_obj_circ_follows_soft180_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circ_follows_soft180_Step_0");
    following_circles::Step(code, 180.0);
}

void ksl_Object_obj_circ_follows_soft180_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_circ_follows_soft180_Draw_0");
    following_circles::Draw(code);
}
